/*
 * Reads and changes the transparent colour of slot 0's picture through the engine's IG_ calls.
 * pixelAt is the shared read path: it checks the point against the picture's size and turns a
 * pixel into RGB. pick stores the chosen raw pixel value at column 0 of the last row, which open
 * reads back when transparency is off. setFlag mirrors the on or off state into the slot's info.
 */
#include "edit/transparent_colour.h"

#include "documents/image_slots.h"
#include "ovengine/ovengine.h"

namespace ovedit {

OV_IMAGE TransparentColour::image() const {
  const OV_IMAGE image = slots_[0].image;
  // 0 stands for no picture; pixelAt, open and setOn all check it.
  return IG_image_is_valid(image) ? image : 0;
}

bool TransparentColour::pixelAt(QPoint point, uint8_t value[3], OV_RGB& colour) const {
  const OV_IMAGE picture = image();
  int32_t width = 0, height = 0, bits = 0;
  // A non-zero engine result counts as failure, as do points outside the picture.
  if (!picture || IG_image_dimensions_get(picture, &width, &height, &bits) != 0 || point.x() < 0 ||
      point.y() < 0 || point.x() >= width || point.y() >= height)
    return false;
  if (IG_DIB_pixel_get(picture, point.x(), point.y(), value) != 0) return false;
  // Above 8 bits the three bytes are taken as red, green and blue; otherwise value[0] is a palette
  // index looked up below.
  if (bits > 8) {
    colour = OV_RGB{value[0], value[1], value[2]};
    return true;
  }
  return IG_palette_entry_get(picture, value[0], &colour) == 0;
}

void TransparentColour::open() {
  const OV_IMAGE picture = image();
  if (!picture) return;
  OV_BOOL on = 0;
  OV_RGB colour{};
  // Its result is not checked; on failure `on` and `colour` keep their zero start values.
  IG_display_transparent_get(picture, &colour, &on);
  on_ = on != 0;
  if (on_) {
    colour_ = colour;
    return;
  }
  // Off: the colour kept in the picture, set as the transparent colour without being used.
  uint8_t value[3] = {};
  // The row comes from the slot's recorded height. If the pixel cannot be read, colour_ keeps its
  // previous value.
  if (pixelAt(QPoint(0, slots_[0].info.height - 1), value, colour)) {
    colour_ = colour;
    // Flag 0 records the colour without showing the picture transparently.
    IG_display_transparent_set(picture, &colour_, 0);
  }
}

OV_RGB TransparentColour::colourAt(QPoint point) const {
  uint8_t value[3] = {};
  OV_RGB colour{};
  // Zero-initialised OV_RGB, black, when the pixel cannot be read.
  return pixelAt(point, value, colour) ? colour : OV_RGB{};
}

bool TransparentColour::pick(QPoint point) {
  uint8_t value[3] = {};
  OV_RGB colour{};
  if (!pixelAt(point, value, colour)) return false;
  const OV_IMAGE picture = image();
  colour_ = colour;
  on_ = true;
  IG_display_transparent_set(picture, &colour_, 1);
  // The raw value (index or bytes) is written so that open later reads back this same colour.
  IG_DIB_pixel_set(picture, 0, slots_[0].info.height - 1, value);
  setFlag(true);
  return true;
}

void TransparentColour::setOn(bool on) {
  const OV_IMAGE picture = image();
  if (!picture) return;
  on_ = on;
  IG_display_transparent_set(picture, &colour_, on ? 1 : 0);
  setFlag(on);
}

void TransparentColour::setFlag(bool transparent) {
  slots_[0].info.transparent = transparent;
  // The current info is only touched while slot 0 is the active slot.
  if (slots_.activeSlot == 0) slots_.currentInfo.transparent = transparent;
}

QString TransparentColour::text(const OV_RGB& colour) {
  return QStringLiteral("R: %1 G: %2 B: %3").arg(colour.r).arg(colour.g).arg(colour.b);
}

}  // namespace ovedit
