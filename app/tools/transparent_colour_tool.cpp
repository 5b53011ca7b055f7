/*
 * Maps mouse positions from window to picture pixels through the engine and passes them to the
 * hover or pick callback; a left press picks once and ends the mode.
 */
#include "tools/transparent_colour_tool.h"

#include "ovengine/ovengine.h"

namespace ovtools {

QPoint TransparentColourTool::imagePoint(QPoint window) const {
  OV_POINT p{window.x(), window.y()};
  IG_display_device_to_image(image_, window_, &p, 1);
  return {p.x, p.y};
}

void TransparentColourTool::move(QPoint point) {
  if (hovered_) hovered_(imagePoint(point));
}

void TransparentColourTool::press(QPoint point, Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  if (picked_) picked_(imagePoint(point));
  finish();
}

}  // namespace ovtools
