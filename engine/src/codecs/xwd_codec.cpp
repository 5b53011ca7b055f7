// XWD: X11 window dumps (file version 7). Reads 1-bit bitmaps, 1/4/8-bit pixmaps through
// their colour entries and 8 to 32-bit true or direct colour through the channel masks, in
// either byte order. Writes 8 bits as PseudoColor and 24 bits as 32-bit TrueColor.
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "codecs/codec.h"
#include "codecs/single_page.h"
#include "core/byte_order.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

constexpr size_t kHeaderSize = 100;  // 25 fields of 32 bits
constexpr uint32_t kVersion = 7;
constexpr size_t kColourSize = 12;
constexpr uint32_t kLongestName = 0x10000;

enum : uint32_t { kXyBitmap = 0, kXyPixmap = 1, kZPixmap = 2 };
enum : uint32_t { kLsbFirst = 0, kMsbFirst = 1 };
enum : uint32_t {
  kStaticGray = 0,
  kGrayScale = 1,
  kStaticColor = 2,
  kPseudoColor = 3,
  kTrueColor = 4,
  kDirectColor = 5
};

// Header fields in file order.
enum Field {
  kHeaderSizeField,
  kFileVersion,
  kPixmapFormat,
  kPixmapDepth,
  kPixmapWidth,
  kPixmapHeight,
  kXOffset,
  kByteOrder,
  kBitmapUnit,
  kBitmapBitOrder,
  kBitmapPad,
  kBitsPerPixel,
  kBytesPerLine,
  kVisualClass,
  kRedMask,
  kGreenMask,
  kBlueMask,
  kBitsPerRgb,
  kColormapEntries,
  kNColors,
  kWindowWidth,
  kWindowHeight,
  kWindowX,
  kWindowY,
  kWindowBorderWidth,
  kFieldCount
};

// The header's byte order is the one in which the version field reads 7.
bool headerOrder(Bytes file, bool& big) {
  if (file.size() < 8) return false;
  for (bool b : {true, false}) {
    const uint32_t size = read32(file.data(), b);
    if (read32(file.data() + 4, b) == kVersion && size >= kHeaderSize && size < kLongestName) {
      big = b;
      return true;
    }
  }
  return false;
}

struct XwdHeader {
  bool big = true;  // byte order of the header fields and colour entries
  uint32_t f[kFieldCount] = {};

  int width() const { return static_cast<int>(f[kPixmapWidth]); }
  int height() const { return static_cast<int>(f[kPixmapHeight]); }
  int bitsPerPixel() const {
    return f[kPixmapFormat] == kZPixmap ? static_cast<int>(f[kBitsPerPixel]) : 1;
  }
  bool trueColour() const {
    return f[kVisualClass] == kTrueColor || f[kVisualClass] == kDirectColor;
  }
  int loadedBits() const { return trueColour() ? 24 : bitsPerPixel(); }
  size_t coloursOffset() const { return f[kHeaderSizeField]; }
  size_t dataOffset() const { return coloursOffset() + kColourSize * f[kNColors]; }
  bool msbBytes() const { return f[kByteOrder] == kMsbFirst; }
};

bool masksFit(const XwdHeader& h) {
  const int bpp = h.bitsPerPixel();
  for (int i = kRedMask; i <= kBlueMask; ++i) {
    const uint32_t mask = h.f[i];
    if (mask == 0 || (bpp < 32 && (mask >> bpp) != 0)) return false;
  }
  return true;
}

// Which layouts this reader knows: bitmaps and single-plane pixmaps at 1 bit, indexed
// pixmaps at 1, 4 or 8 bits, true and direct colour at 8 to 32 bits through masks.
bool layoutKnown(const XwdHeader& h) {
  const uint32_t format = h.f[kPixmapFormat], depth = h.f[kPixmapDepth];
  if (format > kZPixmap || h.f[kVisualClass] > kDirectColor) return false;
  if (h.f[kByteOrder] > kMsbFirst || h.f[kBitmapBitOrder] > kMsbFirst) return false;
  if (format != kZPixmap && depth != 1) return false;
  const int bpp = h.bitsPerPixel();
  if (depth < 1 || depth > static_cast<uint32_t>(bpp)) return false;
  if (bpp == 1) {
    const uint32_t unit = h.f[kBitmapUnit];
    if (unit != 8 && unit != 16 && unit != 32) return false;
  }
  if (h.trueColour()) return (bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32) && masksFit(h);
  return bpp == 1 || bpp == 4 || bpp == 8;
}

int parseXwdHeader(Bytes file, XwdHeader& h) {
  if (!headerOrder(file, h.big) || file.size() < kHeaderSize) return IGE_INVALID_FILE_HEADER;
  for (int i = 0; i < kFieldCount; ++i) h.f[i] = read32(file.data() + 4 * i, h.big);
  if (!layoutKnown(h) || !dimensionsAllowed(h.f[kPixmapWidth], h.f[kPixmapHeight]))
    return IGE_INVALID_FILE_HEADER;
  if (h.f[kXOffset] > 0xFFFF) return IGE_INVALID_FILE_HEADER;
  const uint64_t size = file.size();
  if (h.f[kHeaderSizeField] > size) return IGE_INVALID_FILE_HEADER;
  if (uint64_t{h.f[kNColors]} * kColourSize > size - h.coloursOffset())
    return IGE_INVALID_FILE_HEADER;
  // Bitmaps are read a whole unit at a time, so every line holds whole units.
  const uint64_t pixels = uint64_t{h.f[kXOffset]} + h.f[kPixmapWidth];
  const uint64_t unit = h.bitsPerPixel() == 1 ? h.f[kBitmapUnit] : 1;
  const uint64_t line_bits = (pixels + unit - 1) / unit * unit * h.bitsPerPixel();
  const uint64_t line = h.f[kBytesPerLine];
  if (line * 8 < line_bits) return IGE_INVALID_FILE_HEADER;
  return line * h.f[kPixmapHeight] <= size - h.dataOffset() ? 0 : IGE_INVALID_FILE_HEADER;
}

// ---- Pixels -----------------------------------------------------------------------------

// Reads pixel values from one scan line in the file's layout.
class LineReader {
 public:
  explicit LineReader(const XwdHeader& h)
      : bpp_(h.bitsPerPixel()),
        msb_bytes_(h.msbBytes()),
        msb_bits_(h.f[kBitmapBitOrder] == kMsbFirst),
        unit_(h.f[kBitmapUnit]),
        offset_(h.f[kXOffset]) {}

  uint32_t at(const uint8_t* line, int x) const {
    const size_t i = static_cast<size_t>(x) + offset_;
    switch (bpp_) {
      case 1:
        return bitAt(line, i);
      case 4: {
        // The byte order decides which half of a byte holds the leftmost pixel.
        const uint8_t b = line[i / 2];
        const bool high = ((i & 1) == 0) == msb_bytes_;
        return high ? b >> 4 : b & 0x0F;
      }
      case 8:
        return line[i];
      case 16:
        return read16(line + 2 * i, msb_bytes_);
      case 24: {
        const uint8_t* p = line + 3 * i;
        return msb_bytes_ ? (p[0] << 16) | (p[1] << 8) | p[2] : (p[2] << 16) | (p[1] << 8) | p[0];
      }
      default:
        return read32(line + 4 * i, msb_bytes_);
    }
  }

 private:
  // Bitmaps are made of units of 8, 16 or 32 bits: the bit order says which end of a unit
  // holds the leftmost pixel, the byte order where each byte of the unit is stored.
  uint32_t bitAt(const uint8_t* line, size_t i) const {
    const size_t unit_bytes = unit_ / 8;
    const size_t in_unit = i % unit_;
    const size_t bit = msb_bits_ ? unit_ - 1 - in_unit : in_unit;  // 0 = least significant
    const size_t byte = msb_bytes_ ? unit_bytes - 1 - bit / 8 : bit / 8;
    return (line[(i / unit_) * unit_bytes + byte] >> (bit % 8)) & 1;
  }

  int bpp_;
  bool msb_bytes_;
  bool msb_bits_;
  size_t unit_;
  size_t offset_;
};

// Scales one masked channel to 8 bits, v * 255 / max rounded.
class ChannelScale {
 public:
  explicit ChannelScale(uint32_t mask)
      : mask_(mask), shift_(std::countr_zero(mask)), max_(mask >> shift_) {}
  uint8_t operator()(uint32_t pixel) const {
    const uint64_t v = (pixel & mask_) >> shift_;
    return static_cast<uint8_t>((v * 255 + max_ / 2) / max_);
  }

 private:
  uint32_t mask_;
  int shift_;
  uint64_t max_;
};

// True and direct colour pixels to B,G,R through the channel masks (direct colour's
// colour entries are not applied: writers store identity ramps there).
class MaskedRows {
 public:
  explicit MaskedRows(const XwdHeader& h)
      : red_(h.f[kRedMask]), green_(h.f[kGreenMask]), blue_(h.f[kBlueMask]) {}

  void convert(const LineReader& reader, const uint8_t* line, int width, uint8_t* dst) const {
    for (int x = 0; x < width; ++x, dst += 3) {
      const uint32_t v = reader.at(line, x);
      dst[0] = blue_(v), dst[1] = green_(v), dst[2] = red_(v);
    }
  }

 private:
  ChannelScale red_, green_, blue_;
};

uint8_t sixteenToEight(uint16_t v) {
  return static_cast<uint8_t>((v * 255u + 32767) / 65535);
}

// Pixel values index the colour entries by their pixel field; values no entry names are
// black. Without entries the values are grey levels.
void setPalette(Bytes file, const XwdHeader& h, Dib& out) {
  OV_RGBQUAD* palette = out.palette();
  const uint32_t size = static_cast<uint32_t>(out.paletteSize());
  std::memset(palette, 0, sizeof(OV_RGBQUAD) * size);
  const uint32_t colours = h.f[kNColors];
  if (colours == 0) {
    const uint32_t levels = std::min(size, 1u << std::min<uint32_t>(h.f[kPixmapDepth], 8));
    for (uint32_t i = 0; i < levels; ++i) {
      const auto v = static_cast<uint8_t>((i * 255 + (levels - 1) / 2) / (levels - 1));
      palette[i] = OV_RGBQUAD{v, v, v, 0};
    }
    return;
  }
  for (uint32_t i = 0; i < colours; ++i) {
    const uint8_t* e = file.data() + h.coloursOffset() + kColourSize * i;
    const uint32_t pixel = read32(e, h.big);
    if (pixel >= size) continue;
    palette[pixel] =
        OV_RGBQUAD{sixteenToEight(read16(e + 8, h.big)), sixteenToEight(read16(e + 6, h.big)),
                   sixteenToEight(read16(e + 4, h.big)), 0};
  }
}

void indexedRow(const LineReader& reader, const uint8_t* line, int width, int bits, uint8_t* dst) {
  if (bits == 8) {
    for (int x = 0; x < width; ++x) dst[x] = static_cast<uint8_t>(reader.at(line, x));
    return;
  }
  const int per_byte = 8 / bits;
  std::memset(dst, 0, (static_cast<size_t>(width) + per_byte - 1) / per_byte);
  for (int x = 0; x < width; ++x) {
    const int shift = 8 - bits * (x % per_byte + 1);
    dst[x / per_byte] |= static_cast<uint8_t>(reader.at(line, x) << shift);
  }
}

int decodePixels(Bytes file, const XwdHeader& h, Progress& progress, Dib& out) {
  const LineReader reader(h);
  std::optional<MaskedRows> masked;
  if (h.trueColour()) masked.emplace(h);
  const uint8_t* data = file.data() + h.dataOffset();
  const int width = h.width();
  progress.start(h.height());
  for (int y = 0; y < h.height(); ++y) {
    const uint8_t* line = data + static_cast<size_t>(y) * h.f[kBytesPerLine];
    if (masked) {
      masked->convert(reader, line, width, out.row(y));
    } else {
      indexedRow(reader, line, width, h.loadedBits(), out.row(y));
    }
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  return 0;
}

// ---- Writing ----------------------------------------------------------------------------

// 8 bits as PseudoColor with 256 colour entries, 24 bits as TrueColor in 32-bit pixels
// (0, R, G, B), both most significant byte first; rows top to bottom, no window name.
std::vector<uint8_t> headerFor(const Dib& image) {
  const bool palette = image.bitsPerPixel() == 8;
  const auto w = static_cast<uint32_t>(image.width()), h = static_cast<uint32_t>(image.height());
  uint32_t f[kFieldCount] = {};
  f[kHeaderSizeField] = kHeaderSize + 1;
  f[kFileVersion] = kVersion;
  f[kPixmapFormat] = kZPixmap;
  f[kPixmapDepth] = palette ? 8 : 24;
  f[kPixmapWidth] = f[kWindowWidth] = w;
  f[kPixmapHeight] = f[kWindowHeight] = h;
  f[kByteOrder] = f[kBitmapBitOrder] = kMsbFirst;
  f[kBitmapUnit] = f[kBitmapPad] = f[kBitsPerPixel] = palette ? 8 : 32;
  f[kBytesPerLine] = palette ? w : 4 * w;
  f[kVisualClass] = palette ? kPseudoColor : kTrueColor;
  if (!palette) f[kRedMask] = 0xFF0000, f[kGreenMask] = 0xFF00, f[kBlueMask] = 0xFF;
  f[kBitsPerRgb] = 8;
  f[kColormapEntries] = 256;
  f[kNColors] = palette ? 256 : 0;
  std::vector<uint8_t> b;
  for (uint32_t v : f) appendBe32(b, v);
  b.push_back(0);  // the empty window name
  for (uint32_t i = 0; palette && i < 256; ++i) {
    const OV_RGBQUAD& q = image.palette()[i];
    appendBe32(b, i);
    for (uint8_t c : {q.red, q.green, q.blue}) b.push_back(c), b.push_back(c);  // c * 257
    b.push_back(7);  // red, green and blue are set
    b.push_back(0);
  }
  return b;
}

int writeXwd(const Dib& image, Progress& progress, FileSink& out) {
  const int bits = image.empty() ? 0 : image.bitsPerPixel();
  if (bits != 8 && bits != 24) return IGE_INVALID_BIT_DEPTH;
  const std::vector<uint8_t> header = headerFor(image);
  out.write(header.data(), header.size());
  const int w = image.width(), h = image.height();
  std::vector<uint8_t> line(static_cast<size_t>(w) * (bits == 8 ? 1 : 4), 0);
  progress.start(h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = image.row(y);
    if (bits == 8) {
      std::memcpy(line.data(), row, line.size());
    } else {
      for (size_t x = 0; x < static_cast<size_t>(w); ++x) {
        line[4 * x + 1] = row[3 * x + 2];
        line[4 * x + 2] = row[3 * x + 1];
        line[4 * x + 3] = row[3 * x];
      }
    }
    if (!out.write(line.data(), line.size())) return IGE_FILE_WRITE_ERROR;
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  return out.failed() ? IGE_FILE_WRITE_ERROR : 0;
}

class XwdCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_XWD; }

  bool detect(Bytes file) const override {
    bool big = true;
    return headerOrder(file, big);
  }

  int info(Bytes file, int page, PageInfo& out) const override {
    XwdHeader h;
    if (int rc = parseXwdHeader(file, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    out.format = IG_FORMAT_XWD;
    out.compression = IG_COMPRESSION_NONE;
    out.width = h.width();
    out.height = h.height();
    out.bits_per_pixel = h.loadedBits();
    out.x_ppm = out.y_ppm = 0;  // the format holds no resolution
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    (void)attributes;
    XwdHeader h;
    if (int rc = parseXwdHeader(file, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    Dib dib;
    if (int rc = allocateForHeader(dib, h.width(), h.height(), h.loadedBits()); rc != 0) return rc;
    if (!h.trueColour()) setPalette(file, h, dib);
    if (int rc = decodePixels(file, h, progress, dib); rc != 0) return rc;
    out = std::move(dib);
    return 0;
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    (void)attributes, (void)options;
    return writeXwd(image, progress, out);
  }
};

}  // namespace

const Codec& xwdCodec() {
  static const XwdCodec codec;
  return codec;
}

}  // namespace ov
