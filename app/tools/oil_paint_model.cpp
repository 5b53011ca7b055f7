/*
 * Clamps the paint level and works out the preview copy's size and the brush that copy needs,
 * using 64-bit integers throughout.
 */
#include "tools/oil_paint_model.h"

#include <algorithm>

namespace ovtools {

void OilPaintModel::setLevel(int level) {
  level_ = std::clamp(level, kMinLevel, kMaxLevel);
}

OilPreviewFit OilPaintModel::fitPreview(QSize picture, QSize panel) {
  const qint64 w = picture.width(), h = picture.height();
  if (w < 1 || h < 1) return {};
  const qint64 boxW = panel.width(), boxH = panel.height();
  if ((w <= boxW && h <= boxH) || boxW < 1 || boxH < 1) return {picture, picture.width()};
  qint64 fitW = boxW, fitH = boxH;
  // Compares the aspect ratios by cross-multiplying. For 800x400 into 300x225: 300*400=120000 is
  // not above 225*800=180000, so fitH = 300*400/800 = 150, giving 300x150.
  if (boxW * h > boxH * w) {
    fitW = boxH * w / h;
  } else {
    fitH = boxW * h / w;
  }
  return {QSize(static_cast<int>(std::max<qint64>(1, fitW)),
                static_cast<int>(std::max<qint64>(1, fitH))),
          picture.width()};
}

uint32_t OilPaintModel::previewBrush(int level, const OilPreviewFit& fit) {
  // brush = n / d: 4n <= 3d is brush <= 0.75, 2n < 3d is brush < 1.5.
  const qint64 n = qint64{std::clamp(level, kMinLevel, kMaxLevel)} * std::max(1, fit.size.width());
  const qint64 d = std::max(1, fit.pictureWidth);
  if (4 * n <= 3 * d) return 1;
  if (2 * n < 3 * d) return 2;
  // Rounds n/d half up. For level 5 on 800 pixels shown at 400: n=2000, d=800, and (4000+800)/1600
  // = 3.
  return static_cast<uint32_t>((2 * n + d) / (2 * d));
}

}  // namespace ovtools
