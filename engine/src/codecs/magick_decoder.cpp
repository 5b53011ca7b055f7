// ImageMagick (MagickCore 6) as a decoder for the rare formats. It runs with tight resource
// limits, one thread, no signal handlers and no message output, always with the coder named
// by the caller. One mutex serialises every call: the limits, the handlers and the coders'
// own state are process-wide.
#include "codecs/magick_decoder.h"

#include <magick/MagickCore.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "core/limits.h"
#include "core/resolution.h"

namespace ov {
namespace {

// What the pixel cache may take: 256 MiB of memory, the same of mapped memory, no disk.
// Without disk, an image beyond the area or memory limit fails instead of spilling to a
// temporary file. 32 M pixels is what 256 MiB holds at 8 bytes per pixel.
constexpr MagickSizeType kMemoryLimit = MagickSizeType{256} << 20;
constexpr MagickSizeType kAreaLimit = MagickSizeType{32} << 20;
constexpr MagickSizeType kListLimit = 64;
// The coders report rows through the progress monitor; a decode that runs longer is
// stopped there. ImageMagick's own time limit is not used: it counts from the first decode
// of the process and ends the whole process when it runs out.
constexpr auto kDecodeTime = std::chrono::seconds(30);

// The file name the coders see. Nothing can exist below /dev/null, so a coder that looks
// for companion files (Dr. Halo's palette) finds none.
constexpr const char* kNoFile = "/dev/null/ovengine";

// Refuses what no coder here needs: external programs and the formats that can reach the
// file system or other programs. It comes after the system's policy, and the last rule that
// matches decides. WPG files that embed PostScript never get here (see magick_wpg.cpp).
constexpr const char* kPolicy = R"(<policymap>
  <policy domain="delegate" rights="none" pattern="*"/>
  <policy domain="path" rights="none" pattern="@*"/>
  <policy domain="coder" rights="none"
          pattern="{PS,PS2,PS3,EPS,EPSF,EPSI,EPI,EPT,PDF,PDFA,XPS,PCL,MVG,MSL,SVG,MSVG,TEXT,TXT,LABEL,CAPTION,PANGO,URL,HTTP,HTTPS,FTP,FILE,EPHEMERAL,SHOW,WIN,X,MPR,MPRI,INLINE,HTML,SHTML}"/>
</policymap>)";

std::mutex& magickMutex() {
  static std::mutex m;
  return m;
}

void startMagick() {
  static std::once_flag once;
  std::call_once(once, [] {
    MagickCoreGenesis(nullptr, MagickFalse);
    // Errors come back in the exception structures; nothing is printed.
    SetWarningHandler(nullptr);
    SetErrorHandler(nullptr);
    ExceptionInfo* exception = AcquireExceptionInfo();
    SetMagickSecurityPolicy(kPolicy, exception);  // before the limits: it resets them
    DestroyExceptionInfo(exception);
    SetMagickResourceLimit(MemoryResource, kMemoryLimit);
    SetMagickResourceLimit(MapResource, kMemoryLimit);
    SetMagickResourceLimit(DiskResource, 0);
    SetMagickResourceLimit(AreaResource, kAreaLimit);
    SetMagickResourceLimit(WidthResource, kMaxSide);
    SetMagickResourceLimit(HeightResource, kMaxSide);
    SetMagickResourceLimit(ListLengthResource, kListLimit);
    SetMagickResourceLimit(ThreadResource, 1);
  });
}

struct InfoDeleter {
  void operator()(ImageInfo* p) const { DestroyImageInfo(p); }
};
struct ExceptionDeleter {
  void operator()(ExceptionInfo* p) const { DestroyExceptionInfo(p); }
};
struct ImageListDeleter {
  void operator()(Image* p) const { DestroyImageList(p); }
};
using InfoPtr = std::unique_ptr<ImageInfo, InfoDeleter>;
using ExceptionPtr = std::unique_ptr<ExceptionInfo, ExceptionDeleter>;
using ImagePtr = std::unique_ptr<Image, ImageListDeleter>;

// Progress of one call: decoding fills the first half of the units, copying the second.
constexpr int64_t kHalf = 1000;

struct Monitor {
  Progress* progress = nullptr;  // null: nothing reports (information only)
  std::chrono::steady_clock::time_point deadline;
  bool timed_out = false;
  bool cancelled = false;
};

MagickBooleanType monitorCall(const char* tag, const MagickOffsetType offset,
                              const MagickSizeType span, void* data) {
  auto* m = static_cast<Monitor*>(data);
  if (std::chrono::steady_clock::now() > m->deadline) {
    m->timed_out = true;
    return MagickFalse;
  }
  if (m->progress && span > 0 && std::strncmp(tag, "Load/", 5) == 0) {
    const auto done = static_cast<int64_t>(std::min<MagickSizeType>(offset, span) * kHalf / span);
    if (!m->progress->advanceTo(done)) m->cancelled = true;
  }
  return m->cancelled ? MagickFalse : MagickTrue;
}

InfoPtr makeInfo(const char* coder, const MagickOptions& options) {
  InfoPtr info(AcquireImageInfo());
  CopyMagickString(info->magick, coder, MaxTextExtent);
  CopyMagickString(info->filename, kNoFile, MaxTextExtent);
  info->affirm = MagickTrue;
  if (!options.size.empty()) CloneString(&info->size, options.size.c_str());
  if (options.density_dpi > 0)
    CloneString(&info->density, std::to_string(options.density_dpi).c_str());
  if (options.first_image_only) {
    info->scene = 0;
    info->number_scenes = 1;
  }
  return info;
}

bool failed(const ExceptionInfo* e, bool warnings_fail = false) {
  return e->severity >= (warnings_fail ? WarningException : ErrorException);
}

// The header's size against what the file could hold at the coder's best compression.
int checkClaimedSize(Bytes file, const char* coder, const MagickOptions& options) {
  if (options.max_pixels_per_byte <= 0) return 0;
  InfoPtr info = makeInfo(coder, options);
  ExceptionPtr exception(AcquireExceptionInfo());
  ImagePtr list(PingBlob(info.get(), file.data(), file.size(), exception.get()));
  if (!list || failed(exception.get())) return IGE_INVALID_FILE_HEADER;
  const Image* first = GetFirstImageInList(list.get());
  const double pixels = static_cast<double>(first->columns) * static_cast<double>(first->rows);
  const double room = static_cast<double>(file.size()) * options.max_pixels_per_byte;
  return pixels > room ? IGE_INVALID_FILE_HEADER : 0;
}

// Decodes the first image; null with an error code on any failure.
ImagePtr decode(Bytes file, const char* coder, const MagickOptions& options, Monitor& monitor,
                int& rc) {
  rc = IGE_INVALID_FILE_HEADER;
  if (file.empty()) return nullptr;
  if ((rc = checkClaimedSize(file, coder, options)) != 0) return nullptr;
  rc = IGE_INVALID_FILE_HEADER;
  InfoPtr info = makeInfo(coder, options);
  monitor.deadline = std::chrono::steady_clock::now() + kDecodeTime;
  SetImageInfoProgressMonitor(info.get(), monitorCall, &monitor);
  ExceptionPtr exception(AcquireExceptionInfo());
  ImagePtr list(BlobToImage(info.get(), file.data(), file.size(), exception.get()));
  if (monitor.cancelled) {
    rc = IGE_CANCELLED;
    return nullptr;
  }
  if (!list || failed(exception.get(), options.warnings_fail) || monitor.timed_out) return nullptr;
  // Only the first image is kept; the rest of the list goes now.
  Image* first = GetFirstImageInList(list.release());
  if (Image* rest = SplitImageList(first)) DestroyImageList(rest);
  list.reset(first);
  if (!dimensionsAllowed(first->columns, first->rows)) return nullptr;
  // Photo CD pixels are YCC and CMYK ones need their black; everything becomes sRGB the way
  // ImageMagick's own writers do it.
  const ColorspaceType cs = first->colorspace;
  if (cs != sRGBColorspace && cs != RGBColorspace && cs != GRAYColorspace &&
      cs != LinearGRAYColorspace) {
    if (!TransformImageColorspace(first, sRGBColorspace) || failed(&first->exception))
      return nullptr;
  }
  rc = 0;
  return list;
}

struct Rgb {
  uint8_t r, g, b;
};

uint8_t overWhite(uint8_t colour, uint8_t alpha) {
  return static_cast<uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

Rgb rgbOf(const PixelPacket& p, bool matte) {
  Rgb c{ScaleQuantumToChar(GetPixelRed(&p)), ScaleQuantumToChar(GetPixelGreen(&p)),
        ScaleQuantumToChar(GetPixelBlue(&p))};
  if (matte) {
    const uint8_t a = ScaleQuantumToChar(static_cast<Quantum>(QuantumRange - GetPixelOpacity(&p)));
    if (a != 255) c = {overWhite(c.r, a), overWhite(c.g, a), overWhite(c.b, a)};
  }
  return c;
}

uint32_t key(Rgb c) {
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// How the engine holds the decoded picture.
enum class Kind { kBilevel, kGray, kColourMap, kCounted, kRgb };

struct Shape {
  Kind kind = Kind::kRgb;
  std::unordered_map<uint32_t, uint8_t> colours;  // kCounted: colour -> palette index
};

// One pass over the pixels: black and white only, grey only, or few enough colours.
int classify(const Image* image, const MagickOptions& options, Shape& shape) {
  const bool matte = image->matte != MagickFalse;
  const bool colour_map =
      image->storage_class == PseudoClass && !matte && image->colors > 0 && image->colors <= 256;
  bool bilevel = true, gray = true, counting = options.palette_from_colours;
  ExceptionInfo* exception = const_cast<ExceptionInfo*>(&image->exception);
  const auto width = static_cast<ssize_t>(image->columns);
  for (ssize_t y = 0; y < static_cast<ssize_t>(image->rows); ++y) {
    const PixelPacket* p = GetVirtualPixels(image, 0, y, image->columns, 1, exception);
    if (!p) return IGE_INVALID_FILE_HEADER;
    for (ssize_t x = 0; x < width; ++x) {
      const Rgb c = rgbOf(p[x], matte);
      const bool black = (c.r | c.g | c.b) == 0, white = (c.r & c.g & c.b) == 255;
      bilevel = bilevel && (black || white);
      gray = gray && c.r == c.g && c.g == c.b;
      if (counting) {
        shape.colours.emplace(key(c), static_cast<uint8_t>(shape.colours.size()));
        counting = shape.colours.size() <= 256;
      }
    }
    if (!bilevel && !gray && !colour_map && !counting) break;
  }
  shape.kind = bilevel      ? Kind::kBilevel
               : gray       ? Kind::kGray
               : colour_map ? Kind::kColourMap
               : counting   ? Kind::kCounted
                            : Kind::kRgb;
  return 0;
}

int depthOf(Kind kind) {
  switch (kind) {
    case Kind::kBilevel:
      return 1;
    case Kind::kGray:
    case Kind::kColourMap:
    case Kind::kCounted:
      return 8;
    case Kind::kRgb:
      break;
  }
  return 24;
}

// Coders that leave the unit open (PICT) mean dots per inch.
int32_t toPpm(double resolution, ResolutionType units) {
  return units == PixelsPerCentimeterResolution ? dpcmToPpm(resolution) : dpiToPpm(resolution);
}

void setPalette(const Image* image, const Shape& shape, Dib& out) {
  OV_RGBQUAD* palette = out.palette();
  switch (shape.kind) {
    case Kind::kBilevel:
      palette[0] = {0, 0, 0, 0};
      palette[1] = {255, 255, 255, 0};
      break;
    case Kind::kGray:
      out.setGrayPalette();
      break;
    case Kind::kColourMap:
      std::memset(palette, 0, sizeof(OV_RGBQUAD) * 256);
      for (size_t i = 0; i < image->colors; ++i) {
        const Rgb c = rgbOf(image->colormap[i], false);
        palette[i] = {c.b, c.g, c.r, 0};
      }
      break;
    case Kind::kCounted:
      std::memset(palette, 0, sizeof(OV_RGBQUAD) * 256);
      for (const auto& [k, i] : shape.colours)
        palette[i] = {static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8),
                      static_cast<uint8_t>(k >> 16), 0};
      break;
    case Kind::kRgb:
      break;
  }
}

void copyRow(const PixelPacket* p, const IndexPacket* indexes, size_t width, bool matte,
             const Shape& shape, uint8_t* dst) {
  for (size_t x = 0; x < width; ++x) {
    const Rgb c = rgbOf(p[x], matte);
    switch (shape.kind) {
      case Kind::kBilevel:
        if (c.r) dst[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        break;
      case Kind::kGray:
        dst[x] = c.r;
        break;
      case Kind::kColourMap:
        dst[x] = static_cast<uint8_t>(GetPixelIndex(indexes + x));
        break;
      case Kind::kCounted:
        dst[x] = shape.colours.at(key(c));
        break;
      case Kind::kRgb:
        dst[3 * x] = c.b, dst[3 * x + 1] = c.g, dst[3 * x + 2] = c.r;
        break;
    }
  }
}

int copyPixels(const Image* image, const Shape& shape, Progress& progress, Dib& out) {
  const int width = static_cast<int>(image->columns), height = static_cast<int>(image->rows);
  if (int rc = out.allocate(width, height, depthOf(shape.kind), true); rc != 0) return rc;
  setPalette(image, shape, out);
  out.setResolution(toPpm(image->x_resolution, image->units),
                    toPpm(image->y_resolution, image->units));
  ExceptionInfo* exception = const_cast<ExceptionInfo*>(&image->exception);
  const bool matte = image->matte != MagickFalse;
  for (int y = 0; y < height; ++y) {
    const PixelPacket* p = GetVirtualPixels(image, 0, y, image->columns, 1, exception);
    if (!p) return IGE_INVALID_FILE_HEADER;
    copyRow(p, GetVirtualIndexQueue(image), image->columns, matte, shape, out.row(y));
    if (!progress.advanceTo(kHalf + (y + 1) * kHalf / height)) return IGE_CANCELLED;
  }
  return 0;
}

}  // namespace

int magickInfo(Bytes file, const char* coder, const MagickOptions& options, PageInfo& out) {
  startMagick();
  std::lock_guard lock(magickMutex());
  Monitor monitor;
  int rc = 0;
  ImagePtr image = decode(file, coder, options, monitor, rc);
  if (!image) return rc;
  // The depth depends on the colours, so the pixels are read as loading would read them.
  Shape shape;
  if ((rc = classify(image.get(), options, shape)) != 0) return rc;
  out.width = static_cast<int>(image->columns);
  out.height = static_cast<int>(image->rows);
  out.bits_per_pixel = depthOf(shape.kind);
  out.x_ppm = toPpm(image->x_resolution, image->units);
  out.y_ppm = toPpm(image->y_resolution, image->units);
  return 0;
}

int magickLoad(Bytes file, const char* coder, const MagickOptions& options, Progress& progress,
               Dib& out, ImageAttributes& attributes) {
  (void)attributes;  // none of these formats marks a transparent colour
  startMagick();
  std::lock_guard lock(magickMutex());
  progress.start(2 * kHalf);
  Monitor monitor;
  monitor.progress = &progress;
  int rc = 0;
  ImagePtr image = decode(file, coder, options, monitor, rc);
  if (!image) return rc;
  Shape shape;
  if ((rc = classify(image.get(), options, shape)) != 0) return rc;
  Dib dib;
  if ((rc = copyPixels(image.get(), shape, progress, dib)) != 0) return rc;
  out = std::move(dib);
  return 0;
}

namespace {

// ImageMagick keeps its 8-bit to quantum scaling private.
Quantum charToQuantum(uint8_t v) {
  return static_cast<Quantum>(v * (static_cast<double>(QuantumRange) / 255.0) + 0.5);
}

// Fills `image` (already sized) with the pixels of `dib`, as a colour-mapped image when
// the Dib has a palette.
int fillImage(const Dib& dib, Image* image, Progress& progress) {
  const int width = dib.width(), height = dib.height(), bpp = dib.bitsPerPixel();
  if (bpp <= 8) {
    if (!AcquireImageColormap(image, static_cast<size_t>(dib.paletteSize())))
      return IGE_OUT_OF_MEMORY;
    for (int i = 0; i < dib.paletteSize(); ++i) {
      const OV_RGBQUAD& q = dib.palette()[i];
      image->colormap[i].red = charToQuantum(q.red);
      image->colormap[i].green = charToQuantum(q.green);
      image->colormap[i].blue = charToQuantum(q.blue);
      image->colormap[i].opacity = OpaqueOpacity;
    }
  }
  progress.start(height);
  for (int y = 0; y < height; ++y) {
    PixelPacket* q = QueueAuthenticPixels(image, 0, y, image->columns, 1, &image->exception);
    if (!q) return IGE_OUT_OF_MEMORY;
    IndexPacket* indexes = GetAuthenticIndexQueue(image);
    for (int x = 0; x < width; ++x) {
      if (bpp <= 8) {
        const uint32_t i = dib.indexAt(x, y);
        SetPixelIndex(indexes + x, i);
        q[x] = image->colormap[i];
      } else {
        const uint8_t* bgr = dib.row(y) + 3 * static_cast<size_t>(x);
        SetPixelRed(q + x, charToQuantum(bgr[2]));
        SetPixelGreen(q + x, charToQuantum(bgr[1]));
        SetPixelBlue(q + x, charToQuantum(bgr[0]));
        SetPixelOpacity(q + x, OpaqueOpacity);
      }
    }
    if (!SyncAuthenticPixels(image, &image->exception)) return IGE_OUT_OF_MEMORY;
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  return 0;
}

}  // namespace

int magickSave(const Dib& dib, const char* coder, Progress& progress, FileSink& out) {
  startMagick();
  std::lock_guard lock(magickMutex());
  InfoPtr info(AcquireImageInfo());
  CopyMagickString(info->magick, coder, MaxTextExtent);
  ImagePtr image(AcquireImage(info.get()));
  if (!image || !SetImageExtent(image.get(), dib.width(), dib.height())) return IGE_OUT_OF_MEMORY;
  if (int rc = fillImage(dib, image.get(), progress); rc != 0) return rc;
  image->depth = 8;
  const OV_BITMAPINFOHEADER* h = dib.header();
  image->units = PixelsPerInchResolution;
  image->x_resolution = h->biXPelsPerMeter * 0.0254;
  image->y_resolution = h->biYPelsPerMeter * 0.0254;
  // The coder name in front of the file name decides the format; nothing is guessed.
  FormatLocaleString(info->filename, MaxTextExtent, "%s:", coder);
  ExceptionPtr exception(AcquireExceptionInfo());
  size_t length = 0;
  void* blob = ImageToBlob(info.get(), image.get(), &length, exception.get());
  const std::unique_ptr<void, void* (*)(void*)> owned(blob, RelinquishMagickMemory);
  if (!blob || length == 0 || failed(exception.get())) return IGE_FILE_WRITE_ERROR;
  if (!out.write(blob, length)) return IGE_FILE_WRITE_ERROR;
  return 0;
}

}  // namespace ov
