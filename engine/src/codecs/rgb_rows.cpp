/*
 * Converts rows of 8-bit channels between external buffers, in B,G,R(A) or R,G,B(A) order, and Dib
 * rows of three bytes per pixel in B,G,R order. Alpha is flattened onto white with overWhite.
 */
#include "codecs/rgb_rows.h"

#include <cstring>

namespace ov {

void putBgraOverWhite(const uint8_t* bgra, size_t stride, Dib& out, bool rgb_order) {
  // b is the source byte that lands in blue and r the one that lands in red. With rgb_order the
  // first and third bytes swap and green stays in the middle.
  const int b = rgb_order ? 2 : 0, r = 2 - b;
  for (int y = 0; y < out.height(); ++y) {
    // Source rows are stride bytes apart, which may be more than width*4 for padded buffers. Only
    // width pixels of each row are read.
    const uint8_t* s = bgra + static_cast<size_t>(y) * stride;
    uint8_t* d = out.row(y);
    for (int x = 0; x < out.width(); ++x, s += 4, d += 3) {
      d[0] = overWhite(s[b], s[3]);
      d[1] = overWhite(s[1], s[3]);
      d[2] = overWhite(s[r], s[3]);
    }
  }
}

void putBgr(const uint8_t* bgr, size_t stride, Dib& out, bool rgb_order) {
  const size_t bytes = static_cast<size_t>(out.width()) * 3;
  for (int y = 0; y < out.height(); ++y) {
    const uint8_t* s = bgr + static_cast<size_t>(y) * stride;
    if (!rgb_order) {
      // Same channel order on both sides, so the row is copied as is.
      std::memcpy(out.row(y), s, bytes);
      continue;
    }
    uint8_t* d = out.row(y);
    for (int x = 0; x < out.width(); ++x, s += 3, d += 3) d[0] = s[2], d[1] = s[1], d[2] = s[0];
  }
}

std::vector<uint8_t> bgrRows(const Dib& image) {
  const int w = image.width(), h = image.height();
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    uint8_t* d = &rows[static_cast<size_t>(y) * w * 3];
    // 24-bit rows are already B,G,R. Every other depth goes through colourAt, one pixel at a time.
    if (image.bitsPerPixel() == 24) {
      std::memcpy(d, image.row(y), static_cast<size_t>(w) * 3);
      continue;
    }
    for (int x = 0; x < w; ++x, d += 3) {
      const OV_RGB c = image.colourAt(x, y);
      d[0] = c.b, d[1] = c.g, d[2] = c.r;
    }
  }
  return rows;
}

}  // namespace ov
