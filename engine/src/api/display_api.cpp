// Display settings kept per image.
#include <algorithm>

#include "core/error_list.h"
#include "core/image_table.h"
#include "display/display_geometry.h"
#include "ovengine/ovengine.h"

using namespace ov;

namespace {

using Conversion = void (*)(const DisplayGeometry&, OV_POINT*, int);

// Shared by both point conversions. It accepts exactly one or two points and converts them in
// place, using the display geometry built from the image's record on each call.
OV_ERRCOUNT convertPoints(OV_IMAGE image, OV_POINT* points, int32_t count, Conversion convert) {
  ErrorScope err("display");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (!points || (count != 1 && count != 2)) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  convert(displayGeometry(*rec), points, count);
  return 0;
}

}  // namespace

extern "C" {

// Each of the three tables must hold at least 256 entries, since 256 are copied from each. Setting
// them also switches the table on.
OV_ERRCOUNT IG_display_LUT_set(OV_IMAGE image, const uint8_t* red, const uint8_t* green,
                               const uint8_t* blue) {
  ErrorScope err("display");
  if (!red || !green || !blue) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  ImageRecord* rec = findImageToShow(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  DisplayState& d = rec->display;
  std::copy(red, red + 256, d.lut_red.begin());
  std::copy(green, green + 256, d.lut_green.begin());
  std::copy(blue, blue + 256, d.lut_blue.begin());
  d.lut_on = true;
  return 0;
}

OV_ERRCOUNT IG_display_LUT_remove(OV_IMAGE image) {
  ErrorScope err("display");
  ImageRecord* rec = findImageToShow(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  // Only the switch is cleared. The tables stay, so `IG_display_LUT_get` still returns them with
  // `on` set to 0.
  rec->display.lut_on = false;
  return 0;
}

// Any null output is skipped, so a caller can ask for only the switch.
OV_ERRCOUNT IG_display_LUT_get(OV_IMAGE image, uint8_t* red, uint8_t* green, uint8_t* blue,
                               OV_BOOL* on) {
  ErrorScope err("display");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  const DisplayState& d = rec->display;
  if (red) std::copy(d.lut_red.begin(), d.lut_red.end(), red);
  if (green) std::copy(d.lut_green.begin(), d.lut_green.end(), green);
  if (blue) std::copy(d.lut_blue.begin(), d.lut_blue.end(), blue);
  if (on) *on = d.lut_on;
  return 0;
}

// Only mode 1 is accepted. Width and height are taken as right minus left and bottom minus top,
// computed in 64 bits so that the cross products below cannot overflow.
OV_ERRCOUNT IG_display_adjust_aspect(OV_IMAGE image, OV_RECT* rect, int32_t mode) {
  ErrorScope err("display");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (!rect || mode != 1) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  const int64_t box_w = int64_t{rect->right} - rect->left;
  const int64_t box_h = int64_t{rect->bottom} - rect->top;
  if (box_w <= 0 || box_h <= 0) return err.fail(IGE_INVALID_RECTANGLE, __LINE__);
  const int64_t w = rec->dib.width(), h = rec->dib.height();
  // Shrink the side that is too long for the picture's proportions and centre it.
  if (box_w * h > box_h * w) {
    const int64_t fitted = box_h * w / h;
    rect->left += static_cast<int32_t>((box_w - fitted) / 2);
    rect->right = rect->left + static_cast<int32_t>(fitted);
  } else {
    const int64_t fitted = box_w * h / w;
    rect->top += static_cast<int32_t>((box_h - fitted) / 2);
    rect->bottom = rect->top + static_cast<int32_t>(fitted);
  }
  return 0;
}

OV_ERRCOUNT IG_device_rect_get(OV_IMAGE image, OV_RECT* rect) {
  ErrorScope err("display");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (!rect) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  *rect = deviceRect(*rec);
  return 0;
}

// Marks the record as having its own device rectangle. `IG_device_rect_get` reports it through
// `deviceRect`.
OV_ERRCOUNT IG_device_rect_set(OV_IMAGE image, const OV_RECT* rect) {
  ErrorScope err("display");
  ImageRecord* rec = findImageToShow(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (!rect) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  // Empty is allowed (the image is not shown); inverted is not.
  if (rect->right < rect->left || rect->bottom < rect->top)
    return err.fail(IGE_INVALID_RECTANGLE, __LINE__);
  rec->display.has_device_rect = true;
  rec->display.device_rect = *rect;
  return 0;
}

// The window handle is ignored; only the image's stored geometry is used.
OV_ERRCOUNT IG_display_device_to_image(OV_IMAGE image, OV_HWND, OV_POINT* points, int32_t count) {
  return convertPoints(image, points, count, deviceToImage);
}

OV_ERRCOUNT IG_display_image_to_device(OV_IMAGE image, OV_HWND, OV_POINT* points, int32_t count) {
  return convertPoints(image, points, count, imageToDevice);
}

}  // extern "C"
