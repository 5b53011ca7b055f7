// Sun raster files: 1, 8, 24 and 32 bits, with or without a colour map, plain or byte
// run-length coded. Writes 8 bits (with a 256-entry map) and 24 bits, RLE on request.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codecs/codec.h"
#include "codecs/single_page.h"
#include "core/byte_order.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

constexpr uint32_t kMagic = 0x59A66A95;
constexpr size_t kHeaderSize = 32;
constexpr uint8_t kEscape = 0x80;

// File types: 0 old, 1 standard, 2 byte-encoded, 3 RGB order instead of BGR.
constexpr uint32_t kTypeStandard = 1, kTypeByteEncoded = 2, kTypeRgb = 3;
// Colour map types: none, three planes of red, green and blue bytes, raw (meaning unknown).
constexpr uint32_t kMapNone = 0, kMapRgb = 1, kMapRaw = 2;

struct RasHeader {
  int width = 0;
  int height = 0;
  int depth = 0;
  uint32_t type = 0;
  uint32_t map_type = 0;
  uint32_t map_length = 0;

  bool rle() const { return type == kTypeByteEncoded; }
  // Rows are padded to 16 bits.
  size_t stride() const { return (static_cast<size_t>(width) * depth + 15) / 16 * 2; }
  size_t dataOffset() const { return kHeaderSize + map_length; }
  int loadedBits() const { return depth <= 8 ? depth : 24; }
  int mapEntries() const { return map_type == kMapRgb ? static_cast<int>(map_length / 3) : 0; }
};

bool looksLikeRas(Bytes file) {
  return file.size() >= kHeaderSize && readBe32(file.data()) == kMagic;
}

// Bytes the byte encoding can at most expand `coded` bytes to: every three bytes a run of 256.
uint64_t mostDecoded(uint64_t coded) {
  return coded / 3 * 256 + coded % 3;
}

int parseRasHeader(Bytes file, RasHeader& h) {
  if (!looksLikeRas(file)) return IGE_INVALID_FILE_HEADER;
  const uint8_t* p = file.data();
  const uint32_t width = readBe32(p + 4), height = readBe32(p + 8), depth = readBe32(p + 12);
  h.type = readBe32(p + 20);
  h.map_type = readBe32(p + 24);
  h.map_length = readBe32(p + 28);
  if (!dimensionsAllowed(width, height)) return IGE_INVALID_FILE_HEADER;
  if (depth != 1 && depth != 8 && depth != 24 && depth != 32) return IGE_INVALID_FILE_HEADER;
  if (h.type > kTypeRgb || h.map_type > kMapRaw) return IGE_INVALID_FILE_HEADER;
  if (h.map_type == kMapNone && h.map_length != 0) return IGE_INVALID_FILE_HEADER;
  h.width = static_cast<int>(width);
  h.height = static_cast<int>(height);
  h.depth = static_cast<int>(depth);
  if (h.map_length > file.size() - kHeaderSize) return IGE_INVALID_FILE_HEADER;
  const uint64_t stored = file.size() - h.dataOffset();
  const uint64_t needed = static_cast<uint64_t>(h.stride()) * static_cast<uint64_t>(h.height);
  const uint64_t most = h.rle() ? mostDecoded(stored) : stored;
  return most >= needed ? 0 : IGE_INVALID_FILE_HEADER;
}

// The byte encoding: 0x80 0 is one 0x80 byte, 0x80 n v is n + 1 bytes v, any other byte
// stands for itself. Runs may carry on from one row into the next.
class RunReader {
 public:
  explicit RunReader(Bytes data) : data_(data) {}

  bool read(uint8_t* dst, size_t n) {
    while (n > 0) {
      if (left_ == 0 && !startRun()) return false;
      const size_t k = std::min(left_, n);
      std::memset(dst, value_, k);
      dst += k, n -= k, left_ -= k;
    }
    return true;
  }

 private:
  bool startRun() {
    if (pos_ >= data_.size()) return false;
    value_ = data_[pos_++];
    left_ = 1;
    if (value_ != kEscape) return true;
    if (pos_ >= data_.size()) return false;
    const uint8_t count = data_[pos_++];
    if (count == 0) return true;
    if (pos_ >= data_.size()) return false;
    value_ = data_[pos_++];
    left_ = size_t{count} + 1;
    return true;
  }

  Bytes data_;
  size_t pos_ = 0;
  size_t left_ = 0;
  uint8_t value_ = 0;
};

// Stored rows one after the other, plain (their size checked with the header) or coded.
class RowSource {
 public:
  RowSource(Bytes data, const RasHeader& h)
      : data_(data), runs_(data), rle_(h.rle()), row_(h.stride()) {}

  // The next stored row, or null when the coded data ends first.
  const uint8_t* next() {
    if (rle_) return runs_.read(row_.data(), row_.size()) ? row_.data() : nullptr;
    const uint8_t* row = data_.data() + offset_;
    offset_ += row_.size();
    return row;
  }

 private:
  Bytes data_;
  RunReader runs_;
  bool rle_;
  std::vector<uint8_t> row_;
  size_t offset_ = 0;
};

// The pad byte of 32-bit pixels holds alpha when a writer filled it in; zero everywhere
// means it is only padding.
bool padHoldsAlpha(Bytes data, const RasHeader& h) {
  if (h.depth != 32) return false;
  RowSource rows(data, h);
  for (int y = 0; y < h.height; ++y) {
    const uint8_t* row = rows.next();
    if (!row) return false;
    for (int x = 0; x < h.width; ++x)
      if (row[4 * static_cast<size_t>(x)] != 0) return true;
  }
  return false;
}

uint8_t overWhite(unsigned colour, unsigned alpha) {
  return static_cast<uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

void convertRow(const RasHeader& h, bool alpha, const uint8_t* src, uint8_t* dst) {
  if (h.depth <= 8) {
    std::memcpy(dst, src, (static_cast<size_t>(h.width) * h.depth + 7) / 8);
    return;
  }
  const size_t pb = static_cast<size_t>(h.depth / 8);
  const bool rgb = h.type == kTypeRgb;
  for (int x = 0; x < h.width; ++x, dst += 3) {
    const uint8_t* s = src + pb * static_cast<size_t>(x) + (pb == 4 ? 1 : 0);
    dst[0] = s[rgb ? 2 : 0], dst[1] = s[1], dst[2] = s[rgb ? 0 : 2];
    if (alpha) {
      for (int c = 0; c < 3; ++c) dst[c] = overWhite(dst[c], s[-1]);
    }
  }
}

// Map entries beyond the file's are black; without a map 8-bit images are grey and 1-bit
// images have 1 for black.
void setPalette(Bytes file, const RasHeader& h, Dib& out) {
  const int size = out.paletteSize();
  OV_RGBQUAD* palette = out.palette();
  const int entries = h.mapEntries();
  if (entries == 0) {
    if (h.depth == 8) {
      out.setGrayPalette();
    } else {
      palette[0] = OV_RGBQUAD{255, 255, 255, 0};
      palette[1] = OV_RGBQUAD{0, 0, 0, 0};
    }
    return;
  }
  std::memset(palette, 0, sizeof(OV_RGBQUAD) * static_cast<size_t>(size));
  const uint8_t* map = file.data() + kHeaderSize;
  for (int i = 0; i < std::min(entries, size); ++i)
    palette[i] = OV_RGBQUAD{map[2 * entries + i], map[entries + i], map[i], 0};
}

int decodePixels(Bytes file, const RasHeader& h, Progress& progress, Dib& out) {
  const Bytes data = file.subspan(h.dataOffset());
  const bool alpha = padHoldsAlpha(data, h);
  RowSource rows(data, h);
  progress.start(h.height);
  for (int y = 0; y < h.height; ++y) {
    const uint8_t* row = rows.next();
    if (!row) return IGE_INVALID_FILE_HEADER;
    convertRow(h, alpha, row, out.row(y));
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  return 0;
}

// ---- Writing ----------------------------------------------------------------------------

// Runs of three or more bytes, and every 0x80 byte, take the escape; two equal bytes are
// cheaper as they are.
void encodeRuns(const uint8_t* src, size_t n, std::vector<uint8_t>& out) {
  for (size_t i = 0; i < n;) {
    const uint8_t v = src[i];
    size_t run = 1;
    while (i + run < n && run < 256 && src[i + run] == v) ++run;
    if (run >= 3 || v == kEscape) {
      out.push_back(kEscape);
      out.push_back(static_cast<uint8_t>(run - 1));
      if (run > 1) out.push_back(v);
    } else {
      out.insert(out.end(), run, v);
    }
    i += run;
  }
}

// One stored row: palette indexes, or B,G,R pixels, padded to 16 bits.
void storedRow(const Dib& image, int y, std::vector<uint8_t>& row) {
  const size_t bytes = static_cast<size_t>(image.width()) * (image.bitsPerPixel() / 8);
  std::memcpy(row.data(), image.row(y), bytes);
  std::fill(row.begin() + static_cast<std::ptrdiff_t>(bytes), row.end(), 0);
}

int writeRas(const Dib& image, bool rle, Progress& progress, FileSink& out) {
  const int bits = image.empty() ? 0 : image.bitsPerPixel();
  if (bits != 8 && bits != 24) return IGE_INVALID_BIT_DEPTH;
  RasHeader h;
  h.width = image.width(), h.height = image.height(), h.depth = bits;
  const uint32_t plain_length = static_cast<uint32_t>(h.stride() * h.height);
  const int64_t start = out.tell();
  for (uint32_t v :
       {kMagic, static_cast<uint32_t>(h.width), static_cast<uint32_t>(h.height),
        static_cast<uint32_t>(bits), plain_length, rle ? kTypeByteEncoded : kTypeStandard,
        bits == 8 ? kMapRgb : kMapNone, bits == 8 ? 768u : 0u})
    out.put32be(v);
  if (bits == 8) {
    uint8_t map[768];
    for (int i = 0; i < 256; ++i) {
      const OV_RGBQUAD& q = image.palette()[i];
      map[i] = q.red, map[256 + i] = q.green, map[512 + i] = q.blue;
    }
    out.write(map, sizeof map);
  }
  std::vector<uint8_t> row(h.stride()), coded;
  uint64_t coded_length = 0;
  progress.start(h.height);
  for (int y = 0; y < h.height; ++y) {
    storedRow(image, y, row);
    if (rle) {
      coded.clear();
      encodeRuns(row.data(), row.size(), coded);
      coded_length += coded.size();
    }
    const bool ok = rle ? out.write(coded.data(), coded.size()) : out.write(row.data(), row.size());
    if (!ok) return IGE_FILE_WRITE_ERROR;
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  if (rle) {
    const int64_t end = out.tell();
    if (!out.seek(start + 16) || !out.put32be(static_cast<uint32_t>(coded_length)) ||
        !out.seek(end))
      return IGE_FILE_WRITE_ERROR;
  }
  return out.failed() ? IGE_FILE_WRITE_ERROR : 0;
}

class RasCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_RAS; }

  bool detect(Bytes file) const override { return looksLikeRas(file); }

  int info(Bytes file, int page, PageInfo& out) const override {
    RasHeader h;
    if (int rc = parseRasHeader(file, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    out.format = IG_FORMAT_RAS;
    out.compression = h.rle() ? IG_COMPRESSION_RLE : IG_COMPRESSION_NONE;
    out.width = h.width;
    out.height = h.height;
    out.bits_per_pixel = h.loadedBits();
    out.x_ppm = out.y_ppm = 0;  // the format holds no resolution
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    (void)attributes;
    RasHeader h;
    if (int rc = parseRasHeader(file, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    Dib dib;
    if (int rc = allocateForHeader(dib, h.width, h.height, h.loadedBits()); rc != 0) return rc;
    if (h.depth <= 8) setPalette(file, h, dib);
    if (int rc = decodePixels(file, h, progress, dib); rc != 0) return rc;
    out = std::move(dib);
    return 0;
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    (void)attributes;
    return writeRas(image, options.compression == IG_COMPRESSION_RLE, progress, out);
  }
};

}  // namespace

const Codec& rasCodec() {
  static const RasCodec codec;
  return codec;
}

}  // namespace ov
