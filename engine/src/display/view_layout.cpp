/*
 * Chooses the device rectangle that fitting, zooming and scrolling draw an image on. Each zoom
 * sizes the image through side, positions it, then passes it to placeInView, which centres a side
 * smaller than the view and otherwise keeps it covering the view. Scrolling reads and shifts that
 * same rectangle through its ScrollBar position, so it never changes the size.
 */
#include "display/view_layout.h"

#include <algorithm>
#include <cmath>

namespace ov {
namespace {

// Device sides are kept well inside int32 whatever the zoom.
constexpr double kMaxSide = 1 << 30;

// Rounds to whole pixels and clamps to 1..2^30, so a tiny scale still gives one pixel and a huge
// zoom stays within int32.
int32_t side(double v) { return static_cast<int32_t>(std::clamp(std::lround(v), 1L, static_cast<long>(kMaxSide))); }

void place(int32_t& low, int32_t& high, int32_t view) {
  const int32_t extent = high - low;
  // Example: an extent of 600 in a view of 800 gives low 100, while an extent of 1000 with low
  // -300 is clamped to -200 so the far end still reaches the view's edge.
  if (extent <= view) {
    low = (view - extent) / 2;
  } else {
    low = std::clamp(low, view - extent, 0);
  }
  high = low + extent;
}

}  // namespace

OV_RECT fitToView(Extent image, Extent view) {
  if (image.width <= 0 || image.height <= 0 || view.width <= 0 || view.height <= 0)
    return OV_RECT{0, 0, 0, 0};
  double scale = static_cast<double>(view.width) / image.width;
  // Example: a 400x300 image in an 800x500 view gets scale 2 from the widths, making it 600 tall,
  // so the heights give scale 500/300 and the result is 667x500 at left 66.
  if (std::lround(image.height * scale) > view.height)
    scale = static_cast<double>(view.height) / image.height;
  const int32_t w = side(image.width * scale), h = side(image.height * scale);
  const int32_t left = (view.width - w) / 2, top = (view.height - h) / 2;
  return OV_RECT{left, top, left + w, top + h};
}

OV_RECT zoomInView(const OV_RECT& device, Extent image, double percent, Extent view) {
  // The negated test also rejects a NaN percent.
  if (image.width <= 0 || image.height <= 0 || !(percent > 0)) return device;
  const double w = std::min(image.width * percent / 100.0, kMaxSide);
  const double h = std::min(image.height * percent / 100.0, kMaxSide);
  const int32_t new_w = side(w), new_h = side(h);
  // The fraction of the image under the view's centre stays there.
  const double old_w = std::max(1, device.right - device.left);
  const double old_h = std::max(1, device.bottom - device.top);
  // Example: a view 800 wide and a device 1200 wide at left -200 put the centre at fraction 0.5,
  // so zooming to 2400 wide gives left 400 - 1200 = -800.
  const double fx = (view.width / 2.0 - device.left) / old_w;
  const double fy = (view.height / 2.0 - device.top) / old_h;
  OV_RECT r;
  r.left = static_cast<int32_t>(std::clamp(std::lround(view.width / 2.0 - fx * new_w), -(1L << 30), 1L << 30));
  r.top = static_cast<int32_t>(std::clamp(std::lround(view.height / 2.0 - fy * new_h), -(1L << 30), 1L << 30));
  r.right = r.left + new_w;
  r.bottom = r.top + new_h;
  return placeInView(r, view);
}

OV_RECT zoomToSelection(Extent image, const OV_RECT& selection, Extent target, Extent view) {
  const int32_t sw = selection.right - selection.left, sh = selection.bottom - selection.top;
  if (image.width <= 0 || image.height <= 0 || sw <= 0 || sh <= 0) return OV_RECT{0, 0, 0, 0};
  const double scale =
      std::min(static_cast<double>(target.width) / sw, static_cast<double>(target.height) / sh);
  const int32_t w = side(std::min(image.width * scale, kMaxSide));
  const int32_t h = side(std::min(image.height * scale, kMaxSide));
  OV_RECT r;
  // Example: a selection starting at column 200 of a 1000-wide image at scale 4 gives w 4000 and
  // left -800, putting that column at window x 0.
  r.left = -static_cast<int32_t>(std::lround(static_cast<double>(selection.left) * w / image.width));
  r.top = -static_cast<int32_t>(std::lround(static_cast<double>(selection.top) * h / image.height));
  r.right = r.left + w;
  r.bottom = r.top + h;
  return placeInView(r, view);
}

OV_RECT placeInView(const OV_RECT& device, Extent view) {
  OV_RECT r = device;
  place(r.left, r.right, view.width);
  place(r.top, r.bottom, view.height);
  return r;
}

ScrollBar scrollBar(const OV_RECT& device, Extent view, Axis axis) {
  const bool horizontal = axis == Axis::kHorizontal;
  const int32_t extent = horizontal ? device.right - device.left : device.bottom - device.top;
  const int32_t page = horizontal ? view.width : view.height;
  const int32_t low = horizontal ? device.left : device.top;
  if (extent <= page) return ScrollBar{0, 0, page};
  // Position is how far the image's low edge lies beyond the view's low edge, clamped to the
  // scroll range.
  return ScrollBar{std::clamp(-low, 0, extent - page), extent - page, page};
}

OV_RECT scrollInView(const OV_RECT& device, Extent view, Axis axis, int32_t code,
                     int32_t thumb) {
  const ScrollBar bar = scrollBar(device, view, axis);
  if (bar.maximum == 0) return device;
  const int32_t line = std::max(1, bar.page / 10);
  // Held in 64 bits so that a thumb value or step past either end cannot overflow before it is
  // clamped.
  int64_t position = bar.position;
  switch (code) {
    case kLineUp: position -= line; break;
    case kLineDown: position += line; break;
    case kPageUp: position -= bar.page; break;
    case kPageDown: position += bar.page; break;
    case kThumbPosition:
    case kThumbTrack: position = thumb; break;
    case kTop: position = 0; break;
    case kBottom: position = bar.maximum; break;
    default: return device;
  }
  // The device moves opposite to the bar: going from position 100 to 150 shifts it by -50.
  const int32_t shift = bar.position - static_cast<int32_t>(std::clamp<int64_t>(position, 0, bar.maximum));
  OV_RECT r = device;
  if (axis == Axis::kHorizontal) {
    r.left += shift;
    r.right += shift;
  } else {
    r.top += shift;
    r.bottom += shift;
  }
  return r;
}

}  // namespace ov
