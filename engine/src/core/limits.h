// Size limits that keep a hostile header from taking the machine's memory.
#pragma once

#include <cstdint>

namespace ov {

inline constexpr int64_t kMaxSide = 65535;
inline constexpr int64_t kMaxPixels = 1'000'000'000;

inline bool dimensionsAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= kMaxPixels;
}

// Pictures up to this size are taken on trust. A larger one must come with data enough to
// paint it at `max_pixels_per_byte`, the best its compression does: a huge picture in a small
// file is forged and would only cost memory.
inline constexpr int64_t kAlwaysPlausiblePixels = int64_t{16} << 20;
// About LZW's best (strings of up to 4095 pixels for 12-bit codes), and far beyond what the
// image codecs of today reach on any real picture.
inline constexpr int64_t kMaxPixelsPerByte = 2731;

inline bool plausibleForSize(int64_t width, int64_t height, uint64_t file_size,
                             int64_t max_pixels_per_byte = kMaxPixelsPerByte) {
  const int64_t pixels = width * height;
  return pixels <= kAlwaysPlausiblePixels ||
         static_cast<uint64_t>(pixels / max_pixels_per_byte) <= file_size;
}

// Both: what a loader checks before it allocates for a picture the header describes.
inline bool pictureAllowed(int64_t width, int64_t height, uint64_t file_size) {
  return dimensionsAllowed(width, height) && plausibleForSize(width, height, file_size);
}

}  // namespace ov
