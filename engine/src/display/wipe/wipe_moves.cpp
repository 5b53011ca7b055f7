#include "display/wipe/wipe_moves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace ov {
namespace {

// `share` of `size` pixels, to the nearest step of the granularity.
int stepped(double share, int size, int g) {
  const int v = static_cast<int>(std::lround(share * size / g)) * g;
  return std::clamp(v, 0, size);
}

const uint32_t* rowOf(const uint32_t* pixels, const WipeFrame& f, int y) { return pixels + f.stride * y; }
uint32_t* outRow(const WipeFrame& f, int y) { return f.out + f.stride * y; }

void copyPixels(uint32_t* to, const uint32_t* from, int count) {
  if (count > 0) std::memcpy(to, from, static_cast<size_t>(count) * 4);
}

// A page or a roll in shadow: three quarters of its brightness.
uint32_t shaded(uint32_t c) {
  return (c & 0xFF000000u) | ((c >> 2) & 0x003F3F3Fu) * 3;
}

// Slides push the old picture out as the new one comes in.
void slideAcross(const WipeFrame& f, int e, bool rightwards) {
  const int w = f.width;
  for (int y = 0; y < f.height; ++y) {
    uint32_t* out = outRow(f, y);
    const uint32_t* from = rowOf(f.from, f, y);
    const uint32_t* to = rowOf(f.to, f, y);
    if (rightwards) {
      copyPixels(out, to + (w - e), e);
      copyPixels(out + e, from, w - e);
    } else {
      copyPixels(out, from + e, w - e);
      copyPixels(out + (w - e), to, e);
    }
  }
}

void slideUpDown(const WipeFrame& f, int e, bool downwards) {
  const int h = f.height;
  for (int y = 0; y < h; ++y) {
    const bool isNew = downwards ? y < e : y >= h - e;
    const int source = downwards ? (isNew ? y + h - e : y - e) : (isNew ? y - (h - e) : y + e);
    copyPixels(outRow(f, y), rowOf(isNew ? f.to : f.from, f, source), f.width);
  }
}

// The page turns about the middle: first the old right half folds in, showing the new one
// beneath; then the new left half unfolds over the old one.
void book(const WipeFrame& f, double p, int g) {
  const int w = f.width, cx = w / 2;
  const bool firstHalf = p < 0.5;
  const int page = firstHalf ? stepped(1 - 2 * p, w - cx, g) : stepped(2 * p - 1, cx, g);
  for (int y = 0; y < f.height; ++y) {
    uint32_t* out = outRow(f, y);
    const uint32_t* from = rowOf(f.from, f, y);
    const uint32_t* to = rowOf(f.to, f, y);
    if (firstHalf) {
      copyPixels(out, from, cx);
      for (int x = cx; x < cx + page; ++x)
        out[x] = shaded(from[cx + static_cast<int64_t>(x - cx) * (w - cx) / page]);
      copyPixels(out + cx + page, to + cx + page, w - cx - page);
    } else {
      copyPixels(out, from, cx - page);
      for (int x = cx - page; x < cx; ++x)
        out[x] = shaded(to[cx - 1 - static_cast<int64_t>(cx - 1 - x) * cx / page]);
      copyPixels(out + cx, to + cx, w - cx);
    }
  }
}

// Rows [top, top + rows) show the rows of `picture` from `first` to its end pressed into
// them, in shadow: the rolled-up part of a picture.
void pressedRoll(const WipeFrame& f, const uint32_t* picture, int top, int rows, int first) {
  const int h = f.height;
  for (int i = 0; i < rows; ++i) {
    const int y = top + i;
    if (y < 0 || y >= h) continue;
    const int source = std::min(h - 1, first + static_cast<int>(int64_t{i} * (h - first) / rows));
    const uint32_t* in = rowOf(picture, f, source);
    uint32_t* out = outRow(f, y);
    for (int x = 0; x < f.width; ++x) out[x] = shaded(in[x]);
  }
}

void copyRows(const WipeFrame& f, const uint32_t* picture, int first, int last) {
  for (int y = std::max(first, 0); y < std::min(last, f.height); ++y)
    copyPixels(outRow(f, y), rowOf(picture, f, y), f.width);
}

// Roll: the old picture rolls up from the bottom, showing the new one beneath. Unroll: the
// new picture unrolls from the top over the old one.
void roll(const WipeFrame& f, double p, int g, bool unroll) {
  const int h = f.height;
  const int thickness = std::min(h, 2 * g + 4);
  const int e = stepped(p, h, g);
  if (unroll) {
    copyRows(f, f.to, 0, e);
    pressedRoll(f, f.to, e, thickness, e);
    copyRows(f, f.from, e + thickness, h);
  } else {
    const int b = h - e;
    copyRows(f, f.from, 0, b - thickness);
    pressedRoll(f, f.from, b - thickness, thickness, std::max(0, b - thickness));
    copyRows(f, f.to, b, h);
  }
}

// The new picture grows from the middle, scaled into a rectangle of `share` of the width,
// the height or both.
void expand(const WipeFrame& f, double p, int g, bool across, bool down) {
  const int w = f.width, h = f.height;
  const int rw = across ? std::max(1, stepped(p, w, g)) : w;
  const int rh = down ? std::max(1, stepped(p, h, g)) : h;
  const int x0 = (w - rw) / 2, y0 = (h - rh) / 2;
  std::vector<int> column(static_cast<size_t>(rw));
  for (int i = 0; i < rw; ++i) column[static_cast<size_t>(i)] = static_cast<int>(int64_t{i} * w / rw);
  for (int y = 0; y < h; ++y) {
    uint32_t* out = outRow(f, y);
    const uint32_t* from = rowOf(f.from, f, y);
    if (y < y0 || y >= y0 + rh) {
      copyPixels(out, from, w);
      continue;
    }
    const uint32_t* to = rowOf(f.to, f, static_cast<int>(int64_t{y - y0} * h / rh));
    copyPixels(out, from, x0);
    for (int i = 0; i < rw; ++i) out[x0 + i] = to[column[static_cast<size_t>(i)]];
    copyPixels(out + x0 + rw, from + x0 + rw, w - x0 - rw);
  }
}

}  // namespace

bool composeMove(int code, int granularity, const WipeFrame& f, double p) {
  const int g = std::max(1, granularity);
  switch (code) {
    case 7: slideAcross(f, stepped(p, f.width, g), true); return true;    // Slide Right
    case 8: slideAcross(f, stepped(p, f.width, g), false); return true;   // Slide Left
    case 27: slideUpDown(f, stepped(p, f.height, g), false); return true;  // Slide Up
    case 28: slideUpDown(f, stepped(p, f.height, g), true); return true;   // Slide Down
    case 11: book(f, p, g); return true;
    case 12: roll(f, p, g, false); return true;
    case 13: roll(f, p, g, true); return true;
    case 14: expand(f, p, g, true, true); return true;   // Expand Proportional
    case 15: expand(f, p, g, true, false); return true;  // Expand Horizontal
    case 16: expand(f, p, g, false, true); return true;  // Expand Vertical
    default: return false;
  }
}

}  // namespace ov
