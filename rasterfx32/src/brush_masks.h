// The per-stroke masks of the brushes: which cells of the S x S footprint the brush covers
// (ShapeMask) and how strongly it paints each of them (FadeMask, percent).
#pragma once

#include <cstdint>
#include <vector>

namespace rfx {

// R, the number of rings of a brush of size S >= 2: the brush's circle has radius R and is
// centred on cell (R, R), so it fills the mask for odd S and all but the last row and column
// for even S.
int ringCount(int size);

// S x S cells, rows from the top: 100 inside the circle of radius R (S = 2: all four cells 1),
// 0 outside. Empty when memory cannot be had.
std::vector<uint8_t> shapeMask(int size);

// S x S percent weights falling ring by ring from 100 in the centre to 100 / R at the edge,
// on circles or on squares. Empty when memory cannot be had.
std::vector<uint8_t> fadeMask(int size, bool ellipse);

// What a stroke of size S >= 2 paints with: the cells it covers (the circle for the ellipse
// shape, every cell for the rectangle) and, when asked for, the fade weights.
struct BrushMasks {
  int size = 0;
  int ring = 0;
  std::vector<uint8_t> shape;
  std::vector<uint8_t> fade;

  bool build(int brush_size, bool ellipse, bool with_fade);
  void clear();
};

}  // namespace rfx
