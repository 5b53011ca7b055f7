// The first page of a file through one codec, as the codecs' white-box tests look at it.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/codec.h"
#include "core/dib.h"

namespace ovtest {

using Grid = std::vector<std::vector<uint32_t>>;  // 0xRRGGBB, rows top first

struct Decoded {
  bool detected = false;
  int info_rc = 0;
  int rc = 0;
  ov::PageInfo info;
  ov::Dib dib;
};

inline Decoded decodeFirstPage(const ov::Codec& codec, const std::vector<uint8_t>& file) {
  Decoded d;
  const ov::Bytes view(file.data(), file.size());
  d.detected = codec.detect(view);
  d.info_rc = codec.info(view, 1, d.info);
  ov::Progress progress;
  ov::ImageAttributes attributes;
  d.rc = codec.load(view, 1, progress, d.dib, attributes);
  return d;
}

inline Grid coloursOf(const ov::Dib& dib) {
  Grid g(dib.height(), std::vector<uint32_t>(dib.width()));
  for (int y = 0; y < dib.height(); ++y)
    for (int x = 0; x < dib.width(); ++x) {
      const OV_RGB c = dib.colourAt(x, y);
      g[y][x] = (c.r << 16) | (c.g << 8) | c.b;
    }
  return g;
}

}  // namespace ovtest
