// GEM IMG: GEM and Atari ST bit images, load only. 1 plane is bilevel (0 white, 1 black);
// 2 to 8 planes take the XIMG palette, or the standard 16 colours for 4 planes and a grey
// ramp otherwise; 24 planes are R,G,B bytes. The format has no signature, so detection
// asks for a header whose every field is plausible.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "codecs/codec.h"
#include "codecs/single_page.h"
#include "core/byte_order.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

constexpr size_t kMinHeaderWords = 8;
constexpr size_t kMaxHeaderWords = 2048;  // XIMG with 256 colours needs 779
constexpr size_t kXimgWords = 11;         // the base header, "XIMG" and the colour model
constexpr int kMaxRepeat = 255;
// The most one coded byte can stand for: 255 repeats of an 8-byte pattern cost 10 bytes.
constexpr uint64_t kMaxExpansion = 204;

struct GemHeader {
  int planes = 0;
  int pattern = 0;  // bytes of a pattern run
  int width = 0;
  int height = 0;
  int micron_w = 0;
  int micron_h = 0;
  size_t data_offset = 0;
  const uint8_t* ximg_palette = nullptr;  // 2^planes R,G,B word triples in 0..1000, or null

  bool chunky() const { return planes == 24; }
  // Bytes of one plane of a scan line (of the single R,G,B line for 24 planes).
  size_t planeBytes() const {
    return chunky() ? 3 * static_cast<size_t>(width) : (static_cast<size_t>(width) + 7) / 8;
  }
  int planeLines() const { return chunky() ? 1 : planes; }
  int loadedBits() const { return planes == 1 ? 1 : planes <= 4 ? 4 : planes <= 8 ? 8 : 24; }
};

bool plausiblePlanes(int planes) {
  return (planes >= 1 && planes <= 8) || planes == 24;
}

// Reads the header; false when a field is implausible or the header is cut.
bool readHeader(Bytes file, GemHeader& h) {
  if (file.size() < 2 * kMinHeaderWords) return false;
  const uint8_t* p = file.data();
  const int version = readBe16(p);
  const size_t words = readBe16(p + 2);
  h.planes = readBe16(p + 4);
  h.pattern = readBe16(p + 6);
  h.micron_w = readBe16(p + 8);
  h.micron_h = readBe16(p + 10);
  h.width = readBe16(p + 12);
  h.height = readBe16(p + 14);
  if (version < 1 || version > 2 || words < kMinHeaderWords || words > kMaxHeaderWords ||
      2 * words > file.size() || !plausiblePlanes(h.planes) || h.pattern < 1 || h.pattern > 8 ||
      !dimensionsAllowed(h.width, h.height))
    return false;
  h.data_offset = 2 * words;
  h.ximg_palette = nullptr;
  if (h.planes <= 8 && words >= kXimgWords + 3 * (size_t{1} << h.planes) &&
      std::memcmp(p + 16, "XIMG", 4) == 0 && readBe16(p + 20) == 0)
    h.ximg_palette = p + 2 * kXimgWords;
  return true;
}

// The least data that could fill the picture: every group of up to 255 lines needs one
// coded line, and no byte expands beyond kMaxExpansion.
bool dataCanFill(Bytes file, const GemHeader& h) {
  const uint64_t groups = (static_cast<uint64_t>(h.height) + kMaxRepeat - 1) / kMaxRepeat;
  const uint64_t per_plane = (h.planeBytes() + kMaxExpansion - 1) / kMaxExpansion;
  return file.size() - h.data_offset >= groups * static_cast<uint64_t>(h.planeLines()) * per_plane;
}

// The coded scan lines: pattern runs, bit strings, solid runs and line repeats.
class LineReader {
 public:
  LineReader(Bytes file, const GemHeader& h)
      : p_(file.data() + h.data_offset),
        end_(file.data() + file.size()),
        pattern_(static_cast<size_t>(h.pattern)),
        plane_bytes_(h.planeBytes()),
        plane_lines_(h.planeLines()) {}

  // Decodes every plane of one scan line into `line`; `repeat` is how many times the line
  // appears. False for cut or corrupt data, or a record that runs past the line's end.
  bool read(uint8_t* line, int& repeat) {
    repeat = 1;
    for (int plane = 0; plane < plane_lines_; ++plane) {
      if (!readPlane(line + static_cast<size_t>(plane) * plane_bytes_, repeat)) return false;
    }
    return true;
  }

 private:
  size_t left() const { return static_cast<size_t>(end_ - p_); }

  bool readPlane(uint8_t* dst, int& repeat) {
    size_t col = 0;
    while (col < plane_bytes_) {
      if (left() < 1) return false;
      const uint8_t code = *p_++;
      const size_t room = plane_bytes_ - col;
      if ((code == 0x00 || code == 0x80) && left() < 1) return false;
      if (code == 0x00) {
        const size_t n = *p_++;
        if (n == 0) {  // 00 00 FF count: the line that follows appears `count` times
          if (left() < 2 || p_[0] != 0xFF) return false;
          repeat = p_[1];
          p_ += 2;
          continue;
        }
        if (left() < pattern_ || n * pattern_ > room) return false;
        for (size_t i = 0; i < n; ++i, col += pattern_) std::memcpy(dst + col, p_, pattern_);
        p_ += pattern_;
      } else if (code == 0x80) {
        const size_t n = *p_++;
        if (left() < n || n > room) return false;
        std::memcpy(dst + col, p_, n);
        p_ += n, col += n;
      } else {
        const size_t n = code & 0x7F;
        if (n > room) return false;
        std::memset(dst + col, (code & 0x80) ? 0xFF : 0x00, n);
        col += n;
      }
    }
    return true;
  }

  const uint8_t* p_;
  const uint8_t* end_;
  size_t pattern_;
  size_t plane_bytes_;
  int plane_lines_;
};

void convertLine(const GemHeader& h, const uint8_t* line, uint8_t* dst) {
  const int w = h.width;
  if (h.planes == 1) {
    std::memcpy(dst, line, h.planeBytes());
    return;
  }
  if (h.chunky()) {
    for (int x = 0; x < w; ++x, line += 3, dst += 3)
      dst[0] = line[2], dst[1] = line[1], dst[2] = line[0];
    return;
  }
  // Plane p holds bit p of the palette index.
  const size_t bpp = h.planeBytes();
  for (int x = 0; x < w; ++x) {
    const int shift = 7 - (x & 7);
    int index = 0;
    for (int p = 0; p < h.planes; ++p) index |= ((line[p * bpp + (x >> 3)] >> shift) & 1) << p;
    if (h.loadedBits() == 8) {
      dst[x] = static_cast<uint8_t>(index);
    } else {
      uint8_t& d = dst[x >> 1];
      d = (x & 1) ? static_cast<uint8_t>(d | index) : static_cast<uint8_t>(index << 4);
    }
  }
}

// The 16 colours of a 4-plane picture without a palette: planes 0, 1 and 2 switch red,
// green and blue on, plane 3 halves the intensity; white and black are 0 and 15.
constexpr uint8_t kStandardColours[16][3] = {
    {255, 255, 255}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0}, {0, 0, 255}, {255, 0, 255},
    {0, 255, 255},   {170, 170, 170}, {85, 85, 85},  {170, 0, 0},   {0, 170, 0}, {170, 170, 0},
    {0, 0, 170},     {170, 0, 170},   {0, 170, 170}, {0, 0, 0}};

void setPalette(const GemHeader& h, Dib& dib) {
  if (h.chunky()) return;
  OV_RGBQUAD* palette = dib.palette();
  std::fill(palette, palette + dib.paletteSize(), OV_RGBQUAD{0, 0, 0, 0});
  const int n = 1 << h.planes;
  for (int i = 0; i < n; ++i) {
    uint8_t rgb[3];
    if (h.ximg_palette) {
      for (int c = 0; c < 3; ++c) {
        const int v = std::min<int>(readBe16(h.ximg_palette + 6 * i + 2 * c), 1000);
        rgb[c] = static_cast<uint8_t>((v * 255 + 500) / 1000);
      }
    } else if (h.planes == 1) {
      std::fill(rgb, rgb + 3, i == 0 ? 255 : 0);
    } else if (h.planes == 4) {
      std::memcpy(rgb, kStandardColours[i], 3);
    } else {
      std::fill(rgb, rgb + 3, static_cast<uint8_t>(i * 255 / (n - 1)));
    }
    palette[i] = OV_RGBQUAD{rgb[2], rgb[1], rgb[0], 0};
  }
}

int micronsToPpm(int microns) {
  return microns > 0 ? static_cast<int>(std::lround(1e6 / microns)) : 0;
}

int parse(Bytes file, GemHeader& h) {
  if (!readHeader(file, h) || !dataCanFill(file, h)) return IGE_INVALID_FILE_HEADER;
  return 0;
}

class GemCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_IMG; }

  bool detect(Bytes file) const override {
    GemHeader h;
    return readHeader(file, h);
  }

  int info(Bytes file, int page, PageInfo& out) const override {
    GemHeader h;
    if (int rc = parse(file, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    out.format = IG_FORMAT_IMG;
    out.compression = IG_COMPRESSION_RLE;
    out.width = h.width;
    out.height = h.height;
    out.bits_per_pixel = h.loadedBits();
    out.x_ppm = micronsToPpm(h.micron_w);
    out.y_ppm = micronsToPpm(h.micron_h);
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    (void)attributes;
    GemHeader h;
    if (int rc = parse(file, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    Dib dib;
    if (int rc = allocateForHeader(dib, h.width, h.height, h.loadedBits()); rc != 0) return rc;
    setPalette(h, dib);
    dib.setResolution(micronsToPpm(h.micron_w), micronsToPpm(h.micron_h));
    LineReader reader(file, h);
    std::vector<uint8_t> line(h.planeBytes() * static_cast<size_t>(h.planeLines()));
    progress.start(h.height);
    for (int y = 0; y < h.height;) {
      int repeat = 1;
      if (!reader.read(line.data(), repeat)) return IGE_INVALID_FILE_HEADER;
      if (repeat == 0) continue;  // a line drawn no times
      convertLine(h, line.data(), dib.row(y));
      const int last = std::min(h.height, y + repeat);
      for (int k = y + 1; k < last; ++k) std::memcpy(dib.row(k), dib.row(y), dib.stride());
      y = last;
      if (!progress.advanceTo(y)) return IGE_CANCELLED;
    }
    out = std::move(dib);
    return 0;
  }
};

}  // namespace

const Codec& gemCodec() {
  static const GemCodec codec;
  return codec;
}

}  // namespace ov
