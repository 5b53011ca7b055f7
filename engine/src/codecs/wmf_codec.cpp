// WMF: Windows metafiles. A metafile that only places a bitmap is read here, its first
// bitmap being the image; one that draws is rendered by ImageMagick. Written as a
// placeable metafile holding one stretched bitmap at 8 or 24 bits.
#include <algorithm>
#include <cmath>

#include "codecs/codec.h"
#include "codecs/magick_decoder.h"
#include "codecs/packed_dib.h"
#include "codecs/single_page.h"
#include "codecs/wmf_metafile.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

// Used when the placeable header or the image gives no resolution.
constexpr int kDefaultDpi = 96;
// The raster operation that copies the source straight to the destination (SRCCOPY).
constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr int kMaxCoordinate = 32767;  // coordinates are signed 16-bit

// ImageMagick renders at the metafile's own units per inch, so one logical unit becomes one pixel.
MagickOptions renderOptions(const WmfLayout& l) {
  MagickOptions options;
  options.density_dpi = l.inch > 0 ? l.inch : kDefaultDpi;
  return options;
}

// Units per inch of the written file: the image's own horizontal resolution if it has one.
uint16_t unitsPerInch(const Dib& image) {
  const int ppm = image.header()->biXPelsPerMeter;
  if (ppm <= 0) return kDefaultDpi;
  const long dpi = std::lround(ppm * 254.0 / 10000.0);
  return static_cast<uint16_t>(std::clamp(dpi, 1L, 65535L));
}

// Ten words then their XOR as checksum, 22 bytes in all; the bounding box runs from (0, 0) to
// (width, height), so with the image's units per inch the printed size follows its resolution.
void putPlaceableHeader(const Dib& image, FileSink& out) {
  const uint16_t words[10] = {static_cast<uint16_t>(kWmfPlaceableKey & 0xFFFF),
                              static_cast<uint16_t>(kWmfPlaceableKey >> 16),
                              0,  // handle, unused in files
                              0,
                              0,
                              static_cast<uint16_t>(image.width()),
                              static_cast<uint16_t>(image.height()),
                              unitsPerInch(image),
                              0,  // reserved, two words
                              0};
  uint16_t checksum = 0;
  for (uint16_t w : words) {
    checksum ^= w;
    out.put16le(w);
  }
  out.put16le(checksum);
}

// The size counts 16-bit words and includes these three header words.
void putRecordHeader(uint32_t words, uint16_t function, FileSink& out) {
  out.put32le(words);
  out.put16le(function);
}

// Window origin and extent: one logical unit per pixel.
void putWindowRecords(const Dib& image, FileSink& out) {
  // Each of these records is 5 words: 3 of header and 2 parameters, which the format stores in
  // reverse, y before x.
  putRecordHeader(5, kMetaSetWindowOrg, out);
  out.put16le(0);
  out.put16le(0);
  putRecordHeader(5, kMetaSetWindowExt, out);
  out.put16le(static_cast<uint16_t>(image.height()));
  out.put16le(static_cast<uint16_t>(image.width()));
}

int saveMetafile(const Dib& image, Progress& progress, FileSink& out) {
  // The record is 28 bytes before the DIB: 6 of header, 4 of raster operation, 2 of colour usage
  // and 16 of coordinates. A 1000-byte DIB gives 514 words and a total of 9 + 5 + 5 + 514 + 3 =
  // 536.
  const uint64_t dib_bytes = image.totalBytes();
  const uint64_t stretch_words = (28 + dib_bytes) / 2;
  const uint64_t total_words = kWmfHeaderSize / 2 + 5 + 5 + stretch_words + 3;
  if (total_words > UINT32_MAX) return IGE_INVALID_ARGUMENT;
  progress.start(1);
  putPlaceableHeader(image, out);

  out.put16le(1);  // in a file
  out.put16le(kWmfHeaderSize / 2);
  // Version 3; the word count and the largest record (the stretch record) follow.
  out.put16le(0x0300);
  out.put32le(static_cast<uint32_t>(total_words));
  out.put16le(0);  // no objects
  out.put32le(static_cast<uint32_t>(stretch_words));
  out.put16le(0);

  putWindowRecords(image, out);
  const auto w = static_cast<uint16_t>(image.width()), h = static_cast<uint16_t>(image.height());
  putRecordHeader(static_cast<uint32_t>(stretch_words), kMetaStretchDib, out);
  out.put32le(kSrcCopy);
  out.put16le(0);                                       // the palette holds colours, not indexes
  // The whole image is copied 1:1 into the window set above.
  const uint16_t fields[8] = {h, w, 0, 0, h, w, 0, 0};  // source, then destination
  for (uint16_t f : fields) out.put16le(f);
  // The packed DIB's length has to match totalBytes, or the record and file sizes already written
  // are wrong.
  if (int rc = writePackedDib(image, out); rc != 0) return rc;
  putRecordHeader(3, kMetaEof, out);
  // Write failures are only checked here, since the put calls report none.
  if (out.failed()) return IGE_FILE_WRITE_ERROR;
  return progress.advanceTo(1) ? 0 : IGE_CANCELLED;
}

class WmfCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_WMF; }

  bool detect(Bytes file) const override { return looksLikeWmf(file); }

  // A drawing is measured by ImageMagick and a bitmap from its packed DIB; either way the page is
  // reported as WMF with no compression.
  int info(Bytes file, int page, PageInfo& out) const override {
    WmfLayout l;
    if (int rc = parseWmf(file, l); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    const int rc =
        l.drawing ? magickInfo(file, "WMF", renderOptions(l), out) : packedDibInfo(l.dib, out);
    if (rc != 0) return rc;
    out.format = IG_FORMAT_WMF;
    out.compression = IG_COMPRESSION_NONE;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    WmfLayout l;
    if (int rc = parseWmf(file, l); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    if (l.drawing) return magickLoad(file, "WMF", renderOptions(l), progress, out, attributes);
    return loadPackedDib(l.dib, progress, out);
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    (void)attributes, (void)options;
    // An empty image counts as depth 0 and is refused with the other depths.
    const int bits = image.empty() ? 0 : image.bitsPerPixel();
    if (bits != 8 && bits != 24) return IGE_INVALID_BIT_DEPTH;
    if (image.width() > kMaxCoordinate || image.height() > kMaxCoordinate)
      return IGE_INVALID_ARGUMENT;
    return saveMetafile(image, progress, out);
  }
};

}  // namespace

const Codec& wmfCodec() {
  static const WmfCodec codec;
  return codec;
}

}  // namespace ov
