// How an image is shown, kept with the image; none of it changes the pixels.
#pragma once

#include <array>
#include <cstdint>

#include "ovengine/ov_types.h"

namespace ov {

struct DisplayState {
  // Colour remap applied when painting (a live preview of a colour change).
  bool lut_on = false;
  std::array<uint8_t, 256> lut_red{}, lut_green{}, lut_blue{};
  // Where the image rectangle is drawn in its window (right and bottom exclusive); unset
  // means at the origin, one device pixel per image pixel.
  bool has_device_rect = false;
  OV_RECT device_rect{};
};

}  // namespace ov
