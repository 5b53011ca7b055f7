/*
 * Finds a monospaced font through fontconfig and keeps it open in FreeType, in a function-local
 * static that the first caller creates. The metrics are measured once, from the letter M, when the
 * font opens. Glyphs are rendered on first request into 8-bit coverage and cached by character
 * under a mutex. When the cache reaches kMaxCachedGlyphs it is emptied; callers still holding
 * shared pointers keep their glyphs. Without a font, metrics and glyphs report failure.
 */
#include "codecs/txt_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__)
#define OV_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_LEAK_CHECKS 1
#endif
#endif
#ifdef OV_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace ov {
namespace {

constexpr int kPointSize = 10;
constexpr int kDpi = 96;
constexpr size_t kMaxCachedGlyphs = 4096;  // a file using more characters starts over

// The file fontconfig picks for `name`; with `exact`, only a font of that family.
bool findFont(const char* name, bool exact, std::string& file, int& index) {
  // Fontconfig returns a best match even for an absent family. With `exact`, a match of a
  // different family is therefore refused. FC_INDEX picks the face inside a collection file and
  // defaults to 0.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (!pattern) return false;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* path = nullptr;
  FcChar8* family = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (ok && exact) {
    ok = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
         std::string(reinterpret_cast<const char*>(family)) == name;
  }
  if (ok) {
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(match);
  return ok;
}

// 8-bit coverage from FreeType's grey or 1-bit bitmaps.
std::shared_ptr<TextGlyph> copyBitmap(const FT_GlyphSlot slot) {
  const FT_Bitmap& b = slot->bitmap;
  auto g = std::make_shared<TextGlyph>();
  g->left = slot->bitmap_left;
  g->top = slot->bitmap_top;
  g->width = static_cast<int>(b.width);
  g->height = static_cast<int>(b.rows);
  // Coverage starts at zero, so a glyph in an unsupported pixel mode keeps its size but draws
  // nothing.
  g->coverage.assign(static_cast<size_t>(g->width) * g->height, 0);
  const bool mono = b.pixel_mode == FT_PIXEL_MODE_MONO;
  if (!mono && b.pixel_mode != FT_PIXEL_MODE_GRAY) return g;  // nothing we can draw
  for (int y = 0; y < g->height; ++y) {
    // The pitch is multiplied as a signed value, since FreeType allows negative pitches.
    const uint8_t* src = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
    uint8_t* dst = g->coverage.data() + static_cast<size_t>(y) * g->width;
    for (int x = 0; x < g->width; ++x)
      dst[x] = mono ? ((src[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : src[x];
  }
  return g;
}

class Font {
 public:
  static Font& instance() {
    static Font font;  // opened once, by whichever thread comes first
    return font;
  }

  bool metrics(TextMetrics& out) const {
    if (!face_) return false;
    out = metrics_;
    return true;
  }

  std::shared_ptr<const TextGlyph> glyph(char32_t c) {
    if (!face_) return nullptr;
    const std::lock_guard<std::mutex> lock(mutex_);
    // Failed renders are not cached, so a failing character is tried again on each call.
    if (auto it = cache_.find(c); it != cache_.end()) return it->second;
    if (FT_Load_Char(face_, c, FT_LOAD_RENDER) != 0) return nullptr;
    // Emptying the whole cache keeps it under the limit without tracking use.
    if (cache_.size() >= kMaxCachedGlyphs) cache_.clear();
    std::shared_ptr<const TextGlyph> g = copyBitmap(face_->glyph);
    cache_.emplace(c, g);
    return g;
  }

 private:
  Font() {
    std::string file;
    int index = 0;
    // Any failure leaves face_ null, and metrics and glyph then report failure.
    if (!findFontFile(file, index)) return;
    if (FT_Init_FreeType(&library_) != 0) return;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), index, &face) != 0) return;
    // The size is in 26.6 fixed point: 10 × 64 is 10 points, which at 96 dpi is an em of about 13
    // pixels.
    if (FT_Set_Char_Size(face, 0, kPointSize * 64, kDpi, kDpi) != 0 || !measure(face)) {
      FT_Done_Face(face);
      return;
    }
    face_ = face;
  }

  static bool findFontFile(std::string& file, int& index) {
#ifdef OV_LEAK_CHECKS
    // Fontconfig drops a few blocks while it parses its configuration, once per process.
    const __lsan::ScopedDisabler not_ours;
#endif
    if (!FcInit()) return false;
    return findFont("DejaVu Sans Mono", true, file, index) ||
           findFont("monospace", false, file, index);
  }

  // One em per line keeps the tallest page (kMaxTextLines lines) inside the engine's
  // limits; the baseline splits the em as the font splits ascent and descent.
  bool measure(FT_Face face) {
    if (FT_Load_Char(face, 'M', FT_LOAD_DEFAULT) != 0) return false;
    const int em = face->size->metrics.y_ppem;
    const double ascent = face->ascender, descent = -static_cast<double>(face->descender);
    // advance.x is in 64ths of a pixel; adding 32 before the shift rounds, so 499 becomes 8.
    metrics_.cell_width = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    metrics_.line_height = em;
    // With ascent 800 and descent 200 at a 13-pixel em, the baseline is 10.4, rounded to 10. A
    // font reporting neither falls back to four fifths, also 10.
    metrics_.baseline = ascent + descent > 0
                            ? static_cast<int>(std::lround(em * ascent / (ascent + descent)))
                            : em * 4 / 5;
    return metrics_.cell_width > 0 && em > 0;
  }

  std::mutex mutex_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  TextMetrics metrics_;
  std::unordered_map<char32_t, std::shared_ptr<const TextGlyph>> cache_;
};

}  // namespace

bool textFontMetrics(TextMetrics& out) {
  return Font::instance().metrics(out);
}

std::shared_ptr<const TextGlyph> textGlyph(char32_t c) {
  return Font::instance().glyph(c);
}

}  // namespace ov
