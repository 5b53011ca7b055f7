// XBM: X11 bitmaps kept as C source (`static char name_bits[]`, one byte per 8 pixels) and
// the older X10 form (`static short name_bits[]`, 16 pixels a value). The leftmost pixel is
// the lowest bit; a set bit is black. Loads as 1 bit with the palette {white, black}.
#include <algorithm>
#include <string>
#include <string_view>

#include "codecs/codec.h"
#include "codecs/single_page.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

// How far into the file the first #define may be for detection (leading comments).
constexpr size_t kDetectWindow = 1024;

bool isWordChar(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The C text token by token. Every call moves forward, so a pass over the file is linear.
class CText {
 public:
  explicit CText(Bytes text) : text_(text) {}

  // Blanks and comments.
  void skip() {
    while (pos_ < text_.size()) {
      const uint8_t c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if (c == '/' && next() == '*') {
        const size_t end = view().find("*/", pos_ + 2);
        pos_ = end == std::string_view::npos ? text_.size() : end + 2;
      } else if (c == '/' && next() == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        return;
      }
    }
  }

  bool atEnd() {
    skip();
    return pos_ >= text_.size();
  }
  int peek() {
    skip();
    return pos_ < text_.size() ? text_[pos_] : -1;
  }
  bool punct(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  // Any other single character (what C has between the declaration's words).
  void any() { ++pos_; }

  bool word(std::string_view& out) {
    skip();
    const size_t start = pos_;
    while (pos_ < text_.size() && isWordChar(text_[pos_])) ++pos_;
    out = std::string_view(reinterpret_cast<const char*>(text_.data()) + start, pos_ - start);
    return pos_ > start;
  }

  // A C integer: decimal or 0x hexadecimal, optionally negative, at most `limit`.
  bool number(int64_t limit, int64_t& out) {
    skip();
    bool negative = false;
    if (pos_ < text_.size() && text_[pos_] == '-') negative = true, ++pos_;
    int base = 10;
    if (pos_ + 1 < text_.size() && text_[pos_] == '0' && (text_[pos_ + 1] | 0x20) == 'x')
      base = 16, pos_ += 2;
    int64_t v = 0;
    size_t digits = 0;
    for (; pos_ < text_.size(); ++pos_, ++digits) {
      const int d = digit(text_[pos_], base);
      if (d < 0) break;
      v = v * base + d;
      if (v > limit) return false;
    }
    if (pos_ < text_.size() && isWordChar(text_[pos_])) return false;  // 12ab, 0x1g, 10UL
    out = negative ? -v : v;
    return digits > 0;
  }

  size_t remaining() const { return text_.size() - std::min(pos_, text_.size()); }

 private:
  int next() const { return pos_ + 1 < text_.size() ? text_[pos_ + 1] : -1; }
  std::string_view view() const {
    return {reinterpret_cast<const char*>(text_.data()), text_.size()};
  }
  static int digit(uint8_t c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    const int lower = c | 0x20;
    if (base == 16 && lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
  }

  Bytes text_;
  size_t pos_ = 0;
};

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

struct XbmHeader {
  int width = 0;
  int height = 0;
  int unit_bits = 8;  // 16 for the X10 form
};

// The #define lines, then the declaration up to its opening brace.
int parseHeader(CText& text, XbmHeader& out) {
  int64_t width = 0, height = 0;
  std::string_view word;
  while (text.punct('#')) {
    int64_t value = 0;
    std::string_view name;
    if (!text.word(word) || word != "define" || !text.word(name) || !text.number(kMaxSide, value))
      return IGE_INVALID_FILE_HEADER;
    if (endsWith(name, "_width") || name == "width") width = value;
    if (endsWith(name, "_height") || name == "height") height = value;
  }
  if (!dimensionsAllowed(width, height)) return IGE_INVALID_FILE_HEADER;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  // `static unsigned char name_bits[] = {`; only the element type matters.
  bool chars = false, shorts = false;
  for (int c; (c = text.peek()) != '{';) {
    if (c < 0) return IGE_INVALID_FILE_HEADER;
    if (text.word(word)) {
      chars = chars || word == "char";
      shorts = shorts || word == "short";
    } else {
      text.any();
    }
  }
  text.punct('{');
  if (chars == shorts) return IGE_INVALID_FILE_HEADER;
  out.unit_bits = shorts ? 16 : 8;
  return 0;
}

uint8_t reverseBits(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

int decodeValues(CText& text, const XbmHeader& h, Progress& progress, Dib& dib) {
  const size_t unit_bytes = h.unit_bits / 8;
  const size_t per_row = (static_cast<size_t>(h.width) + h.unit_bits - 1) / h.unit_bits;
  const size_t row_bytes = (static_cast<size_t>(h.width) + 7) / 8;
  const auto last_mask = static_cast<uint8_t>(0xFF << ((8 - h.width % 8) % 8));
  const int64_t limit = h.unit_bits == 8 ? 0xFF : 0xFFFF;
  progress.start(h.height);
  for (int y = 0; y < h.height; ++y) {
    uint8_t* row = dib.row(y);
    for (size_t i = 0; i < per_row; ++i) {
      int64_t v = 0;
      if ((y > 0 || i > 0) && !text.punct(',')) return IGE_INVALID_FILE_HEADER;
      if (!text.number(limit, v) || v < 0) return IGE_INVALID_FILE_HEADER;
      for (size_t k = 0; k < unit_bytes; ++k) {
        const size_t at = i * unit_bytes + k;
        if (at < row_bytes) row[at] = reverseBits(static_cast<uint8_t>(v >> (8 * k)));
      }
    }
    row[row_bytes - 1] &= last_mask;  // bits past the width stay clear
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  return 0;
}

// ---- Writing -------------------------------------------------------------------------------

// Palette index that is written as a set bit: the darker of the two colours.
int darkIndex(const Dib& image) {
  auto luma = [](const OV_RGBQUAD& q) { return 299 * q.red + 587 * q.green + 114 * q.blue; };
  return luma(image.palette()[0]) < luma(image.palette()[1]) ? 0 : 1;
}

bool put(FileSink& out, std::string_view s) {
  return out.write(s.data(), s.size());
}

class XbmCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_XBM; }

  // The first thing after leading comments is `#define <name>_width`.
  bool detect(Bytes file) const override {
    CText text(file.first(std::min(file.size(), kDetectWindow)));
    std::string_view word, name;
    return text.punct('#') && text.word(word) && word == "define" && text.word(name) &&
           endsWith(name, "_width");
  }

  int info(Bytes file, int page, PageInfo& out) const override {
    CText text(file);
    XbmHeader h;
    if (int rc = parseHeader(text, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    out = PageInfo{};
    out.format = IG_FORMAT_XBM;
    out.width = h.width;
    out.height = h.height;
    out.bits_per_pixel = 1;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    (void)attributes;
    CText text(file);
    XbmHeader h;
    if (int rc = parseHeader(text, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    // Every value takes at least two characters ("0,"): a file too short to hold them all
    // is refused before the image is allocated.
    const uint64_t values = static_cast<uint64_t>(h.height) *
                            ((static_cast<uint64_t>(h.width) + h.unit_bits - 1) / h.unit_bits);
    if (values > text.remaining() / 2 + 1) return IGE_INVALID_FILE_HEADER;
    Dib dib;
    if (int rc = allocateForHeader(dib, h.width, h.height, 1); rc != 0) return rc;
    dib.palette()[0] = OV_RGBQUAD{255, 255, 255, 0};
    dib.palette()[1] = OV_RGBQUAD{0, 0, 0, 0};
    if (int rc = decodeValues(text, h, progress, dib); rc != 0) return rc;
    out = std::move(dib);
    return 0;
  }

  bool canSave() const override { return true; }

  // The codec never sees the file name, so the C names are always image_width and so on.
  int save(const Dib& image, const ImageAttributes&, const SaveOptions&, Progress& progress,
           FileSink& out) const override {
    if (image.empty() || image.bitsPerPixel() != 1) return IGE_INVALID_BIT_DEPTH;
    const int w = image.width(), h = image.height();
    const bool invert = darkIndex(image) == 0;
    const size_t row_bytes = (static_cast<size_t>(w) + 7) / 8;
    const auto last_mask = static_cast<uint8_t>(0xFF << ((8 - w % 8) % 8));
    std::string text = "#define image_width " + std::to_string(w) + "\n#define image_height " +
                       std::to_string(h) + "\nstatic unsigned char image_bits[] = {";
    progress.start(h);
    static constexpr char kHex[] = "0123456789abcdef";
    size_t written = 0;
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = image.row(y);
      for (size_t i = 0; i < row_bytes; ++i, ++written) {
        uint8_t b = invert ? static_cast<uint8_t>(~row[i]) : row[i];
        if (i + 1 == row_bytes) b &= last_mask;
        b = reverseBits(b);
        text += written % 12 == 0 ? (written ? ",\n  " : "\n  ") : ", ";
        text += "0x";
        text += kHex[b >> 4];
        text += kHex[b & 15];
      }
      if (!put(out, text)) return IGE_FILE_WRITE_ERROR;
      text.clear();
      if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
    }
    if (!put(out, "};\n")) return IGE_FILE_WRITE_ERROR;
    return out.failed() ? IGE_FILE_WRITE_ERROR : 0;
  }
};

}  // namespace

const Codec& xbmCodec() {
  static const XbmCodec codec;
  return codec;
}

}  // namespace ov
