// AVIF through libavif and its AV1 decoders: still pictures and image sequences, whose frames
// are the file's pages with their durations; written through libavif's encoder where this
// build has one. Transparent pixels are laid over white, as the other formats' are. The ICC
// profile, EXIF block and XMP packet are kept and written back.
#include <avif/avif.h>

#include <algorithm>
#include <cmath>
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

// Lets Decoder free the libavif decoder on every return path, including the early failure returns
// in parse().
struct DecoderDeleter {
  void operator()(avifDecoder* d) const { avifDecoderDestroy(d); }
};
using Decoder = std::unique_ptr<avifDecoder, DecoderDeleter>;

// The engine's limits on the picture's size, and the decoder's own checks on.
Decoder parse(Bytes file) {
  // Returns an empty Decoder on any failure, and callers map that to IGE_INVALID_FILE_HEADER.
  // avifDecoderParse reads only the headers, so the pictureAllowed check on width, height and file
  // size runs before any pixels are decoded.
  Decoder d(avifDecoderCreate());
  if (!d) return nullptr;
  // Keeps decoding on a single thread, matching the encoder setting in save().
  d->maxThreads = 1;
  if (avifDecoderSetIOMemory(d.get(), file.data(), file.size()) != AVIF_RESULT_OK ||
      avifDecoderParse(d.get()) != AVIF_RESULT_OK ||
      !pictureAllowed(d->image->width, d->image->height, file.size()))
    return nullptr;
  return d;
}

// Lossless files are written without a colour transform (identity matrix).
int compressionOf(const avifImage* image) {
  // Pairs with save(): a lossless save sets the identity matrix, so a file written that way
  // reports IG_COMPRESSION_LOSSLESS when read back.
  return image->matrixCoefficients == AVIF_MATRIX_COEFFICIENTS_IDENTITY ? IG_COMPRESSION_LOSSLESS
                                                                         : IG_COMPRESSION_LOSSY;
}

// Returns nullptr instead of an empty object when the file carries no ICC profile, EXIF or XMP. An
// ICC profile over kMaxIccProfileBytes, or one that fails iccProfileIntact, is dropped, but EXIF
// and XMP are still kept.
SharedMetadata readMetadata(const avifImage* image) {
  auto m = std::make_shared<ImageMetadata>();
  if (image->icc.size <= kMaxIccProfileBytes) m->icc_profile.assign(image->icc.data, image->icc.data + image->icc.size);
  if (!iccProfileIntact(m->icc_profile)) m->icc_profile.clear();
  m->exif.assign(image->exif.data, image->exif.data + image->exif.size);
  m->xmp.assign(image->xmp.data, image->xmp.data + image->xmp.size);
  if (m->empty()) return nullptr;
  return m;
}

// Always produces a 24-bit Dib. Setting depth to 8 makes libavif scale deeper samples down to 8
// bits during the YUV-to-RGB conversion.
int toDib(const avifImage* image, Dib& out) {
  if (int e = out.allocate(static_cast<int>(image->width), static_cast<int>(image->height), 24, false))
    return e;
  avifRGBImage rgb;
  avifRGBImageSetDefaults(&rgb, image);
  // With an alpha plane the pixels are converted to BGRA so putBgraOverWhite can blend them over
  // white; otherwise plain BGR rows are copied.
  const bool alpha = image->alphaPlane != nullptr;
  rgb.format = alpha ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_BGR;
  rgb.depth = 8;
  std::vector<uint8_t> pixels(static_cast<size_t>(rgb.width) * rgb.height * (alpha ? 4 : 3));
  rgb.pixels = pixels.data();
  rgb.rowBytes = rgb.width * (alpha ? 4 : 3);
  // A failed colour conversion is reported as a bad file, because the pixel data could not be
  // turned into RGB.
  if (avifImageYUVToRGB(image, &rgb) != AVIF_RESULT_OK) return IGE_INVALID_FILE_HEADER;
  alpha ? putBgraOverWhite(pixels.data(), rgb.rowBytes, out) : putBgr(pixels.data(), rgb.rowBytes, out);
  return 0;
}

// A save's quality (1..100) as AV1 quantizers (0 best .. 63).
int quantizerFor(int quality) {
  // Quality 100 gives 0, quality 1 gives 63, and quality 75 gives lround(25 * 63 / 99.0) =
  // lround(15.9) = 16. Values outside 1..100 are clamped first.
  return static_cast<int>(std::lround((100 - std::clamp(quality, 1, 100)) * 63 / 99.0));
}

class AvifCodec : public Codec {
 public:
  int format() const override { return IG_FORMAT_AVIF; }
  bool detect(Bytes file) const override { return isoMediaFamily(file) == IsoMediaFamily::kAvif; }

  int pageCount(Bytes file, int& count) const override {
    const Decoder d = parse(file);
    if (!d) return IGE_INVALID_FILE_HEADER;
    // At least one page is reported, so a file whose decoder counts no images still presents a
    // single page.
    count = std::max(1, d->imageCount);
    return 0;
  }

  int info(Bytes file, int page, PageInfo& out) const override {
    const Decoder d = parse(file);
    if (!d) return IGE_INVALID_FILE_HEADER;
    // Only the page number is checked here. The size and compression come from d->image after
    // parsing the headers, without decoding the requested page.
    if (page < 1 || page > std::max(1, d->imageCount)) return IGE_PAGE_NOT_FOUND;
    out.format = IG_FORMAT_AVIF;
    out.compression = compressionOf(d->image);
    out.width = static_cast<int>(d->image->width);
    out.height = static_cast<int>(d->image->height);
    out.bits_per_pixel = 24;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    const Decoder d = parse(file);
    if (!d) return IGE_INVALID_FILE_HEADER;
    if (page < 1 || page > std::max(1, d->imageCount)) return IGE_PAGE_NOT_FOUND;
    // Uses two progress steps: step 1 is decoding the AV1 frame and step 2 is converting it and
    // reading its metadata.
    progress.start(2);
    if (avifDecoderNthImage(d.get(), static_cast<uint32_t>(page - 1)) != AVIF_RESULT_OK)
      return IGE_INVALID_FILE_HEADER;
    if (!progress.advanceTo(1)) return IGE_CANCELLED;
    if (int e = toDib(d->image, out)) return e;
    // A delay is set only for sequences. The duration is in seconds, so 0.04 s becomes 4
    // centiseconds.
    if (d->imageCount > 1) attributes.delay_cs = static_cast<int>(std::lround(d->imageTiming.duration * 100));
    attributes.metadata = readMetadata(d->image);
    return progress.advanceTo(2) ? 0 : IGE_CANCELLED;
  }

  bool canSave() const override {
    // avifCodecName returns null when no encoder is linked in, so saving is offered only where
    // some AV1 encoder exists.
    return avifCodecName(AVIF_CODEC_CHOICE_AUTO, AVIF_CODEC_FLAG_CAN_ENCODE) != nullptr;
  }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    if (!canSave()) return IGE_FORMAT_NOT_WRITABLE;
    // Lossless output uses YUV 4:4:4 with the identity matrix and quantizer 0, so no chroma is
    // subsampled and no colour transform is applied. Lossy output uses 4:2:0.
    const bool lossless = options.compression == IG_COMPRESSION_LOSSLESS;
    std::unique_ptr<avifImage, void (*)(avifImage*)> picture(
        avifImageCreate(static_cast<uint32_t>(image.width()), static_cast<uint32_t>(image.height()), 8,
                        lossless ? AVIF_PIXEL_FORMAT_YUV444 : AVIF_PIXEL_FORMAT_YUV420),
        avifImageDestroy);
    if (!picture) return IGE_OUT_OF_MEMORY;
    if (lossless) picture->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_IDENTITY;
    picture->yuvRange = AVIF_RANGE_FULL;
    progress.start(2);
    std::vector<uint8_t> rows = bgrRows(image);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, picture.get());
    rgb.format = AVIF_RGB_FORMAT_BGR;
    rgb.depth = 8;
    rgb.pixels = rows.data();
    rgb.rowBytes = static_cast<uint32_t>(image.width()) * 3;
    if (avifImageRGBToYUV(picture.get(), &rgb) != AVIF_RESULT_OK) return IGE_OUT_OF_MEMORY;
    // Only a profile that matches RGB pixels is embedded. A profile that profileMatching rejects
    // leaves the file without ICC data.
    const std::span<const uint8_t> profile = profileMatching(profileOf(attributes), PixelSpace::kRgb);
    if (!profile.empty()) avifImageSetProfileICC(picture.get(), profile.data(), profile.size());
    const std::vector<uint8_t> exif = exifToWrite(attributes.metadata.get());
    if (!exif.empty()) avifImageSetMetadataExif(picture.get(), exif.data(), exif.size());
    if (attributes.metadata && !attributes.metadata->xmp.empty())
      avifImageSetMetadataXMP(picture.get(), attributes.metadata->xmp.data(), attributes.metadata->xmp.size());

    std::unique_ptr<avifEncoder, void (*)(avifEncoder*)> encoder(avifEncoderCreate(), avifEncoderDestroy);
    if (!encoder) return IGE_OUT_OF_MEMORY;
    encoder->maxThreads = 1;
    encoder->speed = 8;
    const int q = lossless ? 0 : quantizerFor(options.jpeg_quality);
    // Setting the minimum and maximum quantizer to the same value gives every frame that one
    // quantizer.
    encoder->minQuantizer = encoder->maxQuantizer = q;
    avifRWData output = AVIF_DATA_EMPTY;
    const avifResult result = avifEncoderWrite(encoder.get(), picture.get(), &output);
    // From here on, the output buffer belongs to this function and is freed on every exit path.
    if (result != AVIF_RESULT_OK) {
      avifRWDataFree(&output);
      // libavif's out-of-memory result is mapped to IGE_OUT_OF_MEMORY; every other encoder failure
      // is reported as an invalid argument.
      return result == AVIF_RESULT_OUT_OF_MEMORY ? IGE_OUT_OF_MEMORY : IGE_INVALID_ARGUMENT;
    }
    if (!progress.advanceTo(1)) {
      avifRWDataFree(&output);
      return IGE_CANCELLED;
    }
    const bool written = out.write(output.data, output.size);
    avifRWDataFree(&output);
    if (!written) return IGE_FILE_WRITE_ERROR;
    return progress.advanceTo(2) ? 0 : IGE_CANCELLED;
  }
};

}  // namespace

// A single shared instance is created on first use. The language makes that initialisation happen
// once, even when several threads call this at the same time.
const Codec& avifCodec() {
  static const AvifCodec codec;
  return codec;
}

}  // namespace ov
