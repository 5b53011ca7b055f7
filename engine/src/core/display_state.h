// How an image is shown, kept with the image; none of it changes the pixels.
#pragma once

#include <array>
#include <cstdint>

#include "ovengine/ov_types.h"

namespace ov {

// How the device rectangle was last chosen, so that a resized view can follow it.
enum class ViewPlacement { kFitToView = 0, kActualSize = 3, kZoomed = 100 };

struct DisplayState {
  // Colour remap applied when painting (a live preview of a colour change).
  bool lut_on = false;
  std::array<uint8_t, 256> lut_red{}, lut_green{}, lut_blue{};
  // Where the image rectangle is drawn in its window (right and bottom exclusive); unset
  // means at the origin, one device pixel per image pixel.
  bool has_device_rect = false;
  OV_RECT device_rect{};
  ViewPlacement placement = ViewPlacement::kActualSize;
  bool stretch = false;
  int32_t aspect_mode = 0;
  // The background where no image pixel is drawn is colour 2 (callers that mean one colour
  // pass it twice); the pattern handle is kept for the callers that save and restore it.
  int32_t pattern = 0;
  OV_RGB colour1{}, colour2{};
  OV_BOOL pattern_on = 0;
  // Contrast, brightness and gamma for the screen only; neutral (1, 0, 1).
  double contrast = 1.0, brightness = 0.0, gamma = 1.0;
};

}  // namespace ov
