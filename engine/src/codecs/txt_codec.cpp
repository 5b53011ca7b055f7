// TXT: plain text shown as a page, black on white in a monospaced font, 80 columns by at
// most 5000 lines, anti-aliased in 256 greys. Load only.
#include <algorithm>
#include <cstring>

#include "codecs/codec.h"
#include "codecs/single_page.h"
#include "codecs/txt_font.h"
#include "codecs/txt_text.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

constexpr int kMargin = 4;
// 96 dpi in pixels per metre: 96 / 0.0254 ≈ 3779.5, rounded to 3780.
constexpr int kPpm96Dpi = 3780;

struct PageSize {
  int width = 0, height = 0;
};

// The width is always kTextColumns cells plus a margin on each side, whatever the lines hold; 80
// columns of 8 pixels make 648. An empty text gives no page, and sizes past the engine's limits
// are refused.
bool pageSize(int lines, const TextMetrics& m, PageSize& out) {
  if (lines < 1) return false;
  out.width = kTextColumns * m.cell_width + 2 * kMargin;
  out.height = lines * m.line_height + 2 * kMargin;
  return dimensionsAllowed(out.width, out.height);
}

// Ink adds up: where glyphs overlap, the darker one wins.
void drawGlyph(const TextGlyph& g, int pen_x, int baseline_y, Dib& page) {
  for (int gy = 0; gy < g.height; ++gy) {
    // `top` runs up from the baseline, so glyph row gy lands at baseline - top + gy.
    const int y = baseline_y - g.top + gy;
    if (y < 0 || y >= page.height()) continue;
    uint8_t* row = page.row(y);
    const uint8_t* cover = g.coverage.data() + static_cast<size_t>(gy) * g.width;
    for (int gx = 0; gx < g.width; ++gx) {
      const int x = pen_x + g.left + gx;
      if (x < 0 || x >= page.width() || !cover[gx]) continue;
      // Coverage 255 paints 0, black; coverage 64 paints 191 unless the pixel is already darker.
      row[x] = std::min<uint8_t>(row[x], static_cast<uint8_t>(255 - cover[gx]));
    }
  }
}

// The whole stride is set to 0xFF, white under the grey palette, because drawGlyph only darkens.
// Line i has its baseline at kMargin + i * line_height + baseline, and column col starts at
// kMargin + col * cell_width. Spaces and characters without a glyph leave their cell blank.
// Progress counts one unit per line.
int drawPage(const std::vector<std::u32string>& lines, const TextMetrics& m, Progress& progress,
             Dib& page) {
  for (int y = 0; y < page.height(); ++y) std::memset(page.row(y), 0xFF, page.stride());
  progress.start(static_cast<int64_t>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) {
    const int baseline = kMargin + static_cast<int>(i) * m.line_height + m.baseline;
    for (size_t col = 0; col < lines[i].size(); ++col) {
      if (lines[i][col] == U' ') continue;
      if (auto g = textGlyph(lines[i][col]))
        drawGlyph(*g, kMargin + static_cast<int>(col) * m.cell_width, baseline, page);
    }
    if (!progress.advanceTo(static_cast<int64_t>(i) + 1)) return IGE_CANCELLED;
  }
  return 0;
}

class TxtCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_TXT; }

  bool detect(Bytes file) const override { return looksLikeText(file); }

  // Counts lines without decoding them. countTextLines splits as textLines does, so info and load
  // report the same height.
  int info(Bytes file, int page, PageInfo& out) const override {
    TextMetrics m;
    PageSize size;
    if (!textFontMetrics(m) || !pageSize(countTextLines(file), m, size))
      return IGE_INVALID_FILE_HEADER;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    out.format = IG_FORMAT_TXT;
    out.compression = IG_COMPRESSION_NONE;
    out.width = size.width;
    out.height = size.height;
    out.bits_per_pixel = 8;
    out.x_ppm = out.y_ppm = kPpm96Dpi;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    (void)attributes;
    TextMetrics m;
    PageSize size;
    const std::vector<std::u32string> lines = textLines(file);
    if (!textFontMetrics(m) || !pageSize(static_cast<int>(lines.size()), m, size))
      return IGE_INVALID_FILE_HEADER;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    // The page is built locally, so `out` is untouched when allocation fails or drawing is
    // cancelled.
    Dib dib;
    if (int rc = allocateForHeader(dib, size.width, size.height, 8, false); rc != 0) return rc;
    dib.setGrayPalette();
    dib.setResolution(kPpm96Dpi, kPpm96Dpi);
    if (int rc = drawPage(lines, m, progress, dib); rc != 0) return rc;
    out = std::move(dib);
    return 0;
  }
};

}  // namespace

const Codec& txtCodec() {
  static const TxtCodec codec;
  return codec;
}

}  // namespace ov
