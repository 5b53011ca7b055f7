// The monospaced font text pages are drawn with: DejaVu Sans Mono (or fontconfig's
// "monospace") at 10 points and 96 dpi, opened once for the process, with its glyphs
// rendered once and kept. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

struct TextGlyph {
  int left = 0;  // from the pen position to the bitmap's left edge
  int top = 0;   // from the baseline up to the bitmap's top row
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width x height, 0 = none, 255 = full ink
};

struct TextMetrics {
  int cell_width = 0;   // the advance of every character
  int line_height = 0;  // distance between baselines
  int baseline = 0;     // from the top of a line to its baseline
};

// False when no usable font can be found; `out` is then untouched.
bool textFontMetrics(TextMetrics& out);
// The glyph of a character (the font's missing-glyph box when it has none); null when no
// font is available or the glyph cannot be rendered.
std::shared_ptr<const TextGlyph> textGlyph(char32_t c);

}  // namespace ov
