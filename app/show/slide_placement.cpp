/*
 * Places a transition slide in its client area. The picture keeps its size when it fits a box 4
 * pixels smaller than the client each way; otherwise it is scaled by one factor into that box.
 * Either way it is centred in the full client area.
 */
#include "show/slide_placement.h"

#include <algorithm>
#include <cmath>

namespace ovshow {
namespace {

OV_RECT centred(QSize size, QSize client) {
  const int x = (client.width() - size.width()) / 2, y = (client.height() - size.height()) / 2;
  return {x, y, x + size.width(), y + size.height()};
}

QSize scaledInto(QSize image, QSize box) {
  const double scale = std::min(double(box.width()) / image.width(), double(box.height()) / image.height());
  return {std::max(1, static_cast<int>(std::lround(image.width() * scale))),
          std::max(1, static_cast<int>(std::lround(image.height() * scale)))};
}

}  // namespace

OV_RECT wipeTargetRect(QSize image, QSize client) {
  if (image.isEmpty()) return {0, 0, 0, 0};
  // For example, client 800x600 gives a box of 796x596. A 1600x1000 image scales by min(0.4975,
  // 0.596) to 796x498 and is centred at x 2, y 51.
  const QSize box(std::max(1, client.width() - 4), std::max(1, client.height() - 4));
  const QSize size = image.width() <= box.width() && image.height() <= box.height()
                         ? image
                         : scaledInto(image, box);
  return centred(size, client);
}

}  // namespace ovshow
