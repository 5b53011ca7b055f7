// PSD: Photoshop documents. Reads the merged image of bitmap, grey, indexed, RGB, CMYK,
// duotone and multichannel files at 1, 8 and 16 bits, raw or PackBits; layers are skipped.
// Writes 8-bit (grey or indexed) and 24-bit (RGB) images, raw or PackBits, with their
// resolution and an empty layer section.
#include <cstring>
#include <vector>

#include "codecs/codec.h"
#include "codecs/psd_reader.h"
#include "codecs/single_page.h"
#include "core/byte_order.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

// Version 1 documents hold at most this many rows and columns.
constexpr int kMaxPsdSide = 30000;

// PackBits: runs of three or more equal bytes repeat, everything else goes out literally.
void packBits(const uint8_t* src, size_t n, std::vector<uint8_t>& out) {
  size_t i = 0;
  while (i < n) {
    size_t run = 1;
    while (i + run < n && run < 128 && src[i + run] == src[i]) ++run;
    if (run >= 3) {
      out.push_back(static_cast<uint8_t>(257 - run));
      out.push_back(src[i]);
      i += run;
      continue;
    }
    const size_t start = i;
    while (i < n && i - start < 128 && !(i + 2 < n && src[i] == src[i + 1] && src[i] == src[i + 2]))
      ++i;
    out.push_back(static_cast<uint8_t>(i - start - 1));
    out.insert(out.end(), src + start, src + i);
  }
}

class PsdWriter {
 public:
  PsdWriter(const Dib& image, bool rle, Progress& progress, FileSink& out)
      : image_(image),
        rle_(rle),
        progress_(progress),
        out_(out),
        channels_(image.bitsPerPixel() == 24 ? 3 : 1),
        grey_(image.bitsPerPixel() == 8 && image.isGrayRamp()) {}

  int write() {
    writeHeader();
    writeColourData();
    writeResources();
    out_.put32be(0);  // no layers
    out_.put16be(rle_ ? 1 : 0);
    if (out_.failed()) return IGE_FILE_WRITE_ERROR;
    progress_.start(int64_t{channels_} * image_.height());
    const int rc = rle_ ? writePacked() : writeRaw();
    if (rc != 0) return rc;
    return out_.failed() ? IGE_FILE_WRITE_ERROR : 0;
  }

 private:
  void writeHeader() {
    const int mode = channels_ == 3 ? kPsdRgb : grey_ ? kPsdGrey : kPsdIndexed;
    out_.write("8BPS", 4);
    out_.put16be(1);
    const uint8_t reserved[6] = {};
    out_.write(reserved, 6);
    out_.put16be(static_cast<uint16_t>(channels_));
    out_.put32be(static_cast<uint32_t>(image_.height()));
    out_.put32be(static_cast<uint32_t>(image_.width()));
    out_.put16be(8);
    out_.put16be(static_cast<uint16_t>(mode));
  }

  // Indexed images: 256 reds, 256 greens, 256 blues.
  void writeColourData() {
    if (channels_ == 3 || grey_) {
      out_.put32be(0);
      return;
    }
    uint8_t table[768];
    for (int i = 0; i < 256; ++i) {
      const OV_RGBQUAD& q = image_.palette()[i];
      table[i] = q.red, table[256 + i] = q.green, table[512 + i] = q.blue;
    }
    out_.put32be(sizeof table);
    out_.write(table, sizeof table);
  }

  // ResolutionInfo: horizontal and vertical dpi, both shown in inches.
  void writeResources() {
    const OV_BITMAPINFOHEADER* h = image_.header();
    if (h->biXPelsPerMeter <= 0 || h->biYPelsPerMeter <= 0) {
      out_.put32be(0);
      return;
    }
    out_.put32be(28);
    out_.write("8BIM", 4);
    out_.put16be(kPsdResolutionInfo);
    out_.put16be(0);  // empty name, padded to even
    out_.put32be(16);
    for (int32_t ppm : {h->biXPelsPerMeter, h->biYPelsPerMeter}) {
      out_.put32be(psdPpmToFixed(ppm));
      out_.put16be(1);  // pixels per inch
      out_.put16be(1);  // size shown in inches
    }
  }

  // Row y of channel c (red, green, blue for 24 bits).
  const uint8_t* channelRow(int c, int y) {
    const uint8_t* row = image_.row(y);
    if (channels_ == 1) return row;
    line_.resize(static_cast<size_t>(image_.width()));
    for (size_t x = 0; x < line_.size(); ++x) line_[x] = row[3 * x + 2 - c];
    return line_.data();
  }

  int writeRaw() {
    const size_t w = static_cast<size_t>(image_.width());
    const int h = image_.height();
    for (int c = 0; c < channels_; ++c)
      for (int y = 0; y < h; ++y) {
        if (!out_.write(channelRow(c, y), w)) return IGE_FILE_WRITE_ERROR;
        if (!progress_.advanceTo(int64_t{c} * h + y + 1)) return IGE_CANCELLED;
      }
    return 0;
  }

  // The table of row lengths comes first but is known only at the end: it is filled in
  // afterwards.
  int writePacked() {
    const size_t w = static_cast<size_t>(image_.width());
    const int h = image_.height();
    const int64_t table = out_.tell();
    std::vector<uint8_t> counts(2 * static_cast<size_t>(channels_) * h, 0);
    if (!out_.write(counts.data(), counts.size())) return IGE_FILE_WRITE_ERROR;
    std::vector<uint8_t> packed;
    for (int c = 0; c < channels_; ++c)
      for (int y = 0; y < h; ++y) {
        packed.clear();
        packBits(channelRow(c, y), w, packed);
        const size_t i = static_cast<size_t>(c) * h + y;
        storeBe16(counts.data() + 2 * i, static_cast<uint16_t>(packed.size()));
        if (!out_.write(packed.data(), packed.size())) return IGE_FILE_WRITE_ERROR;
        if (!progress_.advanceTo(int64_t{c} * h + y + 1)) return IGE_CANCELLED;
      }
    const int64_t end = out_.tell();
    const bool ok = out_.seek(table) && out_.write(counts.data(), counts.size()) && out_.seek(end);
    return ok ? 0 : IGE_FILE_WRITE_ERROR;
  }

  const Dib& image_;
  bool rle_;
  Progress& progress_;
  FileSink& out_;
  int channels_;
  bool grey_;
  std::vector<uint8_t> line_;
};

class PsdCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_PSD; }
  bool detect(Bytes file) const override { return looksLikePsd(file); }

  int info(Bytes file, int page, PageInfo& out) const override {
    PsdLayout l;
    if (int rc = parsePsd(file, l); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    out.format = IG_FORMAT_PSD;
    out.compression = l.rle ? IG_COMPRESSION_RLE : IG_COMPRESSION_NONE;
    out.width = l.width;
    out.height = l.height;
    out.bits_per_pixel = l.loadedBits();
    out.x_ppm = l.x_ppm;
    out.y_ppm = l.y_ppm;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    (void)attributes;
    PsdLayout l;
    if (int rc = parsePsd(file, l); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    return decodePsd(file, l, progress, out);
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes&, const SaveOptions& options, Progress& progress,
           FileSink& out) const override {
    if (image.empty() || (image.bitsPerPixel() != 8 && image.bitsPerPixel() != 24))
      return IGE_INVALID_BIT_DEPTH;
    if (image.width() > kMaxPsdSide || image.height() > kMaxPsdSide) return IGE_INVALID_ARGUMENT;
    return PsdWriter(image, options.compression == IG_COMPRESSION_RLE, progress, out).write();
  }
};

}  // namespace

const Codec& psdCodec() {
  static const PsdCodec codec;
  return codec;
}

}  // namespace ov
