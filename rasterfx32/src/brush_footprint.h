// The image pixels under a brush: the S x S cells of its masks laid on the image so that
// cell (i, j) covers pixel (x - R + i, y - R + j) for a brush at image point (x, y).
#pragma once

#include <algorithm>

#include "engine_access.h"

namespace rfx {

struct Footprint {
  OV_RECT cells{};   // every cell, inclusive; may reach outside the image
  OV_RECT inside{};  // the cells on image pixels; isEmpty() when none

  bool empty() const { return isEmpty(inside); }
  // The mask cell on image pixel (x, y).
  int column(int x) const { return x - cells.left; }
  int row(int y) const { return y - cells.top; }
};

inline Footprint footprintAt(OV_POINT at, int size, int ring, const Size& image) {
  Footprint f;
  f.cells = {at.x - ring, at.y - ring, at.x - ring + size - 1, at.y - ring + size - 1};
  f.inside = clipToImage(f.cells, image);
  return f;
}

inline OV_RECT intersection(const OV_RECT& a, const OV_RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// `r` grown by `before` pixels at the left and top and `after` at the right and bottom.
inline OV_RECT grown(const OV_RECT& r, int before, int after) {
  return {r.left - before, r.top - before, r.right + after, r.bottom + after};
}

}  // namespace rfx
