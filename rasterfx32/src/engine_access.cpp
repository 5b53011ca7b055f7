/*
 * Thin wrappers over the engine's area calls in OV_AREA_FORMAT. readArea asks the engine for the
 * area's byte count and compares it with the rectangle's pixels times bytes per pixel before
 * filling its buffer, so another depth is refused rather than misread; writeArea expects a buffer
 * from readArea.
 */
#include "engine_access.h"

#include <cstddef>
#include <new>

namespace rfx {

void recordError(const char* module, int line, int32_t code) { IG_error_set(module, line, code, 0, 0); }

int32_t areaSize(OV_IMAGE image, const OV_RECT* rect, int32_t& size) {
  // Zeroed first so a failing call leaves 0.
  size = 0;
  return IG_DIB_area_size_get(image, rect, OV_AREA_FORMAT, &size);
}

std::vector<uint8_t> areaBuffer(int32_t size, int32_t spare) {
  if (size <= 0) return {};
  try {
    return std::vector<uint8_t>(static_cast<size_t>(size) + static_cast<size_t>(spare), 0);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

Size sizeOf(OV_IMAGE image) {
  Size s;
  if (IG_image_dimensions_get(image, &s.width, &s.height, &s.bits) != 0) return {};
  return s;
}

bool readArea(OV_IMAGE image, const OV_RECT& rect, int bytes_per_pixel,
              std::vector<uint8_t>& buffer, int32_t spare) {
  int32_t size = 0;
  if (areaSize(image, &rect, size) != 0) return false;
  // Computed in 64 bits so large rectangles cannot overflow; a 10 x 5 rectangle at 3 bytes gives
  // 150.
  const int64_t expected = (int64_t{rect.right} - rect.left + 1) *
                           (int64_t{rect.bottom} - rect.top + 1) * bytes_per_pixel;
  if (size != expected) return false;
  try {
    buffer.resize(static_cast<size_t>(size) + static_cast<size_t>(spare));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return IG_DIB_area_get(image, &rect, buffer.data(), OV_AREA_FORMAT) == 0;
}

bool writeArea(OV_IMAGE image, const OV_RECT& rect, const std::vector<uint8_t>& buffer) {
  return IG_DIB_area_set(image, &rect, buffer.data(), OV_AREA_FORMAT) == 0;
}

}  // namespace rfx
