#include "view_mapping.h"

#include <cstdint>
#include <limits>

namespace rfx {
namespace {

int32_t onePast(int32_t v) {
  return v < std::numeric_limits<int32_t>::max() ? v + 1 : v;
}

}  // namespace

OV_POINT windowToImage(OV_IMAGE image, OV_HWND window, OV_POINT point) {
  IG_display_device_to_image(image, window, &point, 1);
  return point;
}

OV_POINT imageToWindow(OV_IMAGE image, OV_HWND window, OV_POINT point) {
  IG_display_image_to_device(image, window, &point, 1);
  return point;
}

OV_RECT imageRectToWindow(OV_IMAGE image, OV_HWND window, const OV_RECT& rect) {
  OV_POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  IG_display_image_to_device(image, window, corners, 2);
  // The last image pixel starts at the converted corner; one more window pixel covers it
  // at any zoom, including when several image pixels share a window pixel.
  return {corners[0].x, corners[0].y, onePast(corners[1].x), onePast(corners[1].y)};
}

}  // namespace rfx
