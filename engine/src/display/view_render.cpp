#include "display/view_render.h"

#include <algorithm>
#include <vector>

namespace ov {
namespace {

// The image pixels [first, last) that one window pixel shows; first < 0 when it shows none.
struct Span {
  int32_t first = -1, last = -1;
};

// Spans of the window coordinates [v0, v1) for an image range [i0, i1) drawn onto [d0, d1).
std::vector<Span> spansOf(int32_t v0, int32_t v1, int32_t d0, int32_t d1, int32_t i0,
                          int32_t i1) {
  std::vector<Span> spans(static_cast<size_t>(std::max(0, v1 - v0)));
  const int64_t dw = int64_t{d1} - d0, iw = int64_t{i1} - i0;
  if (dw <= 0 || iw <= 0) return spans;
  for (int32_t v = std::max(v0, d0); v < std::min(v1, d1); ++v) {
    const int64_t offset = int64_t{v} - d0;
    int64_t first = i0 + offset * iw / dw, last = i0 + (offset + 1) * iw / dw;
    if (last <= first) last = first + 1;
    spans[v - v0] = Span{static_cast<int32_t>(first), static_cast<int32_t>(std::min<int64_t>(last, i1))};
  }
  return spans;
}

// Source row y as B,G,R triples for the columns [x0, x1): the image's own bytes for 24-bit
// images, else palette colours written into `scratch`.
const uint8_t* rowColours(const Dib& dib, int32_t y, int32_t x0, int32_t x1,
                          std::vector<uint8_t>& scratch) {
  const uint8_t* row = dib.row(y);
  const int bits = dib.bitsPerPixel();
  if (bits == 24) return row + size_t{3} * x0;
  const OV_RGBQUAD* palette = dib.palette();
  const int entries = Dib::paletteEntries(bits);
  uint8_t* o = scratch.data();
  for (int32_t x = x0; x < x1; ++x, o += 3) {
    uint32_t index;
    if (bits == 8) {
      index = row[x];
    } else if (bits == 4) {
      index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    } else {
      index = (row[x >> 3] >> (7 - (x & 7))) & 0x01;
    }
    const OV_RGBQUAD& c = palette[index < static_cast<uint32_t>(entries) ? index : 0];
    o[0] = c.blue;
    o[1] = c.green;
    o[2] = c.red;
  }
  return scratch.data();
}

uint32_t pack(const ChannelTables& t, uint32_t b, uint32_t g, uint32_t r) {
  return 0xFF000000u | uint32_t{t.r[r]} << 16 | uint32_t{t.g[g]} << 8 | t.b[b];
}

}  // namespace

ChannelTables channelTables(const ViewLook& look) {
  ChannelTables t;
  for (int v = 0; v < 256; ++v) {
    const uint8_t toned = look.tone ? (*look.tone)[v] : static_cast<uint8_t>(v);
    t.r[v] = look.remap_red ? (*look.remap_red)[toned] : toned;
    t.g[v] = look.remap_green ? (*look.remap_green)[toned] : toned;
    t.b[v] = look.remap_blue ? (*look.remap_blue)[toned] : toned;
  }
  return t;
}

void renderView(const Dib& dib, const OV_RECT& image, const OV_RECT& device,
                const OV_RECT& visible, const ViewLook& look, uint32_t* out, int32_t stride) {
  const int32_t width = visible.right - visible.left, height = visible.bottom - visible.top;
  if (width <= 0 || height <= 0 || dib.empty()) return;
  const OV_RECT inside{std::max(image.left, 0), std::max(image.top, 0),
                       std::min(image.right, dib.width()), std::min(image.bottom, dib.height())};
  const auto columns =
      spansOf(visible.left, visible.right, device.left, device.right, inside.left, inside.right);
  const auto rows =
      spansOf(visible.top, visible.bottom, device.top, device.bottom, inside.top, inside.bottom);

  // The image columns any window column reads, so a row is fetched once for all of them.
  int32_t x0 = INT32_MAX, x1 = INT32_MIN;
  bool averages = false;
  bool pairs = true;  // every column averages two image columns: halving
  for (const Span& s : columns) {
    if (s.first < 0) continue;
    x0 = std::min(x0, s.first);
    x1 = std::max(x1, s.last);
    averages |= s.last - s.first > 1;
    pairs &= s.last - s.first == 2;
  }
  for (const Span& s : rows) averages |= s.first >= 0 && s.last - s.first > 1;
  averages &= !look.transparent_on;

  const ChannelTables tables = channelTables(look);
  std::vector<uint8_t> scratch(x1 > x0 ? size_t{3} * (x1 - x0) : 0);
  std::vector<uint64_t> sums(averages ? size_t{3} * width : 0);
  std::vector<uint8_t> second_row(averages ? scratch.size() : 0);  // palette colours of a pair's lower row
  const OV_RGB key = look.transparent;

  for (int32_t r = 0; r < height; ++r) {
    uint32_t* o = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + size_t(r) * stride);
    const Span ys = rows[r];
    if (ys.first < 0 || x1 <= x0) {
      std::fill(o, o + width, look.background);
      continue;
    }
    if (!averages) {
      const uint8_t* line = rowColours(dib, ys.first, x0, x1, scratch);
      for (int32_t c = 0; c < width; ++c) {
        const Span xs = columns[c];
        if (xs.first < 0) {
          o[c] = look.background;
          continue;
        }
        const uint8_t* p = line + size_t{3} * (xs.first - x0);
        const bool hidden = look.transparent_on && p[0] == key.b && p[1] == key.g && p[2] == key.r;
        o[c] = hidden ? look.background : pack(tables, p[0], p[1], p[2]);
      }
      continue;
    }
    if (pairs && ys.last - ys.first == 2) {
      // Halving both ways: each window pixel is the rounded mean of a 2 x 2 block.
      const uint8_t* top = rowColours(dib, ys.first, x0, x1, scratch);
      const uint8_t* bottom = rowColours(dib, ys.first + 1, x0, x1, second_row);
      for (int32_t c = 0; c < width; ++c) {
        const Span xs = columns[c];
        if (xs.first < 0) {
          o[c] = look.background;
          continue;
        }
        const uint8_t* a = top + size_t{3} * (xs.first - x0);
        const uint8_t* b = bottom + size_t{3} * (xs.first - x0);
        o[c] = pack(tables, (a[0] + a[3] + b[0] + b[3] + 2u) >> 2, (a[1] + a[4] + b[1] + b[4] + 2u) >> 2,
                    (a[2] + a[5] + b[2] + b[5] + 2u) >> 2);
      }
      continue;
    }
    std::fill(sums.begin(), sums.end(), 0);
    for (int32_t y = ys.first; y < ys.last; ++y) {
      const uint8_t* line = rowColours(dib, y, x0, x1, scratch);
      for (int32_t c = 0; c < width; ++c) {
        const Span xs = columns[c];
        if (xs.first < 0) continue;
        uint64_t b = 0, g = 0, red = 0;
        const uint8_t* p = line + size_t{3} * (xs.first - x0);
        if (xs.last - xs.first == 2) {  // halving, the commonest shrink: no inner loop
          b = p[0] + p[3];
          g = p[1] + p[4];
          red = p[2] + p[5];
        } else {
          for (const uint8_t* end = line + size_t{3} * (xs.last - x0); p < end; p += 3) {
            b += p[0];
            g += p[1];
            red += p[2];
          }
        }
        sums[3 * c] += b;
        sums[3 * c + 1] += g;
        sums[3 * c + 2] += red;
      }
    }
    const uint64_t box_rows = ys.last - ys.first;
    for (int32_t c = 0; c < width; ++c) {
      const Span xs = columns[c];
      if (xs.first < 0) {
        o[c] = look.background;
        continue;
      }
      const uint64_t n = box_rows * (xs.last - xs.first);
      o[c] = pack(tables, static_cast<uint32_t>((sums[3 * c] + n / 2) / n),
                  static_cast<uint32_t>((sums[3 * c + 1] + n / 2) / n),
                  static_cast<uint32_t>((sums[3 * c + 2] + n / 2) / n));
    }
  }
}

}  // namespace ov
