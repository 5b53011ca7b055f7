/*
 * Builds the per-stroke shape and fade masks as flat S × S byte grids, row by row, by plotting
 * outlines through a bounds-checked Plot and then filling. ringCount fixes the radius R and the
 * centre (R, R) that the masks and the footprint share. shapeMask fills each row between its
 * outermost outline cells; fadeMask draws R nested rings of rising weight, then fills the gaps.
 * Allocation failures come back as empty vectors, which BrushMasks::build turns into false with
 * all fields cleared.
 */
#include "brush_masks.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>

#include "raster_draw.h"

namespace rfx {
namespace {

std::vector<uint8_t> cells(int size, uint8_t value) {
  try {
    // An allocation failure or an oversized request gives an empty vector, which every caller
    // tests for.
    return std::vector<uint8_t>(static_cast<size_t>(size) * static_cast<size_t>(size), value);
  } catch (const std::bad_alloc&) {
    return {};
  } catch (const std::length_error&) {
    return {};
  }
}

Plot plotInto(std::vector<uint8_t>& mask, int size, uint8_t value, bool only_empty) {
  // Points off the grid are dropped. With only_empty the first value written to a cell stays, so
  // outer rings keep their weight where inner rings touch them. The Plot must not outlive mask.
  return [&mask, size, value, only_empty](int x, int y) {
    if (x < 0 || y < 0 || x >= size || y >= size) return;
    uint8_t& cell = mask[static_cast<size_t>(y) * size + x];
    if (!only_empty || cell == 0) cell = value;
  };
}

}  // namespace

int ringCount(int size) {
  if (size <= 2) return 1;
  // S = 5 gives 2, centre (2, 2), filling cells 0..4. S = 6 also gives 2, leaving the last row and
  // column outside. S = 2 gives 1.
  return size % 2 ? (size - 1) / 2 : size / 2 - 1;
}

std::vector<uint8_t> shapeMask(int size) {
  if (size == 2) return cells(2, 1);
  std::vector<uint8_t> mask = cells(size, 0);
  if (mask.empty()) return mask;
  const int r = ringCount(size);
  drawEllipseOutline(r, r, r, r, plotInto(mask, size, 100, false));
  for (int y = 0; y < size; ++y) {
    uint8_t* row = mask.data() + static_cast<size_t>(y) * size;
    // The fill runs between the first and last outline cells of the row. The backward scan stops
    // because a 100 is known to exist; a row with one outline cell is left as it is.
    uint8_t* first = std::find(row, row + size, 100);
    if (first == row + size) continue;
    uint8_t* last = row + size - 1;
    while (*last != 100) --last;
    if (first < last) std::fill(first + 1, last, 100);
  }
  return mask;
}

std::vector<uint8_t> fadeMask(int size, bool ellipse) {
  if (size == 2) {
    std::vector<uint8_t> mask = cells(2, 0);
    if (!mask.empty()) mask = {100, 50, 50, 30};
    return mask;
  }
  std::vector<uint8_t> mask = cells(size, 0);
  if (mask.empty()) return mask;
  const int r = ringCount(size);
  // R = 4 gives step 25: the outermost ring (i = 0) gets 25 and the innermost 100. R = 3 gives 33,
  // 66 and 100 after truncation.
  const double step = 100.0 / std::max(r, 1);
  double v = step;
  for (int i = 0; i < r; ++i) {
    const Plot plot = plotInto(mask, size, static_cast<uint8_t>(v), true);
    if (ellipse) {
      drawEllipseOutline(r, r, r - i, r - i, plot);
    } else {
      // Ring i is the square inset by i cells.
      drawRectangleOutline(i, i, size - 1 - i, size - 1 - i, plot);
    }
    v = std::clamp(v + step, 0.0, 100.0);
  }
  const Plot centre = plotInto(mask, size, 100, true);
  centre(r, r);
  // For R above 5, the three cells right, below and diagonal from the centre also get 100 when
  // still empty.
  if (r > 5) {
    centre(r + 1, r);
    centre(r, r + 1);
    centre(r + 1, r + 1);
  }
  // Close the gaps between rings: in reading order an empty cell takes the larger of its two
  // neighbours, so a gap takes the value of the ring on its left.
  const size_t n = mask.size();
  // The pass runs over the flat array, so the first cell of a row also looks at the last cell of
  // the row above. Already-filled cells feed the next, so a run of zeros takes the value on its
  // left.
  for (size_t i = 0; i < n; ++i) {
    if (mask[i] != 0) continue;
    const uint8_t before = i > 0 ? mask[i - 1] : 0;
    const uint8_t after = i + 1 < n ? mask[i + 1] : 0;
    mask[i] = std::max(before, after);
  }
  return mask;
}

bool BrushMasks::build(int brush_size, bool ellipse, bool with_fade) {
  // Cleared first, so a failed build leaves no masks from an earlier one.
  clear();
  size = brush_size;
  ring = ringCount(brush_size);
  // Only non-zero is tested on shape cells, so the ellipse's 100 and the rectangle's 1 act the
  // same.
  shape = ellipse ? shapeMask(brush_size) : cells(brush_size, 1);
  if (with_fade) fade = fadeMask(brush_size, ellipse);
  if (shape.empty() || (with_fade && fade.empty())) {
    clear();
    return false;
  }
  return true;
}

void BrushMasks::clear() {
  size = ring = 0;
  shape = {};
  fade = {};
}

}  // namespace rfx
