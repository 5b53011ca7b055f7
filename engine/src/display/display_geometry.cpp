/*
 * Turns an image record's display settings into a pair of exclusive rectangles, and maps points
 * between them in either direction with one floor-rounded integer routine called with the
 * rectangles swapped.
 */
#include "display/display_geometry.h"

#include <cstdint>
#include <limits>

namespace ov {
namespace {

// to_origin + floor((v - from_origin) * to_extent / from_extent), kept inside int32.
int32_t mapCoordinate(int32_t v, int32_t from_origin, int32_t from_extent, int32_t to_origin,
                      int32_t to_extent) {
  if (from_extent <= 0) return to_origin;
  // The product is formed in 64 bits: an offset of 65535 pixels times a device extent of that size
  // already passes the int32 range.
  const int64_t scaled = (int64_t{v} - from_origin) * to_extent;
  int64_t q = scaled / from_extent;
  // Division truncates toward zero; this steps negative quotients down to the floor: scaled -2
  // over extent 3 gives 0, corrected to -1.
  if (scaled % from_extent != 0 && scaled < 0) --q;
  const int64_t mapped = to_origin + q;
  // Results beyond int32 are clamped to its limits rather than wrapped.
  if (mapped < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (mapped > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(mapped);
}

void mapPoints(const OV_RECT& from, const OV_RECT& to, OV_POINT* points, int count) {
  for (int i = 0; i < count; ++i) {
    points[i].x =
        mapCoordinate(points[i].x, from.left, from.right - from.left, to.left, to.right - to.left);
    points[i].y =
        mapCoordinate(points[i].y, from.top, from.bottom - from.top, to.top, to.bottom - to.top);
  }
}

}  // namespace

OV_RECT deviceRect(const ImageRecord& rec) {
  if (rec.display.has_device_rect) return rec.display.device_rect;
  return OV_RECT{0, 0, rec.dib.width(), rec.dib.height()};
}

DisplayGeometry displayGeometry(const ImageRecord& rec) {
  DisplayGeometry g;
  g.device = deviceRect(rec);
  if (rec.has_image_rect) {
    const OV_RECT& r = rec.image_rect;  // inclusive
    // The stored rectangle includes its right and bottom edges: {10, 20, 99, 199} becomes {10, 20,
    // 100, 200}.
    g.image = OV_RECT{r.left, r.top, r.right + 1, r.bottom + 1};
  } else {
    g.image = OV_RECT{0, 0, rec.dib.width(), rec.dib.height()};
  }
  return g;
}

void deviceToImage(const DisplayGeometry& geometry, OV_POINT* points, int count) {
  mapPoints(geometry.device, geometry.image, points, count);
}

void imageToDevice(const DisplayGeometry& geometry, OV_POINT* points, int count) {
  mapPoints(geometry.image, geometry.device, points, count);
}

}  // namespace ov
