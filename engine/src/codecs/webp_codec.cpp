// WebP through libwebp: still pictures, lossy or lossless, and animations, whose frames are
// the file's pages with their delays. Transparent pixels are laid over white, as the other
// formats' are. The ICC profile, EXIF block and XMP packet are kept and written back.
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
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

// Checks only the RIFF tag at offset 0 and the WEBP form type at offset 8; the 16-byte minimum
// also spans the first chunk's tag, which is not looked at here.
bool isWebp(Bytes file) {
  return file.size() >= 16 && std::memcmp(file.data(), "RIFF", 4) == 0 &&
         std::memcmp(file.data() + 8, "WEBP", 4) == 0;
}

// Lets unique_ptr release the demuxer with WebPDemuxDelete, so every early return in the callers
// frees it.
struct DemuxDeleter {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};
using Demuxer = std::unique_ptr<WebPDemuxer, DemuxDeleter>;

// The file's demuxer; none for a canvas that is not allowed or not plausible for the file's
// size (the animation decoder keeps two canvases of four bytes a pixel).
Demuxer demux(Bytes file) {
  const WebPData data{file.data(), file.size()};
  // WebPDemux gives null for data it cannot parse; the size check below is then skipped and the
  // null is returned as is.
  Demuxer d(WebPDemux(&data));
  if (d && !pictureAllowed(WebPDemuxGetI(d.get(), WEBP_FF_CANVAS_WIDTH),
                           WebPDemuxGetI(d.get(), WEBP_FF_CANVAS_HEIGHT), file.size()))
    return nullptr;
  return d;
}

// Kept at 1 or more, so a file whose demuxer reports no frames still has one page.
int frameCount(const Demuxer& d) { return std::max<int>(1, WebPDemuxGetI(d.get(), WEBP_FF_FRAME_COUNT)); }

// Copies the first chunk with this tag (libwebp counts chunks from 1); the result is empty when
// there is none, and the iterator is released either way.
std::vector<uint8_t> chunk(const Demuxer& d, const char fourcc[4]) {
  WebPChunkIterator it;
  std::vector<uint8_t> bytes;
  if (WebPDemuxGetChunk(d.get(), fourcc, 1, &it)) bytes.assign(it.chunk.bytes, it.chunk.bytes + it.chunk.size);
  WebPDemuxReleaseChunkIterator(&it);
  return bytes;
}

// An ICC profile that is too large or fails the intact check is dropped, while the EXIF and XMP
// chunks are kept whatever they hold.
SharedMetadata readMetadata(const Demuxer& d) {
  auto m = std::make_shared<ImageMetadata>();
  m->icc_profile = chunk(d, "ICCP");
  if (m->icc_profile.size() > kMaxIccProfileBytes || !iccProfileIntact(m->icc_profile))
    m->icc_profile.clear();
  m->exif = chunk(d, "EXIF");
  // Some writers put JPEG's "Exif\0\0" in front of the TIFF block.
  if (m->exif.size() >= sizeof(kExifId) && std::equal(kExifId, kExifId + sizeof(kExifId), m->exif.begin()))
    m->exif.erase(m->exif.begin(), m->exif.begin() + sizeof(kExifId));
  m->xmp = chunk(d, "XMP ");
  // With no chunk left, callers get no metadata object at all rather than an empty one.
  if (m->empty()) return nullptr;
  return m;
}

// Decodes a picture that is not animated into a 24-bit image; progress goes from 0 to the height
// in one step, so a cancel is only seen once decoding is done.
int loadStill(Bytes file, Progress& progress, Dib& out) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config) ||
      WebPGetFeatures(file.data(), file.size(), &config.input) != VP8_STATUS_OK)
    return IGE_INVALID_FILE_HEADER;
  const int w = config.input.width, h = config.input.height;
  if (int e = out.allocate(w, h, 24, false)) return e;
  progress.start(h);
  if (!config.input.has_alpha) {
    // Straight into the bottom-up rows.
    config.options.flip = 1;
    config.output.colorspace = MODE_BGR;
    // libwebp writes into the image's own buffer, bounded by pixelBytes; freeing the decode buffer
    // afterwards leaves that external memory alone.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = out.bits();
    config.output.u.RGBA.stride = static_cast<int>(out.stride());
    config.output.u.RGBA.size = out.pixelBytes();
    const VP8StatusCode status = WebPDecode(file.data(), file.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return IGE_INVALID_FILE_HEADER;
  } else {
    // With alpha, libwebp allocates its own BGRA buffer, which is laid over white into the image
    // and then freed on every path.
    config.output.colorspace = MODE_BGRA;
    const VP8StatusCode status = WebPDecode(file.data(), file.size(), &config);
    if (status != VP8_STATUS_OK) {
      WebPFreeDecBuffer(&config.output);
      return IGE_INVALID_FILE_HEADER;
    }
    putBgraOverWhite(config.output.u.RGBA.rgba, static_cast<size_t>(config.output.u.RGBA.stride), out);
    WebPFreeDecBuffer(&config.output);
  }
  return progress.advanceTo(h) ? 0 : IGE_CANCELLED;
}

// Frame `page` of an animation on its canvas; `delay_cs` is its time on screen.
int loadFrame(Bytes file, int page, Progress& progress, Dib& out, int& delay_cs) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return IGE_INVALID_FILE_HEADER;
  options.color_mode = MODE_BGRA;
  // Decoding runs on the calling thread.
  options.use_threads = 0;
  const WebPData data{file.data(), file.size()};
  std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(
      WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
  WebPAnimInfo info;
  if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info)) return IGE_INVALID_FILE_HEADER;
  // Pages count from 1, so page 0 or one past the frame count is refused before the canvas is
  // allocated.
  if (page < 1 || static_cast<uint32_t>(page) > info.frame_count) return IGE_PAGE_NOT_FOUND;
  if (int e = out.allocate(static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height), 24, false))
    return e;
  // Progress is counted in frames, since reaching page n means decoding all n frames.
  progress.start(page);
  // Frames build on the ones before them: decode up to the page.
  uint8_t* canvas = nullptr;
  int timestamp = 0, before = 0;
  // Each call gives the whole canvas after that frame and the time its display ends, in
  // milliseconds; before keeps the previous frame's end. With ends 100, 250 and 400 and page 2,
  // before is 100 and timestamp is 250.
  for (int frame = 1; frame <= page; ++frame) {
    before = timestamp;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) return IGE_INVALID_FILE_HEADER;
    if (!progress.advanceTo(frame)) return IGE_CANCELLED;
  }
  // The canvas belongs to the decoder and is freed with it on return, so it is copied out here;
  // its BGRA rows lie width × 4 bytes apart.
  putBgraOverWhite(canvas, static_cast<size_t>(info.canvas_width) * 4, out);
  // Milliseconds to centiseconds: (250 − 100) / 10 gives 15; a negative difference becomes 0.
  delay_cs = std::max(0, (timestamp - before) / 10);
  return 0;
}

// The quality setting is clamped to 1..100 for the photo preset; for lossless, preset level 6 then
// replaces those settings and ARGB input is used. The encoded bytes go to the caller's writer,
// which the caller must initialise and clear.
int encode(const Dib& image, const SaveOptions& options, WebPMemoryWriter& writer) {
  WebPConfig config;
  const bool lossless = options.compression == IG_COMPRESSION_LOSSLESS;
  if (!WebPConfigPreset(&config, WEBP_PRESET_PHOTO, static_cast<float>(std::clamp(options.jpeg_quality, 1, 100))))
    return IGE_OUT_OF_MEMORY;
  if (lossless) WebPConfigLosslessPreset(&config, 6);
  config.thread_level = 1;
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return IGE_OUT_OF_MEMORY;
  picture.width = image.width();
  picture.height = image.height();
  picture.use_argb = lossless;
  const std::vector<uint8_t> rows = bgrRows(image);
  // The rows from bgrRows are read as packed 3 bytes a pixel, width × 3 bytes apart.
  if (!WebPPictureImportBGR(&picture, rows.data(), image.width() * 3)) {
    WebPPictureFree(&picture);
    return IGE_OUT_OF_MEMORY;
  }
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool ok = WebPEncode(&config, &picture);
  // Read before WebPPictureFree; anything other than running out of memory is reported as a bad
  // argument.
  const WebPEncodingError error = picture.error_code;
  WebPPictureFree(&picture);
  if (ok) return 0;
  return error == VP8_ENC_ERROR_OUT_OF_MEMORY ? IGE_OUT_OF_MEMORY : IGE_INVALID_ARGUMENT;
}

// The encoded picture with the metadata chunks the image carries.
int withMetadata(const ImageAttributes& attributes, const WebPMemoryWriter& bitstream,
                 std::vector<uint8_t>& file) {
  const std::span<const uint8_t> profile = profileMatching(profileOf(attributes), PixelSpace::kRgb);
  const ImageMetadata* m = attributes.metadata.get();
  const std::vector<uint8_t> exif = exifToWrite(m);
  if (profile.empty() && exif.empty() && (!m || m->xmp.empty())) {
    file.assign(bitstream.mem, bitstream.mem + bitstream.size);
    return 0;
  }
  const WebPData image{bitstream.mem, bitstream.size};
  // Copy flag 0 makes the mux refer to the writer's memory instead of copying it, so the writer
  // has to stay alive until assembly is done.
  std::unique_ptr<WebPMux, void (*)(WebPMux*)> mux(WebPMuxCreate(&image, 0), WebPMuxDelete);
  if (!mux) return IGE_OUT_OF_MEMORY;
  // Empty chunks are skipped and count as success; chunk bytes are copied into the mux (flag 1).
  const auto set = [&](const char* fourcc, std::span<const uint8_t> bytes) {
    const WebPData data{bytes.data(), bytes.size()};
    return bytes.empty() || WebPMuxSetChunk(mux.get(), fourcc, &data, 1) == WEBP_MUX_OK;
  };
  if (!set("ICCP", profile) || !set("EXIF", exif) || !set("XMP ", m ? std::span(m->xmp) : std::span<const uint8_t>()))
    return IGE_OUT_OF_MEMORY;
  WebPData assembled;
  WebPDataInit(&assembled);
  if (WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK) return IGE_OUT_OF_MEMORY;
  // Assembly makes a new buffer, which is copied into the file and then released.
  file.assign(assembled.bytes, assembled.bytes + assembled.size);
  WebPDataClear(&assembled);
  return 0;
}

class WebpCodec : public Codec {
 public:
  int format() const override { return IG_FORMAT_WEBP; }
  bool detect(Bytes file) const override { return isWebp(file); }

  int pageCount(Bytes file, int& count) const override {
    const Demuxer d = demux(file);
    if (!d) return IGE_INVALID_FILE_HEADER;
    count = frameCount(d);
    return 0;
  }

  // Still pictures report lossless when the bitstream format is 2 (VP8L); an animation's mixed
  // format counts as lossy. Width and height are the canvas's, not a single frame's.
  int info(Bytes file, int page, PageInfo& out) const override {
    const Demuxer d = demux(file);
    WebPBitstreamFeatures features;
    if (!d || WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK)
      return IGE_INVALID_FILE_HEADER;
    if (page < 1 || page > frameCount(d)) return IGE_PAGE_NOT_FOUND;
    out.format = IG_FORMAT_WEBP;
    out.compression = features.format == 2 ? IG_COMPRESSION_LOSSLESS : IG_COMPRESSION_LOSSY;
    out.width = static_cast<int>(WebPDemuxGetI(d.get(), WEBP_FF_CANVAS_WIDTH));
    out.height = static_cast<int>(WebPDemuxGetI(d.get(), WEBP_FF_CANVAS_HEIGHT));
    out.bits_per_pixel = 24;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    const Demuxer d = demux(file);
    if (!d) return IGE_INVALID_FILE_HEADER;
    // Only an animation has pages past 1; a still picture is read with the plain decoder.
    const bool animated = WebPDemuxGetI(d.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG;
    if (!animated && page != 1) return IGE_PAGE_NOT_FOUND;
    const int e = animated ? loadFrame(file, page, progress, out, attributes.delay_cs)
                           : loadStill(file, progress, out);
    if (e) return e;
    // Metadata is read only after the pixels decode, and failing decodes leave attributes.metadata
    // untouched.
    attributes.metadata = readMetadata(d);
    return 0;
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    // Larger sides are refused up front rather than left to the encoder.
    if (image.width() > WEBP_MAX_DIMENSION || image.height() > WEBP_MAX_DIMENSION)
      return IGE_INVALID_ARGUMENT;
    // Two steps: encoding, then writing the file.
    progress.start(2);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    std::vector<uint8_t> file;
    int e = encode(image, options, writer);
    if (!e && !progress.advanceTo(1)) e = IGE_CANCELLED;
    if (!e) e = withMetadata(attributes, writer, file);
    // Cleared only after withMetadata, whose mux referred to this memory; every path through here
    // frees it.
    WebPMemoryWriterClear(&writer);
    if (e) return e;
    if (!out.write(file.data(), file.size())) return IGE_FILE_WRITE_ERROR;
    return progress.advanceTo(2) ? 0 : IGE_CANCELLED;
  }
};

}  // namespace

// Built on first use and shared by every caller.
const Codec& webpCodec() {
  static const WebpCodec codec;
  return codec;
}

}  // namespace ov
