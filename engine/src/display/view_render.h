// Painting an image into a window-sized pixel buffer: the part of the image rectangle that
// falls inside the visible area, at the device rectangle's scale, over the background.
#pragma once

#include <array>
#include <cstdint>

#include "core/dib.h"
#include "ovengine/ov_types.h"

namespace ov {

struct ViewLook {
  uint32_t background = 0xFF000000;  // 0xAARRGGBB, where no image pixel is drawn
  bool transparent_on = false;       // pixels of this colour show the background
  OV_RGB transparent{};
  // Applied to every channel, then the per-channel remap; null = none.
  const std::array<uint8_t, 256>* tone = nullptr;
  const std::array<uint8_t, 256>* remap_red = nullptr;
  const std::array<uint8_t, 256>* remap_green = nullptr;
  const std::array<uint8_t, 256>* remap_blue = nullptr;
};

// Per-channel tables that fold the tone curve and the remap together: what a look does to
// each channel value.
struct ChannelTables {
  std::array<uint8_t, 256> r, g, b;
  bool operator==(const ChannelTables&) const = default;
};
ChannelTables channelTables(const ViewLook& look);

// Renders the window area `visible` (window pixels, right and bottom exclusive) into `out`,
// whose pixel (0, 0) is the window's (visible.left, visible.top) and whose rows are `stride`
// bytes apart. The image rectangle `image` (image pixels, exclusive, inside the image) is
// drawn onto `device` (window pixels, exclusive): window pixel x shows image column
// image.left + floor((x - device.left) * image width / device width), as the coordinate
// conversions map it. Shrinking averages each window pixel's whole box of image pixels;
// enlarging repeats the nearest pixel; a transparent colour is always sampled, never mixed.
// Only the image pixels under `visible` are read.
void renderView(const Dib& dib, const OV_RECT& image, const OV_RECT& device,
                const OV_RECT& visible, const ViewLook& look, uint32_t* out, int32_t stride);

}  // namespace ov
