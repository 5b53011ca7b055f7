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

namespace {

// Everything the rows of one render share.
struct RenderPlan {
  const Dib& dib;
  const ViewLook& look;
  ChannelTables tables;
  std::vector<Span> columns, rows;
  int32_t x0 = INT32_MAX, x1 = INT32_MIN;  // the image columns any window column reads
  bool averages = false;
  bool pairs = true;  // every column averages two image columns: halving
  size_t widest = 0;  // image columns of the widest box
};

// Rounded means of boxes, by multiplication where it is exact. Within one row of window
// pixels the boxes' divisors differ only by their widths, so each width's reciprocal is worked
// out once per row; 2^32 / n rounded up gives exact quotients for sums of up to 4096 bytes.
class BoxMeans {
 public:
  explicit BoxMeans(size_t widest) : reciprocals_(widest + 1) {}

  void startRow(uint64_t rows) {
    rows_ = rows;
    ++row_;
  }
  uint32_t mean(uint64_t sum, int32_t width) {
    const uint64_t n = rows_ * static_cast<uint64_t>(width);
    if (n > kExact) return static_cast<uint32_t>((sum + n / 2) / n);
    Reciprocal& r = reciprocals_[static_cast<size_t>(width)];
    if (r.row != row_) r = Reciprocal{row_, ((uint64_t{1} << 32) + n - 1) / n};
    return static_cast<uint32_t>(((sum + n / 2) * r.value) >> 32);
  }

 private:
  static constexpr uint64_t kExact = 4096;
  struct Reciprocal {
    uint64_t row = 0, value = 0;
  };
  std::vector<Reciprocal> reciprocals_;
  uint64_t rows_ = 1, row_ = 0;
};

// Boxes of up to this many rows sum down into 16 bits (257 x 255 = 65535), which halves the
// work of the pass over the image's bytes.
constexpr int32_t kShortBox = 257;

// sums[i] += line[i]: the pass over every image byte of a shrink. The loops are plain so that
// the compiler vectorises them, with AVX2 where the processor has it.
template <typename Sum>
void addRow(Sum* __restrict sums, const uint8_t* __restrict line, size_t n) {
  for (size_t i = 0; i < n; ++i) sums[i] = static_cast<Sum>(sums[i] + line[i]);
}

template <typename Sum>
__attribute__((target("avx2"))) void addRowAvx2(Sum* __restrict sums, const uint8_t* __restrict line,
                                                size_t n) {
  for (size_t i = 0; i < n; ++i) sums[i] = static_cast<Sum>(sums[i] + line[i]);
}

template <typename Sum>
void addRowFast(Sum* sums, const uint8_t* line, size_t n) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  avx2 ? addRowAvx2(sums, line, n) : addRow(sums, line, n);
}

// One row of window pixels averaging the boxes of image rows `ys`. The box's rows are summed
// down first, a plain loop the compiler vectorises; then each window pixel adds up its
// columns of those sums.
template <typename Sum>
void averageBoxes(const RenderPlan& plan, Span ys, Sum* sums, std::vector<uint8_t>& scratch,
                  BoxMeans& means, uint32_t* o) {
  const int32_t x0 = plan.x0, x1 = plan.x1;
  const size_t bytes = size_t{3} * (x1 - x0);
  const uint8_t* first = rowColours(plan.dib, ys.first, x0, x1, scratch);
  for (size_t i = 0; i < bytes; ++i) sums[i] = first[i];
  for (int32_t y = ys.first + 1; y < ys.last; ++y) {
    const uint8_t* line = rowColours(plan.dib, y, x0, x1, scratch);
    addRowFast(sums, line, bytes);
  }
  means.startRow(ys.last - ys.first);
  for (size_t c = 0; c < plan.columns.size(); ++c) {
    const Span xs = plan.columns[c];
    if (xs.first < 0) {
      o[c] = plan.look.background;
      continue;
    }
    uint64_t b = 0, g = 0, red = 0;
    const Sum* p = sums + size_t{3} * (xs.first - x0);
    for (const Sum* end = sums + size_t{3} * (xs.last - x0); p < end; p += 3) {
      b += p[0];
      g += p[1];
      red += p[2];
    }
    const int32_t w = xs.last - xs.first;
    o[c] = pack(plan.tables, means.mean(b, w), means.mean(g, w), means.mean(red, w));
  }
}

void renderRows(const RenderPlan& plan, uint32_t* out, int32_t stride) {
  const ViewLook& look = plan.look;
  const ChannelTables& tables = plan.tables;
  const int32_t width = static_cast<int32_t>(plan.columns.size());
  const int32_t x0 = plan.x0, x1 = plan.x1;
  const size_t span_bytes = x1 > x0 ? size_t{3} * (x1 - x0) : 0;
  std::vector<uint8_t> scratch(span_bytes);
  std::vector<uint8_t> second_row(plan.averages ? span_bytes : 0);  // palette colours of a pair's lower row
  // Column sums of a box's rows: 16 bits for short boxes, else 32 (65535 rows of 255 fit).
  std::vector<uint16_t> short_sums(plan.averages ? span_bytes : 0);
  std::vector<uint32_t> long_sums(plan.averages ? span_bytes : 0);
  BoxMeans means(plan.averages ? plan.widest : 0);
  const OV_RGB key = look.transparent;

  for (int32_t r = 0; r < static_cast<int32_t>(plan.rows.size()); ++r) {
    uint32_t* o = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + size_t(r) * stride);
    const Span ys = plan.rows[r];
    if (ys.first < 0 || x1 <= x0) {
      std::fill(o, o + width, look.background);
      continue;
    }
    if (!plan.averages) {
      const uint8_t* line = rowColours(plan.dib, ys.first, x0, x1, scratch);
      for (int32_t c = 0; c < width; ++c) {
        const Span xs = plan.columns[c];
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
    if (plan.pairs && ys.last - ys.first == 2) {
      // Halving both ways: each window pixel is the rounded mean of a 2 x 2 block.
      const uint8_t* top = rowColours(plan.dib, ys.first, x0, x1, scratch);
      const uint8_t* bottom = rowColours(plan.dib, ys.first + 1, x0, x1, second_row);
      for (int32_t c = 0; c < width; ++c) {
        const Span xs = plan.columns[c];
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
    if (ys.last - ys.first <= kShortBox)
      averageBoxes(plan, ys, short_sums.data(), scratch, means, o);
    else
      averageBoxes(plan, ys, long_sums.data(), scratch, means, o);
  }
}

}  // namespace

void renderView(const Dib& dib, const OV_RECT& image, const OV_RECT& device,
                const OV_RECT& visible, const ViewLook& look, uint32_t* out, int32_t stride) {
  const int32_t width = visible.right - visible.left, height = visible.bottom - visible.top;
  if (width <= 0 || height <= 0 || dib.empty()) return;
  const OV_RECT inside{std::max(image.left, 0), std::max(image.top, 0),
                       std::min(image.right, dib.width()), std::min(image.bottom, dib.height())};
  RenderPlan plan{dib, look, channelTables(look),
                  spansOf(visible.left, visible.right, device.left, device.right, inside.left, inside.right),
                  spansOf(visible.top, visible.bottom, device.top, device.bottom, inside.top, inside.bottom)};
  for (const Span& s : plan.columns) {
    if (s.first < 0) continue;
    plan.x0 = std::min(plan.x0, s.first);
    plan.x1 = std::max(plan.x1, s.last);
    plan.averages |= s.last - s.first > 1;
    plan.pairs &= s.last - s.first == 2;
    plan.widest = std::max(plan.widest, size_t(s.last - s.first));
  }
  for (const Span& s : plan.rows) plan.averages |= s.first >= 0 && s.last - s.first > 1;
  plan.averages &= !look.transparent_on;
  renderRows(plan, out, stride);
}

}  // namespace ov
