#include "codecs/pcx_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "codecs/single_page.h"
#include "core/byte_order.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kPaletteMarker = 0x0C;
constexpr size_t kPaletteBytes = 768;
constexpr size_t kMaxRun = 63;
// Two bytes make at most 63: no stream of n bytes decodes to more than 32 n.
constexpr uint64_t kMaxExpansion = 32;

bool knownVersion(int v) {
  return v == 0 || v == 2 || v == 3 || v == 4 || v == 5;
}

// Bits per pixel per plane and planes this reader decodes.
bool knownLayout(int bits, int planes) {
  switch (bits) {
    case 1:
      return planes >= 1 && planes <= 4;
    case 2:
    case 4:
      return planes == 1;
    case 8:
      return planes == 1 || planes == 3 || planes == 4;
    default:
      return false;
  }
}

// A window side as a 16-bit difference, right whether the writer meant the corners signed
// or unsigned.
int side(const uint8_t* min, const uint8_t* max) {
  return static_cast<uint16_t>(readLe16(max) - readLe16(min)) + 1;
}

size_t packedBytes(int width, int bits) {
  return (static_cast<size_t>(width) * bits + 7) / 8;
}

int dpiToPpm(int dpi) {
  return static_cast<int>(std::lround(dpi * 10000.0 / 254.0));
}

int ppmToDpi(int32_t ppm) {
  if (ppm <= 0) return 0;
  return static_cast<int>(std::min<long>(std::lround(ppm * 254.0 / 10000.0), 0xFFFF));
}

struct PcxHeader {
  int version = 0;
  bool rle = true;
  int bits = 0;  // per pixel in each plane
  int planes = 0;
  int width = 0;
  int height = 0;
  size_t bytes_per_line = 0;  // of one plane
  int x_dpi = 0;
  int y_dpi = 0;
  const uint8_t* palette16 = nullptr;  // 16 R,G,B triples

  size_t lineBytes() const { return bytes_per_line * static_cast<size_t>(planes); }
  int loadedBits() const {
    if (bits == 8) return planes == 1 ? 8 : 24;
    return bits == 1 && planes == 1 ? 1 : 4;
  }
  int colours() const { return 1 << (bits * planes); }  // palette images only
};

int parseHeader(Bytes page, PcxHeader& h) {
  if (page.size() < kHeaderSize || !looksLikePcx(page)) return IGE_INVALID_FILE_HEADER;
  const uint8_t* p = page.data();
  h.version = p[1];
  h.rle = p[2] == 1;
  h.bits = p[3];
  h.width = side(p + 4, p + 8);
  h.height = side(p + 6, p + 10);
  h.x_dpi = readLe16(p + 12);
  h.y_dpi = readLe16(p + 14);
  h.palette16 = p + 16;
  h.planes = p[65];
  h.bytes_per_line = readLe16(p + 66);
  if (!knownLayout(h.bits, h.planes) || !dimensionsAllowed(h.width, h.height) ||
      h.bytes_per_line < packedBytes(h.width, h.bits))
    return IGE_INVALID_FILE_HEADER;
  // A small file cannot hold a huge picture: refuse before allocating it.
  const uint64_t stored = page.size() - kHeaderSize;
  const uint64_t needed = static_cast<uint64_t>(h.lineBytes()) * static_cast<uint64_t>(h.height);
  if (needed > stored * (h.rle ? kMaxExpansion : 1)) return IGE_INVALID_FILE_HEADER;
  return 0;
}

// Scan-line bytes from the coded stream. Runs may go on from one line into the next.
class LineReader {
 public:
  LineReader(Bytes page, bool rle)
      : p_(page.data() + kHeaderSize), end_(page.data() + page.size()), rle_(rle) {}

  // False when the data ends before `n` bytes.
  bool read(uint8_t* dst, size_t n) {
    if (!rle_) {
      if (static_cast<size_t>(end_ - p_) < n) return false;
      std::memcpy(dst, p_, n);
      p_ += n;
      return true;
    }
    while (n > 0) {
      if (run_ > 0) {
        const size_t k = std::min(run_, n);
        std::memset(dst, value_, k);
        dst += k, n -= k, run_ -= k;
        continue;
      }
      if (p_ == end_) return false;
      const uint8_t b = *p_++;
      if ((b & 0xC0) != 0xC0) {
        *dst++ = b;
        --n;
        continue;
      }
      if (p_ == end_) return false;
      run_ = b & 0x3F;
      value_ = *p_++;
    }
    return true;
  }

  // Bytes from the start of the page to the end of what was read.
  size_t offset(Bytes page) const { return static_cast<size_t>(p_ - page.data()); }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
  bool rle_;
  size_t run_ = 0;
  uint8_t value_ = 0;
};

uint8_t overWhite(uint8_t colour, uint8_t alpha) {
  return static_cast<uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

// One decoded scan line (all planes) into a row of the engine's depth.
void convertLine(const PcxHeader& h, const uint8_t* line, bool alpha, uint8_t* dst) {
  const size_t bpl = h.bytes_per_line;
  const int w = h.width;
  if (h.planes == 1 && h.bits != 2) {  // 1, 4 and 8 bits are the engine's layout already
    std::memcpy(dst, line, packedBytes(w, h.bits));
    return;
  }
  if (h.bits == 2) {
    auto at = [line](int x) { return (line[x >> 2] >> (6 - 2 * (x & 3))) & 3; };
    for (int x = 0; x < w; x += 2)
      dst[x >> 1] = static_cast<uint8_t>((at(x) << 4) | (x + 1 < w ? at(x + 1) : 0));
    return;
  }
  if (h.bits == 1) {  // 2 to 4 planes of 1 bit: plane p holds bit p of the index
    for (int x = 0; x < w; ++x) {
      const int shift = 7 - (x & 7);
      int index = 0;
      for (int p = 0; p < h.planes; ++p) index |= ((line[p * bpl + (x >> 3)] >> shift) & 1) << p;
      uint8_t& d = dst[x >> 1];
      d = (x & 1) ? static_cast<uint8_t>(d | index) : static_cast<uint8_t>(index << 4);
    }
    return;
  }
  const uint8_t* r = line;
  const uint8_t* g = line + bpl;
  const uint8_t* b = line + 2 * bpl;
  const uint8_t* a = line + 3 * bpl;
  for (int x = 0; x < w; ++x, dst += 3) {
    dst[0] = b[x], dst[1] = g[x], dst[2] = r[x];
    if (alpha && a[x] != 255) {
      for (int c = 0; c < 3; ++c) dst[c] = overWhite(dst[c], a[x]);
    }
  }
}

// The fourth plane is alpha only when some pixel uses it: many writers leave it at zero.
int scanAlpha(Bytes page, const PcxHeader& h, bool& any) {
  LineReader reader(page, h.rle);
  std::vector<uint8_t> line(h.lineBytes());
  const uint8_t* a = line.data() + 3 * h.bytes_per_line;
  any = false;
  for (int y = 0; y < h.height && !any; ++y) {
    if (!reader.read(line.data(), line.size())) return IGE_INVALID_FILE_HEADER;
    any = std::any_of(a, a + h.width, [](uint8_t v) { return v != 0; });
  }
  return 0;
}

void setEntry(OV_RGBQUAD& q, const uint8_t* rgb) {
  q = OV_RGBQUAD{rgb[2], rgb[1], rgb[0], 0};
}

// The colours of the standard EGA palette, for files whose header palette says nothing.
constexpr uint8_t kEgaPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
constexpr uint8_t kWhite[3] = {0xFF, 0xFF, 0xFF};

// Version 3 files hold no palette, and many writers leave the header palette blank: both
// get the standard colours (black and white for two).
void setHeaderPalette(const PcxHeader& h, Dib& dib) {
  const int n = h.colours();
  const uint8_t* p = h.palette16;
  bool blank = h.version == 3;
  if (!blank) {
    blank = true;
    for (int i = 1; i < n && blank; ++i) blank = std::memcmp(p, p + 3 * i, 3) == 0;
  }
  OV_RGBQUAD* palette = dib.palette();
  for (int i = 0; i < dib.paletteSize(); ++i) {
    if (!blank) {
      setEntry(palette[i], p + 3 * i);
    } else {
      setEntry(palette[i], n == 2 && i == 1 ? kWhite : kEgaPalette[i]);
    }
  }
}

// The 256 colours follow a marker byte right after the pixels, or end the page. A marker
// after the pixels without its 768 bytes is a cut file; no marker at all is a grey image.
int setTrailingPalette(Bytes page, size_t data_end, Dib& dib) {
  const size_t size = page.size();
  const uint8_t* at = nullptr;
  const bool marked = data_end < size && page[data_end] == kPaletteMarker;
  if (marked && size - data_end - 1 >= kPaletteBytes) {
    at = page.data() + data_end + 1;
  } else if (size >= data_end + kPaletteBytes + 1 &&
             page[size - kPaletteBytes - 1] == kPaletteMarker) {
    at = page.data() + size - kPaletteBytes;
  } else if (marked) {
    return IGE_INVALID_FILE_HEADER;
  }
  if (!at) {
    dib.setGrayPalette();
    return 0;
  }
  for (int i = 0; i < 256; ++i) setEntry(dib.palette()[i], at + 3 * i);
  return 0;
}

// ---- Writing ----------------------------------------------------------------------------

struct WriteLayout {
  int bits = 0;  // per plane
  int planes = 0;
  size_t bytes_per_line = 0;
};

WriteLayout writeLayout(const Dib& image) {
  const int w = image.width();
  WriteLayout l;
  switch (image.bitsPerPixel()) {
    case 1:
      l = {1, 1, packedBytes(w, 1)};
      break;
    case 4:
      l = {1, 4, packedBytes(w, 1)};
      break;
    case 8:
      l = {8, 1, static_cast<size_t>(w)};
      break;
    default:
      l = {8, 3, static_cast<size_t>(w)};
      break;
  }
  // Lines are padded to an even length where the 16-bit field can say so.
  if ((l.bytes_per_line & 1) && l.bytes_per_line < 0xFFFF) ++l.bytes_per_line;
  return l;
}

bool sameColour(const OV_RGBQUAD& q, uint8_t v) {
  return q.red == v && q.green == v && q.blue == v;
}

// Readers that ignore the header palette of a 1-bit picture take 0 as black: a white-black
// palette is written as black-white with the bits flipped.
bool whiteThenBlack(const Dib& image) {
  return sameColour(image.palette()[0], 0xFF) && sameColour(image.palette()[1], 0);
}

void putHeader(const Dib& image, const WriteLayout& l, bool flip, uint8_t* h) {
  std::memset(h, 0, kHeaderSize);
  h[0] = kManufacturer;
  h[1] = 5;
  h[2] = 1;
  h[3] = static_cast<uint8_t>(l.bits);
  storeLe16(h + 8, static_cast<uint16_t>(image.width() - 1));
  storeLe16(h + 10, static_cast<uint16_t>(image.height() - 1));
  storeLe16(h + 12, static_cast<uint16_t>(ppmToDpi(image.header()->biXPelsPerMeter)));
  storeLe16(h + 14, static_cast<uint16_t>(ppmToDpi(image.header()->biYPelsPerMeter)));
  const int bits = image.bitsPerPixel();
  if (bits == 1 || bits == 4) {
    const int n = image.paletteSize();
    for (int i = 0; i < n; ++i) {
      const OV_RGBQUAD& q = image.palette()[flip ? n - 1 - i : i];
      h[16 + 3 * i] = q.red, h[17 + 3 * i] = q.green, h[18 + 3 * i] = q.blue;
    }
  }
  h[65] = static_cast<uint8_t>(l.planes);
  storeLe16(h + 66, static_cast<uint16_t>(l.bytes_per_line));
  storeLe16(h + 68, bits == 8 && image.isGrayRamp() ? 2 : 1);
}

// One row of the image as the planes of a scan line (`line` holds zeros past the pixels).
void fillLine(const Dib& image, int y, const WriteLayout& l, bool flip, uint8_t* line) {
  const uint8_t* src = image.row(y);
  const int w = image.width();
  const size_t bpl = l.bytes_per_line;
  switch (image.bitsPerPixel()) {
    case 1: {
      const size_t n = packedBytes(w, 1);
      for (size_t i = 0; i < n; ++i) line[i] = flip ? static_cast<uint8_t>(~src[i]) : src[i];
      if (w & 7) line[n - 1] &= static_cast<uint8_t>(0xFF << (8 - (w & 7)));
      break;
    }
    case 4:
      std::memset(line, 0, 4 * bpl);
      for (int x = 0; x < w; ++x) {
        const int index = (x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4;
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        for (int p = 0; p < 4; ++p) {
          if (index & (1 << p)) line[p * bpl + (x >> 3)] |= bit;
        }
      }
      break;
    case 8:
      std::memcpy(line, src, static_cast<size_t>(w));
      break;
    default:
      for (int x = 0; x < w; ++x) {
        line[x] = src[3 * x + 2];
        line[bpl + x] = src[3 * x + 1];
        line[2 * bpl + x] = src[3 * x];
      }
      break;
  }
}

// Codes one plane of a scan line. Runs stop at the plane's end, as most readers expect.
void encodePlane(const uint8_t* src, size_t n, std::vector<uint8_t>& out) {
  for (size_t i = 0; i < n;) {
    const uint8_t v = src[i];
    size_t run = 1;
    while (i + run < n && run < kMaxRun && src[i + run] == v) ++run;
    if (run > 1 || (v & 0xC0) == 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
    out.push_back(v);
    i += run;
  }
}

}  // namespace

bool looksLikePcx(Bytes page) {
  if (page.size() < 4) return false;
  const uint8_t* p = page.data();
  if (p[0] != kManufacturer || !knownVersion(p[1]) || p[2] > 1) return false;
  return p[3] == 1 || p[3] == 2 || p[3] == 4 || p[3] == 8;
}

int pcxInfo(Bytes page, PageInfo& out) {
  PcxHeader h;
  if (int rc = parseHeader(page, h); rc != 0) return rc;
  out.compression = IG_COMPRESSION_RLE;
  out.width = h.width;
  out.height = h.height;
  out.bits_per_pixel = h.loadedBits();
  out.x_ppm = dpiToPpm(h.x_dpi);
  out.y_ppm = dpiToPpm(h.y_dpi);
  return 0;
}

int loadPcx(Bytes page, Progress& progress, Dib& out) {
  PcxHeader h;
  if (int rc = parseHeader(page, h); rc != 0) return rc;
  bool alpha = false;
  if (h.planes == 4 && h.bits == 8) {
    if (int rc = scanAlpha(page, h, alpha); rc != 0) return rc;
  }
  Dib dib;
  if (int rc = allocateForHeader(dib, h.width, h.height, h.loadedBits()); rc != 0) return rc;
  LineReader reader(page, h.rle);
  std::vector<uint8_t> line(h.lineBytes());
  progress.start(h.height);
  for (int y = 0; y < h.height; ++y) {
    if (!reader.read(line.data(), line.size())) return IGE_INVALID_FILE_HEADER;
    convertLine(h, line.data(), alpha, dib.row(y));
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  if (h.bits == 8 && h.planes == 1) {
    if (int rc = setTrailingPalette(page, reader.offset(page), dib); rc != 0) return rc;
  } else if (h.loadedBits() <= 8) {
    setHeaderPalette(h, dib);
  }
  dib.setResolution(dpiToPpm(h.x_dpi), dpiToPpm(h.y_dpi));
  out = std::move(dib);
  return 0;
}

int writePcx(const Dib& image, Progress& progress, FileSink& out) {
  const WriteLayout l = writeLayout(image);
  const bool flip = image.bitsPerPixel() == 1 && whiteThenBlack(image);
  uint8_t header[kHeaderSize];
  putHeader(image, l, flip, header);
  if (!out.write(header, kHeaderSize)) return IGE_FILE_WRITE_ERROR;
  std::vector<uint8_t> line(l.bytes_per_line * static_cast<size_t>(l.planes), 0);
  std::vector<uint8_t> coded;
  const int h = image.height();
  progress.start(h);
  for (int y = 0; y < h; ++y) {
    fillLine(image, y, l, flip, line.data());
    coded.clear();
    for (int p = 0; p < l.planes; ++p)
      encodePlane(line.data() + p * l.bytes_per_line, l.bytes_per_line, coded);
    if (!out.write(coded.data(), coded.size())) return IGE_FILE_WRITE_ERROR;
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  if (image.bitsPerPixel() == 8) {
    uint8_t palette[1 + kPaletteBytes];
    palette[0] = kPaletteMarker;
    for (int i = 0; i < 256; ++i) {
      const OV_RGBQUAD& q = image.palette()[i];
      palette[1 + 3 * i] = q.red, palette[2 + 3 * i] = q.green, palette[3 + 3 * i] = q.blue;
    }
    if (!out.write(palette, sizeof palette)) return IGE_FILE_WRITE_ERROR;
  }
  return out.failed() ? IGE_FILE_WRITE_ERROR : 0;
}

}  // namespace ov
