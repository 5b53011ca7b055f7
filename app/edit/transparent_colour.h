// "Set Transparent Color": the main view's picture shown with one colour left out. The colour
// is kept in the picture itself, in the pixel at column 0 of its last row, and is picked from
// the picture with the mouse. Neither an undo step nor a change to save.
#pragma once

#include <QPoint>
#include <QString>

#include "ovengine/ov_types.h"

namespace ovdocs {
class ImageSlots;
}

namespace ovedit {

class TransparentColour {
 public:
  explicit TransparentColour(ovdocs::ImageSlots& slots) : slots_(slots) {}

  // What the dialog shows when it opens: the picture's transparent colour when it is shown
  // transparently; otherwise the colour kept in the picture, not yet in use.
  void open();
  bool on() const { return on_; }
  OV_RGB colour() const { return colour_; }
  // The colour of the picture's pixel at `point` (image pixels); black outside the picture.
  OV_RGB colourAt(QPoint point) const;
  // The pixel's colour becomes the transparent colour, shown transparently and kept in the
  // picture. False outside the picture.
  bool pick(QPoint point);
  // Shows the picture with or without its transparent colour.
  void setOn(bool on);

  // "R: 12 G: 34 B: 56".
  static QString text(const OV_RGB& colour);

 private:
  // The pixel's value (a palette index on palette pictures) and its colour.
  bool pixelAt(QPoint point, uint8_t value[3], OV_RGB& colour) const;
  OV_IMAGE image() const;
  void setFlag(bool transparent);

  ovdocs::ImageSlots& slots_;
  bool on_ = false;
  OV_RGB colour_{};
};

}  // namespace ovedit
