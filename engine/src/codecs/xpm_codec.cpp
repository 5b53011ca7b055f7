// XPM: X11 pixmaps kept as a C array of strings (XPM3): a values string, one string per
// colour and one per row of pixels. Up to 256 colours load as an 8-bit palette image, more as
// 24 bits; the colour "None" makes the image transparent.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/codec.h"
#include "codecs/single_page.h"
#include "codecs/xpm_colours.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

constexpr int kMaxCharsPerPixel = 8;
constexpr int64_t kMaxColours = int64_t{1} << 24;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// The C text as a sequence of strings. Comments, blanks and commas between them are skipped;
// every call moves forward, so reading a file is one linear pass.
class XpmText {
 public:
  explicit XpmText(Bytes file) : text_(reinterpret_cast<const char*>(file.data()), file.size()) {}

  // "/* XPM */" first, blanks aside.
  bool signature() {
    skipBlanks();
    if (text_.compare(pos_, 2, "/*") != 0) return false;
    pos_ += 2;
    skipBlanks();
    if (text_.compare(pos_, 3, "XPM") != 0) return false;
    pos_ += 3;
    skipBlanks();
    if (text_.compare(pos_, 2, "*/") != 0) return false;
    pos_ += 2;
    return true;
  }

  // Moves past the declaration to the array's opening brace.
  bool openArray() {
    while (skipComments(), pos_ < text_.size()) {
      if (text_[pos_++] == '{') return true;
    }
    return false;
  }

  // The next string's characters; false at the closing brace, the end or anything else.
  bool next(std::string_view& out) {
    for (;;) {
      skipComments();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      break;
    }
    if (pos_ >= text_.size() || text_[pos_] != '"') return false;
    const size_t end = text_.find('"', pos_ + 1);
    if (end == std::string_view::npos) return false;
    out = text_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    return true;
  }

  size_t remaining() const { return text_.size() - pos_; }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  }
  void skipComments() {
    for (;;) {
      skipBlanks();
      if (text_.compare(pos_, 2, "/*") != 0) return;
      const size_t end = text_.find("*/", pos_ + 2);
      pos_ = end == std::string_view::npos ? text_.size() : end + 2;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// Splits a string at blanks.
class Words {
 public:
  explicit Words(std::string_view s) : s_(s) {}
  bool next(std::string_view& out) {
    while (pos_ < s_.size() && isBlank(s_[pos_])) ++pos_;
    const size_t start = pos_;
    while (pos_ < s_.size() && !isBlank(s_[pos_])) ++pos_;
    out = s_.substr(start, pos_ - start);
    return pos_ > start;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

bool parseNumber(std::string_view s, int64_t limit, int64_t& out) {
  if (s.empty()) return false;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > limit) return false;
  }
  out = v;
  return true;
}

struct XpmHeader {
  int width = 0;
  int height = 0;
  int colours = 0;
  int chars_per_pixel = 0;
  int bitsPerPixel() const { return colours <= 256 ? 8 : 24; }
};

// "width height ncolors cpp [x_hot y_hot] [XPMEXT]".
int parseHeader(XpmText& text, XpmHeader& out) {
  std::string_view values, word;
  if (!text.signature() || !text.openArray() || !text.next(values)) return IGE_INVALID_FILE_HEADER;
  Words words(values);
  int64_t v[4] = {};
  for (int64_t& n : v)
    if (!words.next(word) || !parseNumber(word, kMaxColours, n)) return IGE_INVALID_FILE_HEADER;
  const auto [width, height, colours, cpp] = v;
  if (!dimensionsAllowed(width, height) || cpp < 1 || cpp > kMaxCharsPerPixel || colours < 1 ||
      colours > width * height)
    return IGE_INVALID_FILE_HEADER;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.colours = static_cast<int>(colours);
  out.chars_per_pixel = static_cast<int>(cpp);
  return 0;
}

// ---- Colours ---------------------------------------------------------------------------------

struct XpmColour {
  uint32_t rgb = 0;  // 0xRRGGBB
  bool none = false;
};

// "#RGB", "#RRGGBB", "#RRRGGGBBB" or "#RRRRGGGGBBBB", each channel scaled to 8 bits.
bool parseHex(std::string_view s, uint32_t& rgb) {
  const size_t n = s.size() / 3;
  if (s.size() % 3 != 0 || n < 1 || n > 4) return false;
  const uint32_t max = (1u << (4 * n)) - 1;
  rgb = 0;
  for (size_t c = 0; c < 3; ++c) {
    uint32_t v = 0;
    for (char ch : s.substr(c * n, n)) {
      const int lower = ch | 0x20;
      const int d = ch >= '0' && ch <= '9'         ? ch - '0'
                    : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10
                                                   : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<uint32_t>(d);
    }
    rgb = rgb << 8 | (v * 255 + max / 2) / max;
  }
  return true;
}

bool parseColourValue(std::string_view s, XpmColour& out) {
  out = XpmColour{};
  if (equalsNoCase(s, "none")) return out.none = true;
  if (!s.empty() && s[0] == '#') return parseHex(s.substr(1), out.rgb);
  return xpmNamedColour(s, out.rgb);
}

// Keys in the order of preference: colour, grey scale, four-level grey, mono. The symbolic
// name ("s") is no colour and is skipped.
constexpr std::string_view kKeys[] = {"c", "g", "g4", "m", "s"};
constexpr int kUsableKeys = 4;

int keyIndex(std::string_view word) {
  for (int i = 0; i < 5; ++i)
    if (word == kKeys[i]) return i;
  return -1;
}

// The characters of a colour string after its code: "c light grey m white".
int parseColourKeys(std::string_view keys, XpmColour& out) {
  std::string_view values[5];
  int key = -1;
  Words words(keys);
  std::string_view word;
  while (words.next(word)) {
    const int k = keyIndex(word);
    // A key word starts a new pair once the current one has a value; colour names may
    // have several words.
    if (k >= 0 && (key < 0 || !values[key].empty())) {
      key = k;
    } else if (key < 0) {
      return IGE_INVALID_FILE_HEADER;
    } else if (values[key].empty()) {
      values[key] = word;
    } else {
      const char* start = values[key].data();
      values[key] = std::string_view(start, static_cast<size_t>(word.data() + word.size() - start));
    }
  }
  for (int k = 0; k < kUsableKeys; ++k)
    if (!values[k].empty() && parseColourValue(values[k], out)) return 0;
  return IGE_INVALID_FILE_HEADER;
}

// Pixel codes to colour indexes: a direct table for one character, a sorted list for more.
class CodeTable {
 public:
  explicit CodeTable(int chars_per_pixel) {
    if (chars_per_pixel == 1) direct_.assign(256, -1);
  }

  static uint64_t keyOf(const char* code, int cpp) {
    uint64_t key = 0;
    for (int i = 0; i < cpp; ++i) key = key << 8 | static_cast<uint8_t>(code[i]);
    return key;
  }

  // False for a code that is already there.
  bool add(uint64_t key, int32_t index) {
    if (!direct_.empty()) {
      if (direct_[key] >= 0) return false;
      direct_[key] = index;
      return true;
    }
    sorted_.push_back({key, index});
    return true;
  }

  // Once every code is in; false when a code appears twice.
  bool finish() {
    std::sort(sorted_.begin(), sorted_.end());
    return std::adjacent_find(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) {
             return a.first == b.first;
           }) == sorted_.end();
  }

  int32_t find(uint64_t key) const {
    if (!direct_.empty()) return direct_[key];
    const auto it = std::lower_bound(sorted_.begin(), sorted_.end(),
                                     std::pair<uint64_t, int32_t>{key, INT32_MIN});
    return it != sorted_.end() && it->first == key ? it->second : -1;
  }

 private:
  std::vector<int32_t> direct_;
  std::vector<std::pair<uint64_t, int32_t>> sorted_;
};

int readColours(XpmText& text, const XpmHeader& h, std::vector<XpmColour>& colours,
                CodeTable& codes) {
  colours.resize(static_cast<size_t>(h.colours));
  std::string_view s;
  for (int i = 0; i < h.colours; ++i) {
    if (!text.next(s) || s.size() < static_cast<size_t>(h.chars_per_pixel))
      return IGE_INVALID_FILE_HEADER;
    if (!codes.add(CodeTable::keyOf(s.data(), h.chars_per_pixel), i))
      return IGE_INVALID_FILE_HEADER;
    if (int rc = parseColourKeys(s.substr(h.chars_per_pixel), colours[i]); rc != 0) return rc;
  }
  return codes.finish() ? 0 : IGE_INVALID_FILE_HEADER;
}

bool isGrey(uint32_t rgb) {
  return (rgb & 0xFF) == (rgb >> 8 & 0xFF) && (rgb & 0xFF) == (rgb >> 16 & 0xFF);
}

// The colour shown for "None": white when the image does not use it, else one it does not use
// (a grey when every other colour is grey, so that grey images stay grey).
uint32_t transparentColour(const std::vector<XpmColour>& colours) {
  std::vector<uint32_t> used;
  bool grey = true;
  for (const XpmColour& c : colours) {
    if (c.none) continue;
    used.push_back(c.rgb);
    grey = grey && isGrey(c.rgb);
  }
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  auto free = [&](uint32_t rgb) { return !std::binary_search(used.begin(), used.end(), rgb); };
  if (free(0xFFFFFF)) return 0xFFFFFF;
  if (grey) {
    for (uint32_t v = 255; v-- > 0;)  // from 0xFEFEFE down
      if (free(v * 0x010101)) return v * 0x010101;
  }
  uint32_t rgb = 0;  // fewer than 2^24 colours are used, so one is free
  for (uint32_t u : used) {
    if (u != rgb) break;
    ++rgb;
  }
  return rgb;
}

OV_RGBQUAD quadOf(uint32_t rgb) {
  return OV_RGBQUAD{static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                    static_cast<uint8_t>(rgb >> 16), 0};
}

int readPixels(XpmText& text, const XpmHeader& h, const CodeTable& codes,
               const std::vector<uint32_t>& rgb, const std::vector<uint8_t>& index_of,
               Progress& progress, Dib& dib) {
  const size_t cpp = static_cast<size_t>(h.chars_per_pixel);
  const size_t length = static_cast<size_t>(h.width) * cpp;
  const bool palette = h.bitsPerPixel() == 8;
  std::string_view s;
  progress.start(h.height);
  for (int y = 0; y < h.height; ++y) {
    if (!text.next(s) || s.size() != length) return IGE_INVALID_FILE_HEADER;
    uint8_t* row = dib.row(y);
    for (int x = 0; x < h.width; ++x) {
      const int32_t i = codes.find(CodeTable::keyOf(s.data() + x * cpp, h.chars_per_pixel));
      if (i < 0) return IGE_INVALID_FILE_HEADER;
      if (palette) {
        row[x] = index_of[static_cast<size_t>(i)];
      } else {
        uint8_t* px = row + 3 * static_cast<size_t>(x);
        px[0] = static_cast<uint8_t>(rgb[i]);
        px[1] = static_cast<uint8_t>(rgb[i] >> 8);
        px[2] = static_cast<uint8_t>(rgb[i] >> 16);
      }
    }
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  return 0;
}

int loadXpm(Bytes file, Progress& progress, Dib& out, ImageAttributes& attributes) {
  XpmText text(file);
  XpmHeader h;
  if (int rc = parseHeader(text, h); rc != 0) return rc;
  // Every colour and pixel string must be there, quotes included, before anything is
  // allocated for them.
  const uint64_t cpp = static_cast<uint64_t>(h.chars_per_pixel);
  const uint64_t least = static_cast<uint64_t>(h.colours) * (cpp + 2) +
                         static_cast<uint64_t>(h.height) * (h.width * cpp + 2);
  if (least > text.remaining()) return IGE_INVALID_FILE_HEADER;

  std::vector<XpmColour> colours;
  CodeTable codes(h.chars_per_pixel);
  if (int rc = readColours(text, h, colours, codes); rc != 0) return rc;
  const bool has_none =
      std::any_of(colours.begin(), colours.end(), [](const XpmColour& c) { return c.none; });
  const uint32_t none_rgb = has_none ? transparentColour(colours) : 0;
  std::vector<uint32_t> rgb(colours.size());
  bool grey = true;
  for (size_t i = 0; i < colours.size(); ++i) {
    rgb[i] = colours[i].none ? none_rgb : colours[i].rgb;
    grey = grey && isGrey(rgb[i]);
  }

  Dib dib;
  if (int rc = allocateForHeader(dib, h.width, h.height, h.bitsPerPixel(), false); rc != 0)
    return rc;
  std::vector<uint8_t> index_of;
  if (h.bitsPerPixel() == 8) {
    // Grey images get the grey ramp, each pixel indexing its own grey level.
    OV_RGBQUAD* palette = dib.palette();
    if (grey) {
      dib.setGrayPalette();
    } else {
      std::fill(palette, palette + 256, OV_RGBQUAD{0, 0, 0, 0});
    }
    index_of.resize(rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i) {
      index_of[i] = static_cast<uint8_t>(grey ? rgb[i] & 0xFF : i);
      if (!grey) palette[i] = quadOf(rgb[i]);
    }
  }
  if (int rc = readPixels(text, h, codes, rgb, index_of, progress, dib); rc != 0) return rc;
  if (has_none) {
    attributes.transparent = true;
    attributes.transparent_colour =
        OV_RGB{static_cast<uint8_t>(none_rgb), static_cast<uint8_t>(none_rgb >> 8),
               static_cast<uint8_t>(none_rgb >> 16)};
  }
  out = std::move(dib);
  return 0;
}

// ---- Writing ---------------------------------------------------------------------------------

// Characters for pixel codes: printable ASCII without the quote, the backslash (no escapes
// needed), the slash (no comment can start inside a string) and the question mark (no
// trigraphs).
constexpr std::string_view kAlphabet =
    " .XoO+@#$%&*=-;:>,<1234567890qwertyuipasdfghjklzxcvbnmMNBVCZASDFGHJKLPIUYTREWQ!~^()_`'][{}|";
static_assert(kAlphabet.size() == 91);

int charsPerPixel(uint32_t colours) {
  int cpp = 1;
  for (uint64_t codes = kAlphabet.size(); codes < colours; codes *= kAlphabet.size()) ++cpp;
  return cpp;
}

void appendCode(std::string& s, uint32_t index, int cpp) {
  for (int i = 0; i < cpp; ++i, index /= kAlphabet.size()) s += kAlphabet[index % kAlphabet.size()];
}

void appendColour(std::string& s, uint32_t rgb, bool none) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (none) {
    s += "None";
    return;
  }
  s += '#';
  for (int shift = 20; shift >= 0; shift -= 4) s += kHex[rgb >> shift & 15];
}

uint32_t rgbOf(const OV_RGBQUAD& q) {
  return uint32_t{q.red} << 16 | q.green << 8 | q.blue;
}
uint32_t rgbOf(const uint8_t* bgr) {
  return uint32_t{bgr[2]} << 16 | bgr[1] << 8 | bgr[0];
}

// The colours a picture uses, as a set of 24-bit values with ranks, in bounded memory
// whatever the image size: one bit per possible colour plus a running count per word.
class ColourSet {
 public:
  // Takes its 3 MB only when a 24-bit image is written.
  void start() {
    bits_.assign(kWords, 0);
    before_.assign(kWords, 0);
  }
  void add(uint32_t rgb) { bits_[rgb >> 6] |= uint64_t{1} << (rgb & 63); }
  // Counts; after this, rank() gives each colour's place in ascending order.
  uint32_t finish() {
    uint32_t n = 0;
    for (size_t i = 0; i < kWords; ++i) {
      before_[i] = n;
      n += static_cast<uint32_t>(__builtin_popcountll(bits_[i]));
    }
    return n;
  }
  uint32_t rank(uint32_t rgb) const {
    const uint64_t below = bits_[rgb >> 6] & ((uint64_t{1} << (rgb & 63)) - 1);
    return before_[rgb >> 6] + static_cast<uint32_t>(__builtin_popcountll(below));
  }
  template <typename F>
  void forEach(F f) const {
    for (size_t i = 0; i < kWords; ++i)
      for (uint64_t w = bits_[i]; w; w &= w - 1)
        f(static_cast<uint32_t>(i << 6 | static_cast<size_t>(__builtin_ctzll(w))));
  }

 private:
  static constexpr size_t kWords = (size_t{1} << 24) / 64;
  std::vector<uint64_t> bits_;
  std::vector<uint32_t> before_;
};

class XpmWriter {
 public:
  XpmWriter(const Dib& image, const ImageAttributes& attributes, Progress& progress, FileSink& out)
      : image_(image), attributes_(attributes), progress_(progress), out_(out) {
    std::fill(std::begin(code_), std::end(code_), -1);
  }

  int write() {
    const bool palette = image_.bitsPerPixel() == 8;
    progress_.start(2 * int64_t{image_.height()});  // collecting, then writing
    if (int rc = palette ? collectIndexes() : collectColours(); rc != 0) return rc;
    cpp_ = charsPerPixel(colours_);
    std::string s =
        "/* XPM */\nstatic char *image[] = {\n/* columns rows colors chars-per-pixel */\n\"" +
        std::to_string(image_.width()) + " " + std::to_string(image_.height()) + " " +
        std::to_string(colours_) + " " + std::to_string(cpp_) + "\",\n";
    if (palette) {
      for (int i = 0; i < 256; ++i)
        if (code_[i] >= 0)
          colourLine(s, static_cast<uint32_t>(code_[i]), rgbOf(image_.palette()[i]));
    } else {
      set_.forEach([&](uint32_t rgb) { colourLine(s, set_.rank(rgb), rgb); });
    }
    s += "/* pixels */\n";
    if (!put(s)) return IGE_FILE_WRITE_ERROR;
    return writeRows(palette);
  }

 private:
  bool put(const std::string& s) { return out_.write(s.data(), s.size()); }

  bool isTransparent(uint32_t rgb) const {
    const OV_RGB& t = attributes_.transparent_colour;
    return attributes_.transparent && rgb == (uint32_t{t.r} << 16 | t.g << 8 | t.b);
  }

  void colourLine(std::string& s, uint32_t code, uint32_t rgb) {
    s += '"';
    appendCode(s, code, cpp_);
    s += " c ";
    appendColour(s, rgb, isTransparent(rgb));
    s += "\",\n";
  }

  int collectIndexes() {
    for (int y = 0; y < image_.height(); ++y) {
      const uint8_t* row = image_.row(y);
      for (int x = 0; x < image_.width(); ++x) code_[row[x]] = 0;
      if (!progress_.advanceTo(y + 1)) return IGE_CANCELLED;
    }
    for (int32_t& c : code_)
      if (c == 0) c = static_cast<int32_t>(colours_++);
    return 0;
  }

  int collectColours() {
    set_.start();
    for (int y = 0; y < image_.height(); ++y) {
      const uint8_t* row = image_.row(y);
      for (int x = 0; x < image_.width(); ++x) set_.add(rgbOf(row + 3 * x));
      if (!progress_.advanceTo(y + 1)) return IGE_CANCELLED;
    }
    colours_ = set_.finish();
    return 0;
  }

  int writeRows(bool palette) {
    const int h = image_.height(), w = image_.width();
    std::string s;
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = image_.row(y);
      s = "\"";
      for (int x = 0; x < w; ++x) {
        const uint32_t code =
            palette ? static_cast<uint32_t>(code_[row[x]]) : set_.rank(rgbOf(row + 3 * x));
        appendCode(s, code, cpp_);
      }
      s += y + 1 < h ? "\",\n" : "\"\n};\n";
      if (!put(s)) return IGE_FILE_WRITE_ERROR;
      if (!progress_.advanceTo(int64_t{h} + y + 1)) return IGE_CANCELLED;
    }
    return out_.failed() ? IGE_FILE_WRITE_ERROR : 0;
  }

  const Dib& image_;
  const ImageAttributes& attributes_;
  Progress& progress_;
  FileSink& out_;
  uint32_t colours_ = 0;
  int cpp_ = 1;
  int32_t code_[256];  // palette index -> colour code, -1 when unused
  ColourSet set_;
};

class XpmCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_XPM; }

  bool detect(Bytes file) const override {
    XpmText text(file.first(std::min<size_t>(file.size(), 64)));
    return text.signature();
  }

  int info(Bytes file, int page, PageInfo& out) const override {
    XpmText text(file);
    XpmHeader h;
    if (int rc = parseHeader(text, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    out = PageInfo{};
    out.format = IG_FORMAT_XPM;
    out.width = h.width;
    out.height = h.height;
    out.bits_per_pixel = h.bitsPerPixel();
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    // Any other page is reported only for a file that is an XPM picture at all.
    if (int page_rc = checkSinglePage(page); page_rc != 0) {
      XpmText text(file);
      XpmHeader h;
      if (int rc = parseHeader(text, h); rc != 0) return rc;
      return page_rc;
    }
    return loadXpm(file, progress, out, attributes);
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions&,
           Progress& progress, FileSink& out) const override {
    if (image.empty() || (image.bitsPerPixel() != 8 && image.bitsPerPixel() != 24))
      return IGE_INVALID_BIT_DEPTH;
    return XpmWriter(image, attributes, progress, out).write();
  }
};

}  // namespace

const Codec& xpmCodec() {
  static const XpmCodec codec;
  return codec;
}

}  // namespace ov
