// The engine's images, by handle. Handles count up from 1 and are never reused while the
// process runs, so a stale handle can never reach a newer image.
#pragma once

#include <memory>

#include "codecs/codec.h"
#include "core/dib.h"
#include "core/display_state.h"
#include "display/render_cache.h"
#include "ovengine/ov_types.h"

namespace ov {

struct ImageRecord {
  Dib dib;
  ImageAttributes attributes;
  // Sub-rectangle for display and printing; unset means the whole image.
  bool has_image_rect = false;
  OV_RECT image_rect{};
  DisplayState display;
  // Counts the accesses that may have changed the pixels, so that a kept rendering knows
  // when it is stale.
  uint64_t generation = 0;
  RenderCache render_cache;
};

// Takes ownership; returns the new handle (0 only when handles run out).
OV_IMAGE addImage(std::unique_ptr<ImageRecord> record);
OV_IMAGE addImage(Dib dib, const ImageAttributes& attributes = {});
// Null when the handle is not live. The image counts as changed: use it for calls that may
// change the pixels, or that hand out a pointer to them.
ImageRecord* findImage(OV_IMAGE handle);
// Access that leaves the pixels alone: reading, or changing only how the image is shown.
const ImageRecord* readImage(OV_IMAGE handle);
ImageRecord* findImageToShow(OV_IMAGE handle);
bool removeImage(OV_IMAGE handle);

// For writes that know what they changed (found with findImageToShow): the pixels in `area`
// (image pixels, inclusive) changed, and a kept view drops only the part that shows them.
// A brush dab then repaints a few tiles instead of averaging the whole view again.
void areaChanged(ImageRecord& rec, const OV_RECT& area);
// Every pixel, or the palette, may have changed.
void pixelsChanged(ImageRecord& rec);

}  // namespace ov
