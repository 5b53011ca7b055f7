#include "codecs/png_deflate.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <limits>
#include <span>

namespace ov {
namespace {

// From the fastest to the slowest.
constexpr Deflate kCandidates[] = {{2, Z_DEFAULT_STRATEGY, PNG_FILTER_UP},
                                   {6, Z_RLE, PNG_ALL_FILTERS},
                                   {2, Z_DEFAULT_STRATEGY, PNG_ALL_FILTERS},
                                   {6, Z_DEFAULT_STRATEGY, PNG_ALL_FILTERS}};
// A slower candidate must save this share of the faster one's bytes to be worth its time.
constexpr double kWorthIt = 0.97;
constexpr int kStrips = 8;
constexpr int kStripRows = 16;

[[noreturn]] void onError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

void count(png_structp png, png_bytep, size_t length) {
  *static_cast<size_t*>(png_get_io_ptr(png)) += length;
}
void flushNothing(png_structp) {}

// The bytes the sample's rows take as a PNG deflated with `d`; the largest size on failure.
size_t sampleSize(const Dib& image, bool grey, const int* rows, int count_rows, Deflate d) {
  size_t bytes = 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  size_t result = std::numeric_limits<size_t>::max();
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_set_write_fn(png, &bytes, count, flushNothing);
    png_set_compression_level(png, d.level);
    png_set_compression_strategy(png, d.strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, d.filters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(count_rows), 8,
                 grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!grey) png_set_bgr(png);
    for (int i = 0; i < count_rows; ++i) png_write_row(png, image.row(rows[i]));
    png_write_end(png, nullptr);
    result = bytes;
  }
  png_destroy_write_struct(&png, &info);
  return result;
}

}  // namespace

Deflate chooseDeflate(const Dib& image, bool grey) {
  const int height = image.height();
  if (height < kStrips * kStripRows * 2) return kCandidates[3];  // small: any choice is quick
  // Strips spread evenly over the picture, so that sky and ground both count.
  int rows[kStrips * kStripRows];
  int n = 0;
  for (int strip = 0; strip < kStrips; ++strip) {
    const int first = static_cast<int>(int64_t{height - kStripRows} * strip / (kStrips - 1));
    for (int r = 0; r < kStripRows; ++r) rows[n++] = first + r;
  }
  Deflate best = kCandidates[0];
  size_t smallest = sampleSize(image, grey, rows, n, best);
  for (const Deflate& d : std::span(kCandidates).subspan(1)) {
    const size_t size = sampleSize(image, grey, rows, n, d);
    if (size < smallest * kWorthIt) {
      smallest = size;
      best = d;
    }
  }
  return best;
}

}  // namespace ov
