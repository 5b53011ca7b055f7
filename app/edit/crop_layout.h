// Where the crop window shows the picture, the way between the box's pixels and the picture's,
// and the tracker's rules applied to the crop rectangle in the picture's own pixels.
//
// Rectangles are QRects read by x, y, width and height (the right edge is x + width), as the
// tracker reads them.
#pragma once

#include <QRect>
#include <QSize>

namespace ovedit {

class CropLayout {
 public:
  // Room left free round the picture on every side of the box.
  static constexpr int kMargin = 15;

  CropLayout() = default;
  // A picture of `picture` size in a box of `box` size, less the margin: at actual size and
  // centred when `fitToWindow` is off and it fits, otherwise as large as the room allows,
  // keeping its proportions (the long side truncated) and centred.
  CropLayout(QSize box, QSize picture, bool fitToWindow);

  QSize picture() const { return picture_; }
  // Where the picture is shown, in box pixels; empty when the box has no room or there is no
  // picture. The tracker's bounds.
  QRect shown() const { return shown_; }
  // Box pixels per picture pixel across (1 at actual size).
  double scale() const;

  // A rectangle of the box in picture pixels: each edge to the nearest picture edge, inside
  // the picture, and at least one pixel each way when `box` has an area. Empty otherwise.
  QRect toPicture(const QRect& box) const;
  // The way back, inside the shown picture and at least one box pixel each way, so that a
  // thin crop still shows. A large picture is reduced in the box, so toPicture(toBox(r)) is
  // only near r: the window keeps the exact rectangle itself.
  QRect toBox(const QRect& picture) const;

 private:
  QSize picture_;
  QRect shown_;
};

// The tracker's rules for the crop rectangle, in the picture's pixels: the bounds are the
// picture, and the aspect is fixed when both of its values are above 0.
class PictureRect {
 public:
  PictureRect(QSize picture, double aspectWidth, double aspectHeight);

  bool fixedAspect() const { return aspect_width_ > 0 && aspect_height_ > 0; }
  // A typed width: the right edge moves to `rightEdge`; with the fixed aspect the bottom
  // follows from the width, or the right edge from the height where the picture ends.
  QRect withRightEdge(const QRect& rect, int rightEdge) const;
  // A typed height, the mirror of withRightEdge.
  QRect withBottomEdge(const QRect& rect, int bottomEdge) const;
  // `rect` made to fit the fixed aspect; it only shrinks.
  QRect withAspect(const QRect& rect) const;
  // The largest rectangle of the fixed aspect in the picture, at its top-left corner; empty
  // without a fixed aspect.
  QRect bestFit() const;
  // `rect` as a corner drag (hit code 0–3, the corner under the pointer) left it in the box,
  // mapped to the picture: the edge that corner moves up or down follows from the width, or,
  // where the picture ends, the edge it moves sideways from the height, so that the aspect
  // holds to the pixel. Anything else comes back unchanged.
  QRect keepAspect(const QRect& rect, int corner) const;

 private:
  QSize picture_;
  double aspect_width_;
  double aspect_height_;
};

}  // namespace ovedit
