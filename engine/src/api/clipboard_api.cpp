// The clipboard role: pictures travel as packed DIBs through the program's window services.
#include <cstring>
#include <new>
#include <vector>

#include "codecs/packed_dib.h"
#include "core/error_list.h"
#include "core/host.h"
#include "core/image_table.h"
#include "core/limits.h"
#include "core/progress.h"
#include "core/rect.h"
#include "ovengine/ovengine.h"
#include "process/geometry.h"
#include "process/pixel_convert.h"

using namespace ov;

namespace {

// Far more than the largest image the engine accepts, so that a bad size is never allocated.
constexpr uint32_t kMaxClipboardBytes = 0xF0000000u;

// Sends either the whole picture or a cropped copy of `area`, and returns 0 or an error code.
// `area` is inclusive, so on a 100×50 picture `{0,0,99,49}` counts as whole and is packed
// directly. Any other area is cropped first without progress reporting.
int putOnClipboard(const Dib& dib, const OV_RECT& area) {
  const OV_HOST h = host::table();
  if (!h.clip_put_dib) return IGE_WINDOW_SERVICE_FAILED;
  const bool whole = area.left == 0 && area.top == 0 && area.right == dib.width() - 1 &&
                     area.bottom == dib.height() - 1;
  Dib part;
  if (!whole) {
    Progress silent{Progress::Silent{}};
    if (int rc = cropImage(dib, area, part, silent); rc != 0) return rc;
  }
  const std::vector<uint8_t> bytes = packedDibBytes(whole ? dib : part);
  // An empty packing result is treated as out of memory.
  if (bytes.empty()) return IGE_OUT_OF_MEMORY;
  // The host service takes a 32-bit byte count, so larger packings are refused before the cast
  // below.
  if (bytes.size() > kMaxClipboardBytes) return IGE_INVALID_ARGUMENT;
  return h.clip_put_dib(h.ctx, bytes.data(), static_cast<uint32_t>(bytes.size()))
             ? 0
             : IGE_WINDOW_SERVICE_FAILED;
}

// Writes `colour` into every pixel of the inclusive `area`. For 24-bit pixels the bytes go in
// blue, green, red order. For other depths the nearest palette index is looked up once, before the
// loops, and written as a packed index of `bpp` bits.
void fillArea(Dib& dib, const OV_RECT& area, const OV_RGB& colour) {
  const int bpp = dib.bitsPerPixel();
  const uint32_t index = bpp == 24
                             ? 0
                             : static_cast<uint32_t>(nearestPaletteIndex(
                                   dib.palette(), dib.paletteSize(), colour.r, colour.g, colour.b));
  for (int y = area.top; y <= area.bottom; ++y) {
    uint8_t* row = dib.row(y);
    for (int x = area.left; x <= area.right; ++x) {
      if (bpp == 24) {
        row[x * 3] = colour.b;
        row[x * 3 + 1] = colour.g;
        row[x * 3 + 2] = colour.r;
      } else {
        setPackedIndex(row, x, bpp, index);
      }
    }
  }
}

}  // namespace

extern "C" {

// Uses `readImage` because copying leaves the picture unchanged. `clipToImage` turns the optional
// rectangle into an inclusive area inside the picture, and the clipboard result is passed through
// `err.result`.
OV_ERRCOUNT IG_clipboard_copy(OV_IMAGE image, const OV_RECT* rect) {
  ErrorScope err("clipboard");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  OV_RECT area{};
  if (int rc = clipToImage(rec->dib, rect, area); rc != 0) return err.fail(rc, __LINE__);
  return err.result(putOnClipboard(rec->dib, area), __LINE__);
}

// `fill` is checked before anything else. `findImage` is used rather than `readImage` because the
// picture's pixels get overwritten.
OV_ERRCOUNT IG_clipboard_cut(OV_IMAGE image, const OV_RECT* rect, const OV_RGB* fill) {
  ErrorScope err("clipboard");
  if (!fill) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  ImageRecord* rec = findImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  OV_RECT area{};
  if (int rc = clipToImage(rec->dib, rect, area); rc != 0) return err.fail(rc, __LINE__);
  // The picture stays as it was unless it reached the clipboard.
  if (int rc = putOnClipboard(rec->dib, area); rc != 0) return err.fail(rc, __LINE__);
  fillArea(rec->dib, area, *fill);
  return 0;
}

OV_BOOL IG_clipboard_paste_available(void) {
  const OV_HOST h = host::table();
  // Reports 0 rather than failing when the host has no `clip_has_dib` service.
  return h.clip_has_dib && h.clip_has_dib(h.ctx) ? 1 : 0;
}

// Reads the clipboard in two calls to the same service. The first passes no buffer and asks only
// for the size. The second copies into a buffer of that size. The bytes are then loaded as a
// packed DIB and added as a new image.
OV_ERRCOUNT IG_clipboard_paste(OV_IMAGE* image) {
  ErrorScope err("clipboard");
  if (!image) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  *image = 0;
  const OV_HOST h = host::table();
  if (!h.clip_get_dib) return err.fail(IGE_WINDOW_SERVICE_FAILED, __LINE__);
  const uint32_t size = h.clip_get_dib(h.ctx, nullptr, 0);
  if (size == 0) return err.fail(IGE_WINDOW_SERVICE_FAILED, __LINE__);
  if (size > kMaxClipboardBytes) return err.fail(IGE_INVALID_FILE_HEADER, __LINE__);
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return err.fail(IGE_OUT_OF_MEMORY, __LINE__);
  }
  // The clipboard may have changed in between: only what was copied counts.
  const uint32_t copied = h.clip_get_dib(h.ctx, bytes.data(), size);
  if (copied == 0) return err.fail(IGE_WINDOW_SERVICE_FAILED, __LINE__);
  // If the second call reports more bytes than the buffer holds, only the buffer's size is kept.
  bytes.resize(std::min(copied, size));
  Dib dib;
  Progress progress;
  if (int rc = loadPackedDib(Bytes(bytes.data(), bytes.size()), progress, dib); rc != 0)
    return err.fail(rc, __LINE__);
  *image = addImage(std::move(dib));
  // `addImage` gives 0 when it cannot store the picture.
  return *image ? 0 : err.fail(IGE_OUT_OF_MEMORY, __LINE__);
}

}  // extern "C"
