/*
 * Exports for the image table. These functions validate a handle, delete or duplicate an image,
 * create one from raw pixels, read or change its size, resolution and palette entries, and set the
 * optional image rectangle. Read-only calls look records up with `readImage`, and changing calls
 * use `findImage`. Every exported call except `IG_image_is_valid`, `IG_convert_PPM_to_DPI` and
 * `IG_image_is_gray` reports failure through `ErrorScope`. Resolutions are stored as pixels per
 * metre and converted with the helper below.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "core/block_copy.h"
#include "core/error_list.h"
#include "core/image_table.h"
#include "core/rect.h"
#include "core/resolution.h"
#include "core/progress.h"
#include "ovengine/ovengine.h"

using namespace ov;

namespace {

// dots per unit as num/den to pixels per metre, rounded; -1 when out of range
int64_t toPixelsPerMetre(int32_t num, int32_t den, int32_t units) {
  // Example: 300 dots per inch (300/1) gives 300·10000/254 ≈ 11811.02, which rounds to 11811. With
  // no units, only 0 is accepted.
  if (den <= 0 || num < 0) return -1;
  double per_metre;
  if (units == OV_RES_PER_INCH)
    per_metre = static_cast<double>(num) / den * 10000.0 / 254.0;
  else if (units == OV_RES_PER_CENTIMETRE)
    per_metre = static_cast<double>(num) / den * 100.0;
  else if (units == OV_RES_NONE)
    return num == 0 ? 0 : -1;
  else
    return -1;
  // Values above the 32-bit range are refused, so the caller's cast to `int32_t` keeps the value.
  if (per_metre > std::numeric_limits<int32_t>::max()) return -1;
  return std::llround(per_metre);
}

}  // namespace

extern "C" {

// A question only: it must not count as a change, which would start the kept view afresh.
OV_BOOL IG_image_is_valid(OV_IMAGE image) { return image != 0 && readImage(image) != nullptr; }

OV_ERRCOUNT IG_image_delete(OV_IMAGE image) {
  ErrorScope err("image");
  return err.result(removeImage(image) ? 0 : IGE_INVALID_IMAGE, __LINE__);
}

// Builds a new record of the same size and depth, then copies the header, the palette and then the
// pixels. Next it copies the attributes, the image rectangle and the display state. If the copy is
// cancelled or a step fails, the unfinished record is released by its `unique_ptr`.
OV_ERRCOUNT IG_image_duplicate(OV_IMAGE image, OV_IMAGE* copy) {
  ErrorScope err("image");
  if (!copy) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  const ImageRecord* src = readImage(image);
  if (!src) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  auto rec = std::make_unique<ImageRecord>();
  const Dib& s = src->dib;
  if (int rc = rec->dib.allocate(s.width(), s.height(), s.bitsPerPixel(), false); rc != 0)
    return err.fail(rc, __LINE__);
  std::memcpy(rec->dib.header(), s.header(), sizeof(OV_BITMAPINFOHEADER));
  std::memcpy(rec->dib.palette(), s.palette(), sizeof(OV_RGBQUAD) * s.paletteSize());
  {
    // A large duplicate reports progress and can be cancelled.
    Progress progress(s.height());
    // Converts bytes copied into rows for progress. For example, 1000 rows of 4000000 bytes with
    // 1000000 done reports row 250.
    const auto step = [&](size_t done, size_t total) {
      return progress.advanceTo(static_cast<int64_t>(done * static_cast<size_t>(s.height()) / total));
    };
    if (!copyBlock(rec->dib.bits(), s.bits(), s.pixelBytes(), step))
      return err.fail(IGE_CANCELLED, __LINE__);
  }
  rec->attributes = src->attributes;
  rec->has_image_rect = src->has_image_rect;
  rec->image_rect = src->image_rect;
  rec->display = src->display;
  *copy = addImage(std::move(rec));
  return *copy ? 0 : err.fail(IGE_OUT_OF_MEMORY, __LINE__);
}

OV_ERRCOUNT IG_image_create_DIB_ex(int32_t width, int32_t height, int32_t bits_per_pixel,
                                   uint32_t compression, const void* pixels, OV_IMAGE* image) {
  ErrorScope err("image");
  // Only uncompressed pixels (compression 0) are accepted. When `pixels` is given, `pixelBytes()`
  // bytes are copied from it.
  if (!image || compression != 0) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  Dib dib;
  if (int rc = dib.allocate(width, height, bits_per_pixel, pixels == nullptr); rc != 0)
    return err.fail(rc, __LINE__);
  if (pixels) std::memcpy(dib.bits(), pixels, dib.pixelBytes());
  *image = addImage(std::move(dib));
  return *image ? 0 : err.fail(IGE_OUT_OF_MEMORY, __LINE__);
}

OV_ERRCOUNT IG_image_dimensions_get(OV_IMAGE image, int32_t* width, int32_t* height,
                                    int32_t* bits_per_pixel) {
  ErrorScope err("image");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (width) *width = rec->dib.width();
  if (height) *height = rec->dib.height();
  if (bits_per_pixel) *bits_per_pixel = rec->dib.bitsPerPixel();
  return 0;
}

OV_ERRCOUNT IG_image_DIB_pntr_get(OV_IMAGE image, OV_BITMAPINFOHEADER** dib) {
  ErrorScope err("image");
  ImageRecord* rec = findImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (!dib) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  *dib = rec->dib.header();
  return 0;
}

int32_t IG_convert_PPM_to_DPI(int32_t pixels_per_metre) {
  return ppmToDpi(pixels_per_metre);
}

OV_ERRCOUNT IG_image_resolution_get(OV_IMAGE image, int32_t* x_num, int32_t* x_den,
                                    int32_t* y_num, int32_t* y_den, int32_t* units) {
  ErrorScope err("image");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  const OV_BITMAPINFOHEADER* h = rec->dib.header();
  // Resolution is always reported in dots per inch with denominators of 1, whatever units were
  // used to set it.
  if (x_num) *x_num = IG_convert_PPM_to_DPI(h->biXPelsPerMeter);
  if (y_num) *y_num = IG_convert_PPM_to_DPI(h->biYPelsPerMeter);
  if (x_den) *x_den = 1;
  if (y_den) *y_den = 1;
  if (units) *units = OV_RES_PER_INCH;
  return 0;
}

OV_ERRCOUNT IG_image_resolution_set(OV_IMAGE image, int32_t x_num, int32_t x_den, int32_t y_num,
                                    int32_t y_den, int32_t units) {
  ErrorScope err("image");
  ImageRecord* rec = findImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  // Both axes are converted before anything is written, so a bad y value leaves x unchanged as
  // well.
  const int64_t x = toPixelsPerMetre(x_num, x_den, units);
  const int64_t y = toPixelsPerMetre(y_num, y_den, units);
  if (x < 0 || y < 0) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  rec->dib.setResolution(static_cast<int32_t>(x), static_cast<int32_t>(y));
  return 0;
}

OV_BOOL IG_image_is_gray(OV_IMAGE image) {
  const ImageRecord* rec = readImage(image);
  return rec && rec->dib.isGrayRamp();
}

OV_ERRCOUNT IG_palette_entry_get(OV_IMAGE image, int32_t index, OV_RGB* colour) {
  ErrorScope err("image");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  // `index` must be below the picture's palette size.
  if (!colour || index < 0 || index >= rec->dib.paletteSize())
    return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  const OV_RGBQUAD& q = rec->dib.palette()[index];
  *colour = OV_RGB{q.blue, q.green, q.red};
  return 0;
}

OV_ERRCOUNT IG_palette_entry_set(OV_IMAGE image, const OV_RGB* colour, int32_t index) {
  ErrorScope err("image");
  ImageRecord* rec = findImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (!colour || index < 0 || index >= rec->dib.paletteSize())
    return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  rec->dib.palette()[index] = OV_RGBQUAD{colour->b, colour->g, colour->r, 0};
  return 0;
}

OV_ERRCOUNT IG_image_rect_get(OV_IMAGE image, OV_RECT* rect) {
  ErrorScope err("image");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (!rect) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  *rect = rec->has_image_rect
              ? rec->image_rect
              : OV_RECT{0, 0, rec->dib.width() - 1, rec->dib.height() - 1};
  return 0;
}

OV_ERRCOUNT IG_image_rect_set(OV_IMAGE image, const OV_RECT* rect) {
  ErrorScope err("image");
  ImageRecord* rec = findImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (!rect) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  // The rectangle must lie inside the picture, as checked by `rectInside`.
  if (!rectInside(*rect, rec->dib)) return err.fail(IGE_INVALID_RECTANGLE, __LINE__);
  rec->has_image_rect = true;
  rec->image_rect = *rect;
  return 0;
}

}  // extern "C"
