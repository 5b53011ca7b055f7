// Photoshop files: the header and the sections before the merged image, checked against the
// file, and the decoding of that merged image (layers are not read).
#pragma once

#include <cstddef>
#include <cstdint>

#include "codecs/codec.h"

namespace ov {

enum PsdMode {
  kPsdBitmap = 0,
  kPsdGrey = 1,
  kPsdIndexed = 2,
  kPsdRgb = 3,
  kPsdCmyk = 4,
  kPsdMultichannel = 7,
  kPsdDuotone = 8,
};

inline constexpr uint16_t kPsdResolutionInfo = 0x03ED;

struct PsdLayout {
  int channels = 0;  // as stored, extra channels included
  int width = 0;
  int height = 0;
  int depth = 0;  // bits per sample: 1, 8 or 16
  int mode = kPsdRgb;
  Bytes palette;  // indexed mode: 256 reds, 256 greens, 256 blues
  int32_t x_ppm = 0;
  int32_t y_ppm = 0;
  bool rle = false;
  size_t data_offset = 0;   // the merged image data, after its compression field
  int colour_channels = 1;  // channels that make the colour (the first only, for some modes)
  bool alpha = false;       // the channel after them is read as alpha over white

  int loadedBits() const {
    return mode == kPsdBitmap ? 1 : mode == kPsdRgb || mode == kPsdCmyk ? 24 : 8;
  }
  size_t rowBytes() const { return (static_cast<size_t>(width) * depth + 7) / 8; }
};

// "8BPS" and a version (1, or 2 for the large document form, which is then refused).
bool looksLikePsd(Bytes file);
// 0, or IGE_INVALID_FILE_HEADER for anything this reader cannot decode.
int parsePsd(Bytes file, PsdLayout& out);
int decodePsd(Bytes file, const PsdLayout& layout, Progress& progress, Dib& out);

// dpi as 16.16 fixed point <-> pixels per metre.
int32_t psdFixedToPpm(uint32_t fixed_dpi);
uint32_t psdPpmToFixed(int32_t ppm);

}  // namespace ov
