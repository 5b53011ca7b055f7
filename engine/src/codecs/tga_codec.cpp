// TGA (Truevision Targa): colour-mapped, true colour and grey images, plain or run-length
// coded, at every origin. Reads 8-bit mapped, 15/16/24/32-bit true colour and 8/16-bit grey;
// writes 8 bits (mapped, or grey for a grey ramp) and 24 bits, RLE on request.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codecs/codec.h"
#include "codecs/single_page.h"
#include "codecs/tga_header.h"
#include "codecs/tga_write.h"
#include "core/byte_order.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

uint8_t overWhite(unsigned colour, unsigned alpha) {
  return static_cast<uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

uint8_t fiveBits(unsigned v) {
  return static_cast<uint8_t>(((v & 31) * 255 + 15) / 31);
}

// Stored pixels in file order, plain or run-length coded. Packets may run on from one row
// into the next, so the reader keeps the state of the current packet between calls.
class PixelReader {
 public:
  PixelReader(Bytes data, int pixel_bytes, bool rle)
      : data_(data), pixel_bytes_(static_cast<size_t>(pixel_bytes)), rle_(rle) {}

  // Fills `dst` with the next `pixels` stored pixels; false when the data ends first.
  bool read(uint8_t* dst, size_t pixels) {
    if (!rle_) return take(dst, pixels * pixel_bytes_);
    while (pixels > 0) {
      if (left_ == 0 && !startPacket()) return false;
      const size_t n = std::min(left_, pixels);
      if (run_) {
        for (size_t i = 0; i < n; ++i) std::memcpy(dst + i * pixel_bytes_, value_, pixel_bytes_);
      } else if (!take(dst, n * pixel_bytes_)) {
        return false;
      }
      dst += n * pixel_bytes_;
      pixels -= n;
      left_ -= n;
    }
    return true;
  }

 private:
  bool take(uint8_t* dst, size_t bytes) {
    if (data_.size() - pos_ < bytes) return false;
    std::memcpy(dst, data_.data() + pos_, bytes);
    pos_ += bytes;
    return true;
  }

  bool startPacket() {
    if (pos_ >= data_.size()) return false;
    const uint8_t header = data_[pos_++];
    left_ = (header & 0x7Fu) + 1;
    run_ = (header & 0x80) != 0;
    return !run_ || take(value_, pixel_bytes_);
  }

  Bytes data_;
  size_t pixel_bytes_;
  bool rle_;
  size_t pos_ = 0;
  size_t left_ = 0;  // pixels left in the current packet
  bool run_ = false;
  uint8_t value_[4] = {};
};

// The alpha a stored pixel carries, or -1 when the layout has none.
int alphaOf(const TgaHeader& h, const uint8_t* s) {
  if (h.kind() == TgaKind::kGrey) return h.depth == 16 ? s[1] : -1;
  if (h.kind() != TgaKind::kTrueColour) return -1;
  if (h.depth == 32) return s[3];
  if (h.depth == 16) return (s[1] & 0x80) ? 255 : 0;
  return -1;
}

bool layoutHasAlpha(const TgaHeader& h) {
  return h.kind() != TgaKind::kMapped && (h.depth == 16 || h.depth == 32);
}

// Alpha counts only when the descriptor gives the pixels alpha bits and some pixel uses
// them: many writers leave the alpha at zero everywhere.
bool alphaInUse(Bytes file, const TgaHeader& h) {
  if (!layoutHasAlpha(h) || h.alphaBits() == 0) return false;
  PixelReader reader(file.subspan(h.dataOffset()), h.pixelBytes(), h.rle());
  const size_t pb = static_cast<size_t>(h.pixelBytes());
  std::vector<uint8_t> row(static_cast<size_t>(h.width) * pb);
  for (int r = 0; r < h.height; ++r) {
    if (!reader.read(row.data(), static_cast<size_t>(h.width))) return false;
    for (size_t i = 0; i < row.size(); i += pb)
      if (alphaOf(h, &row[i]) > 0) return true;
  }
  return false;
}

// One stored row to an engine row: 8-bit indexes or grey levels, or B,G,R.
void convertRow(const TgaHeader& h, bool alpha, const uint8_t* src, uint8_t* dst) {
  const size_t pb = static_cast<size_t>(h.pixelBytes());
  for (int x = 0; x < h.width; ++x) {
    const uint8_t* s = src + pb * static_cast<size_t>(h.rightToLeft() ? h.width - 1 - x : x);
    const int a = alpha ? alphaOf(h, s) : 255;
    if (h.loadedBits() == 8) {
      dst[x] = h.depth == 16 ? overWhite(s[0], static_cast<unsigned>(a)) : s[0];
      continue;
    }
    uint8_t* d = dst + 3 * static_cast<size_t>(x);
    if (h.depth <= 16) {
      const unsigned v = readLe16(s);
      d[0] = fiveBits(v), d[1] = fiveBits(v >> 5), d[2] = fiveBits(v >> 10);
    } else {
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
    }
    if (a != 255) {
      for (int c = 0; c < 3; ++c) d[c] = overWhite(d[c], static_cast<unsigned>(a));
    }
  }
}

OV_RGBQUAD mapEntry(const uint8_t* p, int bits, bool alpha) {
  if (bits <= 16) {
    const unsigned v = readLe16(p);
    return OV_RGBQUAD{fiveBits(v), fiveBits(v >> 5), fiveBits(v >> 10), 0};
  }
  if (bits == 32 && alpha)
    return OV_RGBQUAD{overWhite(p[0], p[3]), overWhite(p[1], p[3]), overWhite(p[2], p[3]), 0};
  return OV_RGBQUAD{p[0], p[1], p[2], 0};
}

// Pixel values index the map from its first entry's value; values the map does not cover
// are black.
void readColourMap(Bytes file, const TgaHeader& h, Dib& out) {
  OV_RGBQUAD* palette = out.palette();
  std::memset(palette, 0, sizeof(OV_RGBQUAD) * 256);
  const size_t entry = static_cast<size_t>(h.mapEntryBytes());
  const uint8_t* map = file.data() + h.mapOffset();
  bool alpha = false;
  if (h.map_entry_bits == 32 && h.alphaBits() > 0) {
    for (int i = 0; i < h.map_length && !alpha; ++i) alpha = map[i * entry + 3] != 0;
  }
  for (int i = 0; i < h.map_length && h.map_first + i < 256; ++i)
    palette[h.map_first + i] = mapEntry(map + i * entry, h.map_entry_bits, alpha);
}

int decodePixels(Bytes file, const TgaHeader& h, Progress& progress, Dib& out) {
  const bool alpha = alphaInUse(file, h);
  PixelReader reader(file.subspan(h.dataOffset()), h.pixelBytes(), h.rle());
  std::vector<uint8_t> stored(static_cast<size_t>(h.width) * static_cast<size_t>(h.pixelBytes()));
  progress.start(h.height);
  for (int r = 0; r < h.height; ++r) {
    if (!reader.read(stored.data(), static_cast<size_t>(h.width))) return IGE_INVALID_FILE_HEADER;
    convertRow(h, alpha, stored.data(), out.row(h.topDown() ? r : h.height - 1 - r));
    if (!progress.advanceTo(r + 1)) return IGE_CANCELLED;
  }
  return 0;
}

class TgaCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_TGA; }

  bool detect(Bytes file) const override {
    TgaHeader h;
    return readTgaHeader(file, h);
  }

  int info(Bytes file, int page, PageInfo& out) const override {
    TgaHeader h;
    if (int rc = parseTgaHeader(file, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    out.format = IG_FORMAT_TGA;
    out.compression = h.rle() ? IG_COMPRESSION_RLE : IG_COMPRESSION_NONE;
    out.width = h.width;
    out.height = h.height;
    out.bits_per_pixel = h.loadedBits();
    out.x_ppm = out.y_ppm = 0;  // the format holds an aspect ratio at most
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    (void)attributes;
    TgaHeader h;
    if (int rc = parseTgaHeader(file, h); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    Dib dib;
    if (int rc = allocateForHeader(dib, h.width, h.height, h.loadedBits()); rc != 0) return rc;
    if (h.kind() == TgaKind::kMapped) {
      readColourMap(file, h, dib);
    } else if (h.kind() == TgaKind::kGrey) {
      dib.setGrayPalette();
    }
    if (int rc = decodePixels(file, h, progress, dib); rc != 0) return rc;
    out = std::move(dib);
    return 0;
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    (void)attributes;
    return writeTga(image, options.compression == IG_COMPRESSION_RLE, progress, out);
  }
};

}  // namespace

const Codec& tgaCodec() {
  static const TgaCodec codec;
  return codec;
}

}  // namespace ov
