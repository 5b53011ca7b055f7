// SGI images (the IRIS .rgb/.bw/.sgi files): 1 to 4 channels of 8 or 16 bits, verbatim or
// run-length coded per row, rows bottom-up, one plane per channel. Writes grey-ramp images
// as one channel and everything else as RGB, RLE on request.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "codecs/codec.h"
#include "codecs/single_page.h"
#include "core/byte_order.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

constexpr uint16_t kMagic = 474;
constexpr size_t kHeaderSize = 512;
constexpr int kMaxRun = 127;

struct SgiHeader {
  bool rle = false;
  int bpc = 1;  // bytes per channel value
  int width = 0;
  int height = 0;
  int channels = 1;

  size_t planeRowBytes() const { return static_cast<size_t>(width) * bpc; }
  size_t rowCount() const { return static_cast<size_t>(height) * channels; }
  // One grey channel (with or without alpha) loads as 8 bits, colour as 24.
  int loadedBits() const { return channels >= 3 ? 24 : 8; }
};

bool looksLikeSgi(Bytes file) {
  if (file.size() < 8 || readBe16(file.data()) != kMagic) return false;
  const uint8_t storage = file[2], bpc = file[3];
  const uint16_t dimension = readBe16(file.data() + 4);
  return storage <= 1 && (bpc == 1 || bpc == 2) && dimension >= 1 && dimension <= 3;
}

// The RLE tables: where each row of each plane starts and how many bytes it takes, indexed
// by row + plane * height. Every entry must lie after the tables, inside the file, and be
// long enough to fill a row at all.
bool checkTables(Bytes file, const SgiHeader& h) {
  const size_t rows = h.rowCount();
  const size_t tables_end = kHeaderSize + 8 * rows;
  if (tables_end > file.size()) return false;
  const uint8_t* starts = file.data() + kHeaderSize;
  const uint8_t* lengths = starts + 4 * rows;
  // The longest row a coded length can give: two bytes (or units) per run of 127.
  const size_t unit = static_cast<size_t>(h.bpc);
  for (size_t i = 0; i < rows; ++i) {
    const uint64_t start = readBe32(starts + 4 * i), length = readBe32(lengths + 4 * i);
    if (start < tables_end || start + length > file.size()) return false;
    if (length / (2 * unit) * kMaxRun < static_cast<uint64_t>(h.width)) return false;
  }
  return true;
}

int parseSgiHeader(Bytes file, SgiHeader& h) {
  if (file.size() < kHeaderSize || !looksLikeSgi(file)) return IGE_INVALID_FILE_HEADER;
  const uint8_t* p = file.data();
  const uint16_t dimension = readBe16(p + 4);
  h.rle = p[2] == 1;
  h.bpc = p[3];
  h.width = readBe16(p + 6);
  h.height = dimension == 1 ? 1 : readBe16(p + 8);
  h.channels = dimension == 3 ? readBe16(p + 10) : 1;
  // Colour map values other than 0 mark obsolete dithered or screen images and map files.
  if (readBe32(p + 104) != 0) return IGE_INVALID_FILE_HEADER;
  if (h.channels < 1 || h.channels > 4) return IGE_INVALID_FILE_HEADER;
  if (!dimensionsAllowed(h.width, h.height)) return IGE_INVALID_FILE_HEADER;
  if (h.rle) return checkTables(file, h) ? 0 : IGE_INVALID_FILE_HEADER;
  const uint64_t needed = static_cast<uint64_t>(h.planeRowBytes()) * h.rowCount();
  return file.size() - kHeaderSize >= needed ? 0 : IGE_INVALID_FILE_HEADER;
}

uint8_t toEightBits(unsigned v, int bpc) {
  return bpc == 1 ? static_cast<uint8_t>(v) : static_cast<uint8_t>((v * 255 + 32767) / 65535);
}

// One coded row: a count with the top bit set copies that many values, without it repeats
// the next value; a zero count ends the row. False when the row overruns the image width,
// is cut short, or does not fill the row.
bool decodeRleRow(Bytes coded, int bpc, int width, uint8_t* dst) {
  const size_t unit = static_cast<size_t>(bpc);
  auto valueAt = [&](size_t pos) { return bpc == 1 ? coded[pos] : readBe16(&coded[pos]); };
  size_t pos = 0;
  int x = 0;
  while (pos + unit <= coded.size()) {
    const unsigned header = valueAt(pos);
    pos += unit;
    const int count = static_cast<int>(header & 0x7F);
    if (count == 0) break;
    if (count > width - x) return false;
    const bool literal = (header & 0x80) != 0;
    if (coded.size() - pos < (literal ? count : 1) * unit) return false;
    for (int i = 0; i < count; ++i) {
      dst[x++] = toEightBits(valueAt(pos), bpc);
      if (literal) pos += unit;
    }
    if (!literal) pos += unit;
  }
  return x == width;
}

void plainRow(Bytes file, const SgiHeader& h, size_t index, uint8_t* dst) {
  const uint8_t* src = file.data() + kHeaderSize + index * h.planeRowBytes();
  for (int x = 0; x < h.width; ++x)
    dst[x] = h.bpc == 1 ? src[x] : toEightBits(readBe16(src + 2 * static_cast<size_t>(x)), 2);
}

uint8_t overWhite(unsigned colour, unsigned alpha) {
  return static_cast<uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Channel planes of one row to an engine row: grey levels, or B,G,R; alpha goes over white.
void combine(const SgiHeader& h, const std::array<const uint8_t*, 4>& planes, uint8_t* dst) {
  const int colour = h.channels >= 3 ? 3 : 1;
  const uint8_t* alpha = h.channels == 2 || h.channels == 4 ? planes[colour] : nullptr;
  for (int x = 0; x < h.width; ++x) {
    const unsigned a = alpha ? alpha[x] : 255;
    if (colour == 1) {
      dst[x] = overWhite(planes[0][x], a);
      continue;
    }
    uint8_t* d = dst + 3 * static_cast<size_t>(x);
    for (int c = 0; c < 3; ++c) d[c] = overWhite(planes[2 - c][x], a);
  }
}

int decodePixels(Bytes file, const SgiHeader& h, Progress& progress, Dib& out) {
  const size_t rows = h.rowCount();
  std::vector<uint8_t> buffer(static_cast<size_t>(h.width) * h.channels);
  std::array<const uint8_t*, 4> planes{};
  progress.start(h.height);
  for (int r = 0; r < h.height; ++r) {
    for (int c = 0; c < h.channels; ++c) {
      uint8_t* plane = buffer.data() + static_cast<size_t>(c) * h.width;
      const size_t index = static_cast<size_t>(r) + static_cast<size_t>(c) * h.height;
      if (h.rle) {
        const uint8_t* tables = file.data() + kHeaderSize;
        const Bytes coded =
            file.subspan(readBe32(tables + 4 * index), readBe32(tables + 4 * (rows + index)));
        if (!decodeRleRow(coded, h.bpc, h.width, plane)) return IGE_INVALID_FILE_HEADER;
      } else {
        plainRow(file, h, index, plane);
      }
      planes[c] = plane;
    }
    combine(h, planes, out.row(h.height - 1 - r));
    if (!progress.advanceTo(r + 1)) return IGE_CANCELLED;
  }
  return 0;
}

// ---- Writing ----------------------------------------------------------------------------

std::vector<uint8_t> headerFor(const Dib& image, int channels, bool rle) {
  std::vector<uint8_t> b(kHeaderSize, 0);
  storeBe16(b.data(), kMagic);
  b[2] = rle ? 1 : 0;
  b[3] = 1;  // bytes per value
  storeBe16(b.data() + 4, channels == 1 ? 2 : 3);
  storeBe16(b.data() + 6, static_cast<uint16_t>(image.width()));
  storeBe16(b.data() + 8, static_cast<uint16_t>(image.height()));
  storeBe16(b.data() + 10, static_cast<uint16_t>(channels));
  storeBe32(b.data() + 16, 255);  // largest value
  return b;
}

// Channel `c` (red, green, blue) of row `y` from the top; grey images have one channel.
void channelOf(const Dib& image, int y, int c, uint8_t* dst) {
  const uint8_t* row = image.row(y);
  const int w = image.width();
  if (image.bitsPerPixel() == 24) {
    for (int x = 0; x < w; ++x) dst[x] = row[3 * static_cast<size_t>(x) + 2 - c];
    return;
  }
  const OV_RGBQUAD* palette = image.palette();
  for (int x = 0; x < w; ++x) {
    const OV_RGBQUAD& q = palette[row[x]];
    dst[x] = c == 0 ? q.red : c == 1 ? q.green : q.blue;
  }
}

// Runs of three or more equal values become repeat packets, the rest literal packets.
void encodeRow(const uint8_t* v, int width, std::vector<uint8_t>& out) {
  auto runStarts = [&](int x) { return x + 2 < width && v[x] == v[x + 1] && v[x] == v[x + 2]; };
  int x = 0;
  while (x < width) {
    if (runStarts(x)) {
      int run = 3;
      while (x + run < width && run < kMaxRun && v[x + run] == v[x]) ++run;
      out.push_back(static_cast<uint8_t>(run));
      out.push_back(v[x]);
      x += run;
      continue;
    }
    const int start = x;
    while (x < width && x - start < kMaxRun && !runStarts(x)) ++x;
    out.push_back(static_cast<uint8_t>(0x80 | (x - start)));
    out.insert(out.end(), v + start, v + x);
  }
  out.push_back(0);
}

int writeSgi(const Dib& image, bool rle, Progress& progress, FileSink& out) {
  const int bits = image.empty() ? 0 : image.bitsPerPixel();
  if (bits != 8 && bits != 24) return IGE_INVALID_BIT_DEPTH;
  const int channels = bits == 8 && image.isGrayRamp() ? 1 : 3;
  const int w = image.width(), h = image.height();
  const size_t rows = static_cast<size_t>(h) * channels;
  std::vector<uint8_t> header = headerFor(image, channels, rle);
  const int64_t start = out.tell();
  out.write(header.data(), header.size());
  // The RLE tables are filled in once every row's place is known.
  std::vector<uint8_t> tables(rle ? 8 * rows : 0, 0);
  out.write(tables.data(), tables.size());
  std::vector<uint8_t> values(static_cast<size_t>(w)), coded;
  progress.start(static_cast<int64_t>(rows));
  for (size_t i = 0; i < rows; ++i) {
    const int c = static_cast<int>(i / h), r = static_cast<int>(i % h);
    channelOf(image, h - 1 - r, c, values.data());
    if (rle) {
      coded.clear();
      encodeRow(values.data(), w, coded);
      storeBe32(tables.data() + 4 * i, static_cast<uint32_t>(out.tell() - start));
      storeBe32(tables.data() + 4 * (rows + i), static_cast<uint32_t>(coded.size()));
    }
    const bool ok =
        rle ? out.write(coded.data(), coded.size()) : out.write(values.data(), values.size());
    if (!ok) return IGE_FILE_WRITE_ERROR;
    if (!progress.advanceTo(static_cast<int64_t>(i + 1))) return IGE_CANCELLED;
  }
  if (rle) {
    const int64_t end = out.tell();
    if (!out.seek(start + static_cast<int64_t>(kHeaderSize)) ||
        !out.write(tables.data(), tables.size()) || !out.seek(end))
      return IGE_FILE_WRITE_ERROR;
  }
  return out.failed() ? IGE_FILE_WRITE_ERROR : 0;
}

class SgiCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_SGI; }

  bool detect(Bytes file) const override { return looksLikeSgi(file); }

  int info(Bytes file, int page, PageInfo& out) const override {
    SgiHeader h;
    if (int rc = parseSgiHeader(file, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    out.format = IG_FORMAT_SGI;
    out.compression = h.rle ? IG_COMPRESSION_RLE : IG_COMPRESSION_NONE;
    out.width = h.width;
    out.height = h.height;
    out.bits_per_pixel = h.loadedBits();
    out.x_ppm = out.y_ppm = 0;  // the format holds no resolution
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    (void)attributes;
    SgiHeader h;
    if (int rc = parseSgiHeader(file, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    Dib dib;
    if (int rc = allocateForHeader(dib, h.width, h.height, h.loadedBits()); rc != 0) return rc;
    if (h.loadedBits() == 8) dib.setGrayPalette();
    if (int rc = decodePixels(file, h, progress, dib); rc != 0) return rc;
    out = std::move(dib);
    return 0;
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    (void)attributes;
    return writeSgi(image, options.compression == IG_COMPRESSION_RLE, progress, out);
  }
};

}  // namespace

const Codec& sgiCodec() {
  static const SgiCodec codec;
  return codec;
}

}  // namespace ov
