// HEIF and HEIC through libheif: the primary image, then the file's other top-level images as
// pages, each turned as the file's transforms say; written through libheif's HEVC encoder where
// this build has one, else read-only. Transparent pixels are laid over white, as the other
// formats' are. The ICC profile, EXIF block and XMP packet are kept and written back.
#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "codecs/codec.h"
#include "codecs/icc_profile.h"
#include "codecs/iso_media_brand.h"
#include "codecs/jpeg_exif.h"
#include "codecs/rgb_rows.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

// Each deleter hands its object to libheif's release function, so a Context, Handle or Image frees
// itself on every return path.
struct ContextDeleter {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDeleter {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageDeleter {
  void operator()(heif_image* i) const { heif_image_release(i); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<heif_image, ImageDeleter>;

Context open(Bytes file) {
  Context c(heif_context_alloc());
  // The context reads without copying, so the file bytes must outlive it; every caller here keeps
  // both within one call.
  if (!c || heif_context_read_from_memory_without_copy(c.get(), file.data(), file.size(), nullptr).code !=
                heif_error_Ok)
    return nullptr;
  return c;
}

// The top-level images, the primary one first.
std::vector<heif_item_id> pages(heif_context* c) {
  const int n = heif_context_get_number_of_top_level_images(c);
  std::vector<heif_item_id> ids(static_cast<size_t>(std::max(0, n)));
  if (n > 0) heif_context_get_list_of_top_level_image_IDs(c, ids.data(), n);
  heif_item_id primary = 0;
  if (heif_context_get_primary_image_ID(c, &primary).code == heif_error_Ok) {
    const auto it = std::find(ids.begin(), ids.end(), primary);
    // Rotating only the primary to the front keeps the others in file order: ids 5, 7, 9 with
    // primary 9 become 9, 5, 7.
    if (it != ids.end()) std::rotate(ids.begin(), it, it + 1);
  }
  return ids;
}

Handle pageHandle(heif_context* c, int page) {
  const std::vector<heif_item_id> ids = pages(c);
  // Pages count from 1, and page 1 is the primary image whenever the file names one.
  if (page < 1 || static_cast<size_t>(page) > ids.size()) return nullptr;
  heif_image_handle* h = nullptr;
  if (heif_context_get_image_handle(c, ids[static_cast<size_t>(page - 1)], &h).code != heif_error_Ok) return nullptr;
  return Handle(h);
}

std::vector<uint8_t> metadataBlock(const heif_image_handle* h, const char* type, const char* content) {
  heif_item_id ids[8];
  // Only the first eight blocks of the type are looked at; the first whose content type matches
  // and which reads back is returned, otherwise an empty vector.
  const int n = heif_image_handle_get_list_of_metadata_block_IDs(h, type, ids, 8);
  for (int i = 0; i < n; ++i) {
    if (content && std::strcmp(heif_image_handle_get_metadata_content_type(h, ids[i]), content) != 0) continue;
    std::vector<uint8_t> bytes(heif_image_handle_get_metadata_size(h, ids[i]));
    if (heif_image_handle_get_metadata(h, ids[i], bytes.data()).code == heif_error_Ok) return bytes;
  }
  return {};
}

SharedMetadata readMetadata(const heif_image_handle* h) {
  auto m = std::make_shared<ImageMetadata>();
  const size_t icc = heif_image_handle_get_raw_color_profile_size(h);
  // A profile larger than kMaxIccProfileBytes is never read, and one that fails iccProfileIntact
  // is dropped.
  if (icc > 0 && icc <= kMaxIccProfileBytes) {
    m->icc_profile.resize(icc);
    if (heif_image_handle_get_raw_color_profile(h, m->icc_profile.data()).code != heif_error_Ok ||
        !iccProfileIntact(m->icc_profile))
      m->icc_profile.clear();
  }
  // The EXIF item starts with the offset of its TIFF header.
  std::vector<uint8_t> exif = metadataBlock(h, "Exif", nullptr);
  if (exif.size() >= 4) {
    // The offset is a big-endian 32-bit count from just after itself, so with offset 6 the kept
    // EXIF starts at byte 10.
    const size_t offset = size_t{exif[0]} << 24 | size_t{exif[1]} << 16 | size_t{exif[2]} << 8 | exif[3];
    if (offset <= exif.size() - 4) m->exif.assign(exif.begin() + 4 + static_cast<long>(offset), exif.end());
  }
  m->xmp = metadataBlock(h, "mime", "application/rdf+xml");
  // The file's transforms have turned the pixels; an EXIF orientation must not turn them again.
  m->orientation_applied = !m->exif.empty();
  // With no profile, EXIF or XMP, null is returned rather than an empty record.
  if (m->empty()) return nullptr;
  return m;
}

heif_error writeTo(heif_context*, const void* data, size_t size, void* user) {
  // Each chunk libheif writes is appended to the vector passed as user data, and success is always
  // reported.
  auto* out = static_cast<std::vector<uint8_t>*>(user);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
}

class HeifCodec : public Codec {
 public:
  int format() const override { return IG_FORMAT_HEIF; }
  bool detect(Bytes file) const override { return isoMediaFamily(file) == IsoMediaFamily::kHeif; }

  int pageCount(Bytes file, int& count) const override {
    const Context c = open(file);
    if (!c) return IGE_INVALID_FILE_HEADER;
    // At least one page is reported even when the file lists no top-level image.
    count = std::max<int>(1, static_cast<int>(pages(c.get()).size()));
    return 0;
  }

  int info(Bytes file, int page, PageInfo& out) const override {
    const Context c = open(file);
    if (!c) return IGE_INVALID_FILE_HEADER;
    const Handle h = pageHandle(c.get(), page);
    if (!h) return IGE_PAGE_NOT_FOUND;
    out.format = IG_FORMAT_HEIF;
    out.compression = IG_COMPRESSION_LOSSY;
    out.width = heif_image_handle_get_width(h.get());
    out.height = heif_image_handle_get_height(h.get());
    // Always 24 bits, with or without alpha, since load lays transparency over white.
    out.bits_per_pixel = 24;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    const Context c = open(file);
    if (!c) return IGE_INVALID_FILE_HEADER;
    const Handle h = pageHandle(c.get(), page);
    if (!h) return IGE_PAGE_NOT_FOUND;
    const int w = heif_image_handle_get_width(h.get()), height = heif_image_handle_get_height(h.get());
    if (!pictureAllowed(w, height, file.size())) return IGE_INVALID_FILE_HEADER;
    // Two progress steps: the decode, then the copy into the Dib together with the metadata.
    progress.start(2);
    const bool alpha = heif_image_handle_has_alpha_channel(h.get());
    heif_image* decoded = nullptr;
    // With alpha the decode asks for interleaved RGBA, giving four bytes a pixel; otherwise
    // interleaved RGB with three.
    if (heif_decode_image(h.get(), &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
            .code != heif_error_Ok)
      return IGE_INVALID_FILE_HEADER;
    const Image image(decoded);
    if (!progress.advanceTo(1)) return IGE_CANCELLED;
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // The decoded plane must match the handle's size, or copying rows sized by the handle could
    // read past it.
    if (!pixels || heif_image_get_width(image.get(), heif_channel_interleaved) != w ||
        heif_image_get_height(image.get(), heif_channel_interleaved) != height)
      return IGE_INVALID_FILE_HEADER;
    if (int e = out.allocate(w, height, 24, false)) return e;
    alpha ? putBgraOverWhite(pixels, static_cast<size_t>(stride), out, true)
          : putBgr(pixels, static_cast<size_t>(stride), out, true);
    attributes.metadata = readMetadata(h.get());
    return progress.advanceTo(2) ? 0 : IGE_CANCELLED;
  }

  bool canSave() const override { return heif_have_encoder_for_format(heif_compression_HEVC) != 0; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    if (!canSave()) return IGE_FORMAT_NOT_WRITABLE;
    const int w = image.width(), h = image.height();
    progress.start(2);
    heif_image* raw = nullptr;
    if (heif_image_create(w, h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &raw).code != heif_error_Ok)
      return IGE_OUT_OF_MEMORY;
    const Image picture(raw);
    if (heif_image_add_plane(picture.get(), heif_channel_interleaved, w, h, 8).code != heif_error_Ok)
      return IGE_OUT_OF_MEMORY;
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(picture.get(), heif_channel_interleaved, &stride);
    const std::vector<uint8_t> rows = bgrRows(image);
    for (int y = 0; y < h; ++y) {
      // The source is indexed as packed rows of w*3 bytes, while the destination row steps by the
      // plane's own stride, which may be larger.
      const uint8_t* s = &rows[static_cast<size_t>(y) * w * 3];
      uint8_t* d = plane + static_cast<size_t>(y) * stride;
      // Each pixel's byte order is reversed, turning BGR into the plane's RGB.
      for (int x = 0; x < w; ++x, s += 3, d += 3) d[0] = s[2], d[1] = s[1], d[2] = s[0];
    }
    // A stored profile is written only when it is intact and describes RGB, the one space this
    // plane is in.
    const std::span<const uint8_t> profile = profileMatching(profileOf(attributes), PixelSpace::kRgb);
    if (!profile.empty())
      heif_image_set_raw_color_profile(picture.get(), "prof", profile.data(), profile.size());

    const Context context(heif_context_alloc());
    heif_encoder* encoder = nullptr;
    if (!context ||
        heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoder).code != heif_error_Ok)
      return IGE_FORMAT_NOT_WRITABLE;
    // Lossless compression asks the encoder for lossless coding; anything else uses jpeg_quality
    // clamped to 1..100.
    if (options.compression == IG_COMPRESSION_LOSSLESS) {
      heif_encoder_set_lossless(encoder, 1);
    } else {
      heif_encoder_set_lossy_quality(encoder, std::clamp(options.jpeg_quality, 1, 100));
    }
    heif_image_handle* handle = nullptr;
    const heif_error encoded = heif_context_encode_image(context.get(), picture.get(), encoder, nullptr, &handle);
    // The encoder is released straight after encoding and before the result is checked, so no
    // return path keeps it.
    heif_encoder_release(encoder);
    if (encoded.code != heif_error_Ok) return IGE_INVALID_ARGUMENT;
    const Handle written(handle);
    // EXIF and XMP attach to the encoded image's handle, so they must come after encoding and
    // before heif_context_write.
    const std::vector<uint8_t> exif = exifToWrite(attributes.metadata.get());
    if (!exif.empty()) heif_context_add_exif_metadata(context.get(), handle, exif.data(), static_cast<int>(exif.size()));
    if (attributes.metadata && !attributes.metadata->xmp.empty())
      heif_context_add_XMP_metadata(context.get(), handle, attributes.metadata->xmp.data(),
                                    static_cast<int>(attributes.metadata->xmp.size()));
    if (!progress.advanceTo(1)) return IGE_CANCELLED;
    std::vector<uint8_t> file;
    heif_writer writer{1, writeTo};
    // The whole file is collected in memory by writeTo, then handed to the sink in a single write.
    if (heif_context_write(context.get(), &writer, &file).code != heif_error_Ok) return IGE_OUT_OF_MEMORY;
    if (!out.write(file.data(), file.size())) return IGE_FILE_WRITE_ERROR;
    return progress.advanceTo(2) ? 0 : IGE_CANCELLED;
  }
};

}  // namespace

const Codec& heifCodec() {
  static const HeifCodec codec;
  return codec;
}

}  // namespace ov
