/*
 * Drives the engine's display calls for slot 0's image and writes the outcome back into that
 * slot's record: the zoom, its rounded whole percentage, the zoom rectangle and the device
 * rectangle. It then copies the record to slots_.currentInfo. tool_value_ is the zoom tool's own
 * percentage: the fit commands reset it to 100, the rectangle zoom sets it to the result, and
 * ZoomIn/ZoomOut step from it. An engine call returning a positive value counts as failure and
 * leaves the record untouched.
 */
#include "documents/view_zoom.h"

#include <cmath>

#include "ovengine/ovengine.h"

namespace ovdocs {

bool ViewZoom::fitCommand(int tag, OV_HWND window, QSize client) {
  // Tag 0 clears both flags, giving the actual size.
  fit_.shrinkLarge = tag == 1;
  fit_.fitAll = tag == 2;
  ImageSlot& slot = slots_[0];
  // Reset before the image check, so it happens even with an empty slot.
  tool_value_ = 100;
  if (!slot.image) return false;
  const QSize size(slot.info.width, slot.info.height);
  const int method = chooseFitMethod(size, client, fit_);
  if (IG_display_fit_method(slot.image, window, method) > 0) return false;
  slot.info.zoom = method == OV_FIT_TO_WINDOW ? fitZoomPercent(size, client) : 100.0;
  // e.g. a zoom of 66.67 is stored whole as 67.
  slot.info.zoomWhole = static_cast<qint32>(std::lround(slot.info.zoom));
  IG_device_rect_get(slot.image, &slot.deviceRect);
  slots_.currentInfo = slot.info;
  return true;
}

bool ViewZoom::ZoomTo(OV_HWND window, QSize client, double percent) {
  ImageSlot& slot = slots_[0];
  if (!slot.image) return false;
  OV_RECT rect{0, 0, slot.info.width, slot.info.height};
  if (IG_display_zoom_set(slot.image, window, percent, &rect) > 0) return false;
  slot.info.zoom = CurrentZoomPercent(window, client);
  slot.info.zoomWhole = static_cast<qint32>(std::lround(slot.info.zoom));
  slot.info.zoomRect = rect;
  IG_device_rect_get(slot.image, &slot.deviceRect);
  slots_.currentInfo = slot.info;
  return true;
}

bool ViewZoom::zoomToRectangle(OV_HWND window, QSize client, const OV_RECT& selection) {
  ImageSlot& slot = slots_[0];
  if (!slot.image) return false;
  const QSize target = slot.info.zoom == 100.0 ? QSize(slot.info.width, slot.info.height) : client;
  if (IG_display_zoom_rect_set(slot.image, window, &selection, target.width(), target.height()) > 0)
    return false;
  slot.info.zoom = CurrentZoomPercent(window, client);
  slot.info.zoomWhole = static_cast<qint32>(std::lround(slot.info.zoom));
  slot.info.zoomRect = selection;
  tool_value_ = slot.info.zoomWhole;
  IG_device_rect_get(slot.image, &slot.deviceRect);
  slots_.currentInfo = slot.info;
  return true;
}

bool ViewZoom::ZoomIn(OV_HWND window, QSize client) {
  // The tool value moves even when ZoomTo then fails.
  tool_value_ = zoomStepIn(tool_value_);
  return ZoomTo(window, client, tool_value_);
}

bool ViewZoom::ZoomOut(OV_HWND window, QSize client) {
  tool_value_ = zoomStepOut(tool_value_);
  return ZoomTo(window, client, tool_value_);
}

double ViewZoom::CurrentZoomPercent(OV_HWND window, QSize client) const {
  const OV_IMAGE image = slots_[0].image;
  OV_POINT corners[2] = {{0, 0}, {client.width(), client.height()}};
  if (!image || IG_display_device_to_image(image, window, corners, 2) > 0) return 100.0;
  const int covered = corners[1].x - corners[0].x;
  // e.g. an 800-pixel-wide client covering 400 image pixels gives 200; an empty or failed mapping
  // gives 100.
  return covered > 0 ? 100.0 * client.width() / covered : 100.0;
}

}  // namespace ovdocs
