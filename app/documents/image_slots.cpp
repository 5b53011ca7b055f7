/*
 * Keeps the slot table's ownership of engine images. Every path that empties or replaces an image
 * goes through deleteImage, which deletes a nonzero handle and zeroes it. install and dropImage
 * emit nothing; clearSlot emits replaced, RedisplaySlot emits edited, and renameFile emits renamed
 * for each slot it changed.
 */
#include "documents/image_slots.h"

#include "ovengine/ovengine.h"
#include "thumbkit/thumbkit.h"

namespace ovdocs {
namespace {

void deleteImage(OV_IMAGE& image) {
  if (image) IG_image_delete(image);
  // Zeroing the handle lets later calls on the same slot find no image rather than a deleted
  // handle.
  image = 0;
}

}  // namespace

ImageSlots::~ImageSlots() {
  clearAll();
}

void ImageSlots::dropShadow() {
  deleteImage(shadowImage);
  shadowInStep = false;
}

void ImageSlots::install(int slot, OV_IMAGE image, const TIMAGEINFO& info) {
  ImageSlot& s = slots_.at(slot);
  // Installing the handle the slot already holds keeps it instead of deleting what is about to be
  // stored.
  if (s.image != image) deleteImage(s.image);
  s.image = image;
  s.info = info;
  if (slot == 0) shadowInStep = false;  // the brush copy is of the picture that went
  previous_info_ = currentInfo;
  currentInfo = info;
}

void ImageSlots::dropImage(int slot) {
  deleteImage(slots_.at(slot).image);
}

void ImageSlots::clearSlot(int slot) {
  if (!isSlot(slot)) return;
  ImageSlot& s = slots_[slot];
  deleteImage(s.image);
  s = ImageSlot{};
  if (slot == 0) dropShadow();
  Q_EMIT replaced(slot);
}

void ImageSlots::clearAll() {
  for (ImageSlot& s : slots_) {
    deleteImage(s.image);
    s = ImageSlot{};
  }
  dropShadow();
}

void ImageSlots::RedisplaySlot(int slot, bool refit) {
  if (!isSlot(slot)) return;
  ImageSlot& s = slots_[slot];
  if (s.image) {
    int32_t w = 0, h = 0, bits = 0;
    IG_image_dimensions_get(s.image, &w, &h, &bits);
    s.info.width = w;
    s.info.height = h;
    s.info.bitsPerPixel = static_cast<qint16>(bits);
    // Each row is padded to a multiple of 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 * 4 =
    // 32 bytes per row, times the height.
    s.info.imageSize = qint64{(qint64{w} * bits + 31) / 32 * 4} * h;
    int32_t dpiX = 0, dpiY = 0;
    _GetImageDPI(s.image, &dpiX, &dpiY, s.info.resolutionX > 0 ? s.info.resolutionX : 96);
    s.info.resolutionX = dpiX;
    s.info.resolutionY = dpiY;
    // A resolution below 1 gives a print size of 0 instead of dividing by zero.
    s.info.printWidth = dpiX >= 1 ? static_cast<double>(w) / dpiX : 0.0;
    s.info.printHeight = dpiY >= 1 ? static_cast<double>(h) / dpiY : 0.0;
    if (slot == activeSlot) currentInfo = s.info;
  }
  // edited is emitted even when the slot holds no image.
  Q_EMIT edited(slot, refit);
}

void ImageSlots::renameFile(const QString& from, const QString& to) {
  const auto renamed = [&](QString& file) {
    if (file == from) {
      file = to;
    } else if (file.startsWith(from + u'/')) {
      file = to + file.mid(from.size());
    } else {
      return false;
    }
    return true;
  };
  // currentInfo is renamed without a signal; the loop covers every slot, the project slot
  // included.
  renamed(currentInfo.fileName);
  for (int slot = 0; slot <= kProjectSlot; ++slot)
    if (renamed(slots_[static_cast<size_t>(slot)].info.fileName)) Q_EMIT this->renamed(slot);
}

}  // namespace ovdocs
