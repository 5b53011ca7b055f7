// Where an image goes in its view: fitting, zooming and scrolling all choose the device
// rectangle (window pixels, right and bottom exclusive) that the image rectangle is drawn on.
#pragma once

#include <cstdint>

#include "ovengine/ov_types.h"

namespace ov {

struct Extent {
  int32_t width = 0, height = 0;
};

// Fit to the view keeping the proportions, enlarging small images: the scale comes from the
// widths unless the height then overflows (rounded), in which case from the heights. Centred.
OV_RECT fitToView(Extent image, Extent view);

// `percent` of the image size (rounded, at least one pixel), keeping the image point that was
// at the view's centre at the centre, then placed by `placeInView`.
OV_RECT zoomInView(const OV_RECT& device, Extent image, double percent, Extent view);

// Zooms so that `selection` (image pixels relative to the image rectangle, exclusive, not
// empty) fills `target` keeping the proportions, with the selection's corner at the view's
// origin as far as `placeInView` allows.
OV_RECT zoomToSelection(Extent image, const OV_RECT& selection, Extent target, Extent view);

// A side that is smaller than the view is centred; a larger one is kept covering the view
// (no gap at either end).
OV_RECT placeInView(const OV_RECT& device, Extent view);

// Scroll bars: position 0..maximum, where maximum = device extent - view extent (0 when the
// image fits); `page` is the view extent.
struct ScrollBar {
  int32_t position = 0, maximum = 0, page = 0;
};
enum class Axis { kHorizontal = 0, kVertical = 1 };
ScrollBar scrollBar(const OV_RECT& device, Extent view, Axis axis);

// Scroll codes as window scroll bars send them.
enum ScrollCode : int32_t {
  kLineUp = 0,
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
  kTop = 6,
  kBottom = 7,
  kEndScroll = 8,
};
// The device rectangle after a scroll; unknown codes change nothing.
OV_RECT scrollInView(const OV_RECT& device, Extent view, Axis axis, int32_t code,
                     int32_t thumb);

}  // namespace ov
