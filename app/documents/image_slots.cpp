#include "documents/image_slots.h"

#include "ovengine/ovengine.h"

namespace ovdocs {
namespace {

void deleteImage(OV_IMAGE& image) {
  if (image) IG_image_delete(image);
  image = 0;
}

}  // namespace

ImageSlots::~ImageSlots() { clearAll(); }

void ImageSlots::dropShadow() {
  deleteImage(shadowImage);
  shadowInStep = false;
}

void ImageSlots::clearSlot(int slot) {
  if (!isSlot(slot)) return;
  ImageSlot& s = slots_[slot];
  deleteImage(s.image);
  deleteImage(s.undoImage);
  deleteImage(s.pendingCopy);
  s = ImageSlot{};
  if (slot == 0) dropShadow();
}

void ImageSlots::clearAll() {
  for (int slot = 0; slot <= kProjectSlot; ++slot) clearSlot(slot);
}

}  // namespace ovdocs
