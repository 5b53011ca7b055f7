// "Oil Paint" without its widgets: the paint level, the reduced copy the preview paints, and
// the brush that copy needs so that it looks like the picture painted at the chosen level.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

namespace ovtools {

// The preview copy: the picture itself, or a copy fitted into the preview panel.
struct OilPreviewFit {
  QSize size{0, 0};      // the copy's width and height
  int pictureWidth = 0;  // the scale is size.width() over this

  bool reduced() const { return size.width() < pictureWidth; }
  double scale() const {
    return pictureWidth > 0 ? static_cast<double>(size.width()) / pictureWidth : 1.0;
  }
};

class OilPaintModel {
 public:
  static constexpr int kMinLevel = 1;
  static constexpr int kMaxLevel = 100;
  static constexpr int kDefaultLevel = 5;

  static QString caption() { return QStringLiteral("Oil Paint"); }
  static QString cancelHint() { return QStringLiteral("Press Esc to Cancel Operation"); }

  // "Paint &Level": the bar and the spin edit share it, clamped to 1-100.
  int level() const { return level_; }
  void setLevel(int level);

  // A picture wider or taller than the panel is copied at the panel's client size shrunk
  // in one direction to the picture's proportions, as the engine's aspect fit does
  // (truncating, at least one pixel); otherwise, or for a panel without area, the copy
  // keeps the picture's size. A picture without pixels gives an empty fit.
  static OilPreviewFit fitPreview(QSize picture, QSize panel);

  // The brush for the preview: level x scale, as 1 below 0.75, 2 above 0.75 and below 1.5,
  // else rounded half up (0.75 itself gives 1). Worked out on whole numbers so that a scale
  // such as 3/4 lands exactly on its boundary.
  static uint32_t previewBrush(int level, const OilPreviewFit& fit);
  uint32_t previewBrush(const OilPreviewFit& fit) const { return previewBrush(level_, fit); }
  // OK paints the picture itself, with the level as the brush.
  uint32_t brush() const { return static_cast<uint32_t>(level_); }

 private:
  int level_ = kDefaultLevel;
};

}  // namespace ovtools
