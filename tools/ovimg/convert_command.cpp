/*
 * Implements the convert subcommand. parse reads the arguments after "convert" into a ConvertArgs,
 * and convertCommand picks an engine format code from --format or the output's extension and
 * checks --lossless and --tiff-compression against it. It then loads one page of the input through
 * a file descriptor and saves it with the combined save code. Exit status is 2 for a bad command
 * line or option mix, 1 when opening, loading or saving fails, and 0 on success.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands.h"
#include "engine_messages.h"
#include "format_names.h"
#include "ovengine/ovengine.h"

namespace ovimg {
namespace {

// When an option is absent, quality is 90, page is 1 (pages count from 1) and compression stays 0.
struct ConvertArgs {
  std::string in, out, format;
  int quality = 90;
  std::string tiff_compression;
  bool lossless = false;  // WebP, AVIF, HEIF, JPEG XL
  int page = 1;
};

// Accepts only a whole decimal number in [lo, hi]: an empty string or trailing text such as
// "12abc" fails, and values strtol saturates on overflow fall outside the range.
bool parseInt(const char* text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// False (after a message) on a bad command line.
bool parse(int argc, char** argv, ConvertArgs& a) {
  int positional = 0;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    // An option given as the last argument has no value, so it misses its branch and is rejected
    // below as incomplete.
    const bool has_value = i + 1 < argc;
    if (!std::strcmp(arg, "--format") && has_value) {
      a.format = argv[++i];
    } else if (!std::strcmp(arg, "--quality") && has_value) {
      if (!parseInt(argv[++i], 0, 100, a.quality)) {
        std::fprintf(stderr, "ovimg convert: quality must be 0..100, not '%s'\n", argv[i]);
        return false;
      }
    } else if (!std::strcmp(arg, "--lossless")) {
      a.lossless = true;
    } else if (!std::strcmp(arg, "--tiff-compression") && has_value) {
      a.tiff_compression = argv[++i];
    } else if (!std::strcmp(arg, "--page") && has_value) {
      if (!parseInt(argv[++i], 1, 1 << 30, a.page)) {
        std::fprintf(stderr, "ovimg convert: page must be 1 or more, not '%s'\n", argv[i]);
        return false;
      }
    } else if (arg[0] == '-' && arg[1] == '-') {
      std::fprintf(stderr, "ovimg convert: unknown or incomplete option '%s'\n", arg);
      return false;
    } else if (positional == 0) {
      a.in = arg, ++positional;
    } else if (positional == 1) {
      a.out = arg, ++positional;
    } else {
      std::fprintf(stderr, "ovimg convert: unexpected argument '%s'\n", arg);
      return false;
    }
  }
  if (positional != 2) {
    std::fputs("ovimg convert: need an input and an output file\n", stderr);
    return false;
  }
  return true;
}

}  // namespace

int convertCommand(int argc, char** argv) {
  ConvertArgs a;
  if (!parse(argc, argv, a)) return 2;
  // --format wins over the output's extension, so --format png with out.dat looks up "png".
  const std::string ext = a.format.empty() ? extensionOf(a.out) : a.format;
  const int format = formatForExtension(ext);
  if (!format) {
    std::fprintf(stderr, "ovimg convert: unknown output format '%s'\n", ext.c_str());
    return 2;
  }
  int compression = 0;
  if (a.lossless) {
    if (format != IG_FORMAT_WEBP && format != IG_FORMAT_AVIF && format != IG_FORMAT_HEIF && format != IG_FORMAT_JXL) {
      std::fputs("ovimg convert: --lossless needs a WebP, AVIF, HEIF or JPEG XL output\n", stderr);
      return 2;
    }
    compression = IG_COMPRESSION_LOSSLESS;
  }
  // The --lossless check above already rejects TIFF outputs, so the two never combine; an unknown
  // name (-1) or a non-TIFF output gives status 2.
  if (!a.tiff_compression.empty()) {
    compression = tiffCompressionForName(a.tiff_compression);
    if (format != IG_FORMAT_TIF || compression < 0) {
      std::fprintf(stderr, "ovimg convert: --tiff-compression needs a TIFF output and one of: %s\n",
                   tiffCompressionNames());
      return 2;
    }
  }

  // The descriptor is closed right after loading, whatever the result.
  const int fd = ::open(a.in.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "%s: %s\n", a.in.c_str(), engineErrorText(IGE_CANNOT_OPEN_FILE).c_str());
    return 1;
  }
  OV_IMAGE image = 0;
  // Returns an error count; above zero means failure, and the texts are read through
  // takeEngineErrors.
  const OV_ERRCOUNT loaded = IG_load_FD(fd, 0, a.page, &image);
  ::close(fd);
  if (loaded > 0) {
    std::fprintf(stderr, "%s: %s\n", a.in.c_str(), takeEngineErrors().c_str());
    return 1;
  }
  // Always set, with 90 when --quality is absent; the call takes no image, so it comes before the
  // save.
  IG_save_JPEG_quality_set(a.quality);
  const OV_ERRCOUNT saved = IG_save_file(image, a.out.c_str(), IG_SAVE_CODE(format, compression));
  if (saved > 0) std::fprintf(stderr, "%s: %s\n", a.out.c_str(), takeEngineErrors().c_str());
  IG_image_delete(image);
  return saved > 0 ? 1 : 0;
}

}  // namespace ovimg
