// JPEG XL through libjxl: still pictures and animations, whose frames are the file's pages
// with their durations; written lossless or lossy. Transparent pixels are laid over white, as
// the other formats' are. An embedded ICC profile, the EXIF block and the XMP packet are kept
// and written back.
#include <jxl/decode.h>
#include <jxl/encode.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "codecs/codec.h"
#include "codecs/icc_profile.h"
#include "codecs/jpeg_exif.h"
#include "codecs/rgb_rows.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

bool isJxl(Bytes file) {
  const JxlSignature s = JxlSignatureCheck(file.data(), file.size());
  return s == JXL_SIG_CODESTREAM || s == JXL_SIG_CONTAINER;
}

struct DecoderDeleter {
  void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};
using Decoder = std::unique_ptr<JxlDecoder, DecoderDeleter>;

Decoder start(Bytes file, int events) {
  Decoder d(JxlDecoderCreate(nullptr));
  if (!d || JxlDecoderSubscribeEvents(d.get(), events) != JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(d.get(), file.data(), file.size()) != JXL_DEC_SUCCESS)
    return nullptr;
  JxlDecoderCloseInput(d.get());
  return d;
}

struct Header {
  JxlBasicInfo info{};
  int frames = 0;
};

// The basic information and the number of frames, without decoding pixels.
bool readHeader(Bytes file, Header& out) {
  const Decoder d = start(file, JXL_DEC_BASIC_INFO | JXL_DEC_FRAME);
  if (!d) return false;
  for (;;) {
    switch (JxlDecoderProcessInput(d.get())) {
      case JXL_DEC_BASIC_INFO:
        if (JxlDecoderGetBasicInfo(d.get(), &out.info) != JXL_DEC_SUCCESS ||
            !pictureAllowed(out.info.xsize, out.info.ysize, file.size()))
          return false;
        break;
      case JXL_DEC_FRAME: ++out.frames; break;
      case JXL_DEC_SUCCESS: return out.frames > 0;
      default: return false;
    }
  }
}

// The file does not say whether it is lossless: lossless files keep their original colours,
// lossy ones are stored in XYB unless written in a profile of their own. Such a file counts as
// lossless, so that saving it in its original format loses nothing more.
int compressionOf(const JxlBasicInfo& info) {
  return info.uses_original_profile ? IG_COMPRESSION_LOSSLESS : IG_COMPRESSION_LOSSY;
}

// Collects the contents of the "Exif" and "xml " boxes as the decoder hands them over.
class BoxReader {
 public:
  explicit BoxReader(JxlDecoder* d) : d_(d) {}
  void begin() {
    finish();
    JxlBoxType type;
    if (JxlDecoderGetBoxType(d_, type, JXL_TRUE) != JXL_DEC_SUCCESS) return;
    if (std::memcmp(type, "Exif", 4) == 0) target_ = &exif;
    else if (std::memcmp(type, "xml ", 4) == 0) target_ = &xmp;
    else return;
    target_->resize(4096);
    JxlDecoderSetBoxBuffer(d_, target_->data(), target_->size());
    used_ = 0;
  }
  void more() {
    if (!target_) return;
    used_ = target_->size() - JxlDecoderReleaseBoxBuffer(d_);
    target_->resize(target_->size() * 2);
    JxlDecoderSetBoxBuffer(d_, target_->data() + used_, target_->size() - used_);
  }
  void finish() {
    if (!target_) return;
    target_->resize(target_->size() - JxlDecoderReleaseBoxBuffer(d_));
    target_ = nullptr;
  }

  std::vector<uint8_t> exif, xmp;

 private:
  JxlDecoder* d_;
  std::vector<uint8_t>* target_ = nullptr;
  size_t used_ = 0;
};

// The profile the file embeds, when the pixels come out in it. A lossy file stored in XYB
// with an embedded profile comes out as sRGB instead (this libjxl converts only to colour
// spaces it can name), and then has no profile of its own; neither has a file whose colour
// space is one libjxl names.
std::vector<uint8_t> outputProfile(JxlDecoder* d, const JxlBasicInfo& info) {
  JxlColorEncoding encoding;
  if (JxlDecoderGetColorAsEncodedProfile(d, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL, &encoding) ==
      JXL_DEC_SUCCESS)
    return {};
  if (!info.uses_original_profile) {
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    JxlDecoderSetPreferredColorProfile(d, &srgb);
    return {};
  }
  size_t size = 0;
  if (JxlDecoderGetICCProfileSize(d, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL, &size) != JXL_DEC_SUCCESS ||
      size == 0 || size > kMaxIccProfileBytes)
    return {};
  std::vector<uint8_t> profile(size);
  if (JxlDecoderGetColorAsICCProfile(d, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL, profile.data(), size) !=
          JXL_DEC_SUCCESS ||
      !iccProfileIntact(profile))
    return {};
  return profile;
}

SharedMetadata metadataOf(std::vector<uint8_t> profile, const BoxReader& boxes) {
  auto m = std::make_shared<ImageMetadata>();
  m->icc_profile = std::move(profile);
  // The EXIF box starts with the offset of its TIFF header.
  const std::vector<uint8_t>& e = boxes.exif;
  if (e.size() >= 4) {
    const size_t offset = size_t{e[0]} << 24 | size_t{e[1]} << 16 | size_t{e[2]} << 8 | e[3];
    if (offset <= e.size() - 4) m->exif.assign(e.begin() + 4 + static_cast<long>(offset), e.end());
  }
  m->xmp = boxes.xmp;
  if (m->empty()) return nullptr;
  return m;
}

int decode(Bytes file, int page, Progress& progress, Dib& out, ImageAttributes& attributes) {
  const Decoder d = start(file, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FRAME |
                                    JXL_DEC_FULL_IMAGE | JXL_DEC_BOX);
  if (!d) return IGE_INVALID_FILE_HEADER;
  JxlDecoderSetDecompressBoxes(d.get(), JXL_TRUE);
  JxlBasicInfo info{};
  JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  std::vector<uint8_t> pixels, profile;
  BoxReader boxes(d.get());
  int frame = 0;
  progress.start(page + 1);
  for (;;) {
    const JxlDecoderStatus status = JxlDecoderProcessInput(d.get());
    if (status != JXL_DEC_BOX_NEED_MORE_OUTPUT) boxes.finish();
    switch (status) {
      case JXL_DEC_BASIC_INFO:
        if (JxlDecoderGetBasicInfo(d.get(), &info) != JXL_DEC_SUCCESS ||
            !pictureAllowed(info.xsize, info.ysize, file.size()))
          return IGE_INVALID_FILE_HEADER;
        format.num_channels = info.alpha_bits ? 4 : 3;
        if (page > 1) JxlDecoderSkipFrames(d.get(), static_cast<size_t>(page - 1));
        frame = page - 1;
        break;
      case JXL_DEC_COLOR_ENCODING: profile = outputProfile(d.get(), info); break;
      case JXL_DEC_FRAME: {
        ++frame;
        JxlFrameHeader header;
        if (info.have_animation && JxlDecoderGetFrameHeader(d.get(), &header) == JXL_DEC_SUCCESS &&
            info.animation.tps_numerator > 0)
          attributes.delay_cs = static_cast<int>(std::lround(100.0 * header.duration *
                                                              info.animation.tps_denominator /
                                                              info.animation.tps_numerator));
        if (!progress.advanceTo(frame)) return IGE_CANCELLED;
        break;
      }
      case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
        size_t size = 0;
        if (JxlDecoderImageOutBufferSize(d.get(), &format, &size) != JXL_DEC_SUCCESS)
          return IGE_INVALID_FILE_HEADER;
        pixels.resize(size);
        if (JxlDecoderSetImageOutBuffer(d.get(), &format, pixels.data(), size) != JXL_DEC_SUCCESS)
          return IGE_INVALID_FILE_HEADER;
        break;
      }
      case JXL_DEC_FULL_IMAGE: {
        // The page's frame; metadata boxes come before the codestream.
        const int w = static_cast<int>(info.xsize), h = static_cast<int>(info.ysize);
        if (int e = out.allocate(w, h, 24, false)) return e;
        const size_t stride = static_cast<size_t>(w) * format.num_channels;
        if (pixels.size() < stride * h) return IGE_INVALID_FILE_HEADER;
        format.num_channels == 4 ? putBgraOverWhite(pixels.data(), stride, out, true)
                                 : putBgr(pixels.data(), stride, out, true);
        attributes.metadata = metadataOf(std::move(profile), boxes);
        return progress.advanceTo(page + 1) ? 0 : IGE_CANCELLED;
      }
      case JXL_DEC_BOX: boxes.begin(); break;
      case JXL_DEC_BOX_NEED_MORE_OUTPUT: boxes.more(); break;
      case JXL_DEC_SUCCESS: return IGE_PAGE_NOT_FOUND;  // fewer frames than the page
      default: return IGE_INVALID_FILE_HEADER;
    }
  }
}

// libjxl's distance for a quality of 1..100, as its own command-line encoder maps it.
float distanceFor(int quality) {
  const double q = std::clamp(quality, 1, 100);
  return static_cast<float>(q >= 30 ? 0.1 + (100 - q) * 0.09 : 6.4 + std::pow(2.5, (30 - q) / 5.0) / 6.25);
}

struct EncoderDeleter {
  void operator()(JxlEncoder* e) const { JxlEncoderDestroy(e); }
};

int encode(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           std::vector<uint8_t>& file) {
  std::unique_ptr<JxlEncoder, EncoderDeleter> enc(JxlEncoderCreate(nullptr));
  if (!enc) return IGE_OUT_OF_MEMORY;
  const bool lossless = options.compression == IG_COMPRESSION_LOSSLESS;
  const std::span<const uint8_t> profile = profileMatching(profileOf(attributes), PixelSpace::kRgb);
  const std::vector<uint8_t> exif = exifToWrite(attributes.metadata.get());
  const bool xmp = attributes.metadata && !attributes.metadata->xmp.empty();
  if ((!exif.empty() || xmp) && JxlEncoderUseBoxes(enc.get()) != JXL_ENC_SUCCESS) return IGE_OUT_OF_MEMORY;

  JxlBasicInfo info;
  JxlEncoderInitBasicInfo(&info);
  info.xsize = static_cast<uint32_t>(image.width());
  info.ysize = static_cast<uint32_t>(image.height());
  info.bits_per_sample = 8;
  info.num_color_channels = 3;
  // Pixels with a profile of their own stay in it (no XYB), so that they come back in it.
  info.uses_original_profile = lossless || !profile.empty() ? JXL_TRUE : JXL_FALSE;
  if (JxlEncoderSetBasicInfo(enc.get(), &info) != JXL_ENC_SUCCESS) return IGE_INVALID_ARGUMENT;
  // A profile libjxl cannot use is left out: the pixels go as sRGB.
  if (profile.empty() || JxlEncoderSetICCProfile(enc.get(), profile.data(), profile.size()) != JXL_ENC_SUCCESS) {
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    if (JxlEncoderSetColorEncoding(enc.get(), &srgb) != JXL_ENC_SUCCESS) return IGE_INVALID_ARGUMENT;
  }
  if (!exif.empty()) {
    std::vector<uint8_t> box(4, 0);  // the TIFF header follows at once
    box.insert(box.end(), exif.begin(), exif.end());
    if (JxlEncoderAddBox(enc.get(), "Exif", box.data(), box.size(), JXL_FALSE) != JXL_ENC_SUCCESS)
      return IGE_OUT_OF_MEMORY;
  }
  if (xmp && JxlEncoderAddBox(enc.get(), "xml ", attributes.metadata->xmp.data(),
                              attributes.metadata->xmp.size(), JXL_FALSE) != JXL_ENC_SUCCESS)
    return IGE_OUT_OF_MEMORY;

  JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(enc.get(), nullptr);
  if (!settings) return IGE_OUT_OF_MEMORY;
  JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, lossless ? 3 : 5);
  if (lossless) {
    JxlEncoderSetFrameLossless(settings, JXL_TRUE);
  } else {
    JxlEncoderSetFrameDistance(settings, distanceFor(options.jpeg_quality));
  }
  // R,G,B rows from the top.
  std::vector<uint8_t> rows = bgrRows(image);
  for (size_t i = 0; i + 2 < rows.size(); i += 3) std::swap(rows[i], rows[i + 2]);
  const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  if (JxlEncoderAddImageFrame(settings, &format, rows.data(), rows.size()) != JXL_ENC_SUCCESS)
    return IGE_INVALID_ARGUMENT;
  JxlEncoderCloseInput(enc.get());

  file.resize(64 * 1024);
  uint8_t* next = file.data();
  size_t left = file.size();
  for (;;) {
    const JxlEncoderStatus status = JxlEncoderProcessOutput(enc.get(), &next, &left);
    if (status == JXL_ENC_SUCCESS) break;
    if (status != JXL_ENC_NEED_MORE_OUTPUT) return IGE_INVALID_ARGUMENT;
    const size_t used = static_cast<size_t>(next - file.data());
    file.resize(file.size() * 2);
    next = file.data() + used;
    left = file.size() - used;
  }
  file.resize(static_cast<size_t>(next - file.data()));
  return 0;
}

class JxlCodec : public Codec {
 public:
  int format() const override { return IG_FORMAT_JXL; }
  bool detect(Bytes file) const override { return isJxl(file); }

  int pageCount(Bytes file, int& count) const override {
    Header h;
    if (!readHeader(file, h)) return IGE_INVALID_FILE_HEADER;
    count = h.frames;
    return 0;
  }

  int info(Bytes file, int page, PageInfo& out) const override {
    Header h;
    if (!readHeader(file, h)) return IGE_INVALID_FILE_HEADER;
    if (page < 1 || page > h.frames) return IGE_PAGE_NOT_FOUND;
    out.format = IG_FORMAT_JXL;
    out.compression = compressionOf(h.info);
    out.width = static_cast<int>(h.info.xsize);
    out.height = static_cast<int>(h.info.ysize);
    out.bits_per_pixel = 24;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    if (page < 1) return IGE_PAGE_NOT_FOUND;
    return decode(file, page, progress, out, attributes);
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    progress.start(2);
    std::vector<uint8_t> file;
    if (int e = encode(image, attributes, options, file)) return e;
    if (!progress.advanceTo(1)) return IGE_CANCELLED;
    if (!out.write(file.data(), file.size())) return IGE_FILE_WRITE_ERROR;
    return progress.advanceTo(2) ? 0 : IGE_CANCELLED;
  }
};

}  // namespace

const Codec& jxlCodec() {
  static const JxlCodec codec;
  return codec;
}

}  // namespace ov
