// TIFF through libtiff: every page of classic and BigTIFF files, saving with the usual
// compressions and inserting pages into existing files. A page's colour profile travels
// with its image.
#include <cstring>

#include "codecs/codec.h"
#include "codecs/icc_profile.h"
#include "codecs/tiff_io.h"
#include "codecs/tiff_pages.h"
#include "codecs/tiff_reader.h"
#include "codecs/tiff_writer.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

// Makes `page` (from 1) the current directory of the reader; 0 or an error code.
int selectPage(const tiff::MemoryReader& reader, int page) {
  // A null handle means MemoryReader refused the file: fewer than 8 bytes, or a header or first
  // directory that libtiff would not open.
  TIFF* tif = reader.get();
  if (!tif) return IGE_INVALID_FILE_HEADER;
  if (page == 1) return 0;  // libtiff opens on the first directory
  // countPages caps the count at kMaxPages, so a page past that cap is reported as not found even
  // if the file holds it. Directories count from 0, so page 3 selects directory 2.
  if (page < 1 || page > tiff::countPages(tif)) return IGE_PAGE_NOT_FOUND;
  return TIFFSetDirectory(tif, static_cast<tdir_t>(page - 1)) ? 0 : IGE_INVALID_FILE_HEADER;
}

class TiffCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_TIF; }

  bool detect(Bytes file) const override {
    if (file.size() < 4) return false;
    // A byte-order mark, "II" for little-endian or "MM" for big-endian, followed by 42 for classic
    // TIFF or 43 for BigTIFF, written in that byte order.
    static constexpr uint8_t kSignatures[4][4] = {
        {'I', 'I', 42, 0}, {'M', 'M', 0, 42}, {'I', 'I', 43, 0}, {'M', 'M', 0, 43}};
    for (const auto& s : kSignatures)
      if (std::memcmp(file.data(), s, 4) == 0) return true;
    return false;
  }

  int pageCount(Bytes file, int& count) const override {
    tiff::MemoryReader reader(file);
    if (!reader.get()) return IGE_INVALID_FILE_HEADER;
    count = tiff::countPages(reader.get());
    return 0;
  }

  int info(Bytes file, int page, PageInfo& out) const override {
    tiff::MemoryReader reader(file);
    if (int rc = selectPage(reader, page); rc != 0) return rc;
    // `out.format` is set even when pageInfo then fails.
    out.format = format();
    return tiff::pageInfo(reader.get(), reader.fileSize(), out);
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    // Cleared first so that a failing load never leaves attributes from an earlier call. The
    // metadata is set only after decoding succeeds, while the reader still holds the profile
    // bytes.
    attributes = ImageAttributes{};
    tiff::MemoryReader reader(file);
    if (int rc = selectPage(reader, page); rc != 0) return rc;
    if (int rc = tiff::decodePage(reader.get(), reader.fileSize(), &progress, out); rc != 0)
      return rc;
    attributes.metadata = metadataWithProfile(tiff::colourProfile(reader.get()));
    return 0;
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    // The image is rejected before any byte reaches the sink.
    if (int rc = tiff::checkWritable(image, options.compression); rc != 0) return rc;
    tiff::PageOptions page_options{options.compression, options.jpeg_quality};
    page_options.icc_profile = profileOf(attributes);
    // Single-page save: the callback writes one page into the libtiff handle that was opened with
    // mode "w".
    return tiff::writeThroughSink(
        out, "w", [&](TIFF* tif) { return tiff::writePage(tif, image, page_options, &progress); });
  }

  int savePage(Bytes existing, int page, const Dib& image, const ImageAttributes& attributes,
               const SaveOptions& options, Progress& progress, FileSink& out) const override {
    // An empty existing file has no pages to keep, so the image is saved alone whatever `page`
    // asks for.
    if (existing.empty()) return save(image, attributes, options, progress, out);
    return tiff::writeWithPages(existing, page, image, attributes, options, progress, out);
  }
};

}  // namespace

// One codec instance, built on first use and shared by every caller.
const Codec& tiffCodec() {
  static const TiffCodec codec;
  return codec;
}

}  // namespace ov
