/*
 * Draws and tracks the brush outline over the image window. computeSize turns the brush size in
 * image pixels into window pixels using the display mapping of the client rectangle's corners, and
 * rectAt lays that size around the mouse. drawBrushOutline inverts pixels, so repeating a call
 * erases what it drew. BrushCursor records the last outline with its shape so eraseShown can undo
 * it, and followCursor orders recompute, skip-once, erase and redraw for the cursor calls.
 */
#include "brush_cursor.h"

#include <algorithm>
#include <cmath>

#include "host_calls.h"

namespace rfx {
namespace {

// Window messages carry 16-bit coordinates; a larger outline could not be seen whole anyway.
constexpr double kMaximumSize = 32767;

bool isEmpty(const OV_RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

void drawBrushOutline(OV_DC* dc, const OV_RECT& rect, BrushShape shape) {
  // A missing callback draws nothing.
  if (!dc || isEmpty(rect)) return;
  if (shape == BrushShape::kEllipse) {
    if (!dc->invert_ellipse) return;
    dc->invert_ellipse(dc->ctx, &rect);
    const OV_RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    // Two inverted ellipses one pixel apart form the ring. The inner one is dropped when it would
    // be empty, as for a rectangle 2 pixels wide.
    if (!isEmpty(inner)) dc->invert_ellipse(dc->ctx, &inner);
  } else if (dc->invert_frame) {
    dc->invert_frame(dc->ctx, &rect, 0);
  }
}

bool BrushCursor::computeSize(OV_HWND window, OV_IMAGE image, int32_t brush_size) {
  if (!IG_image_is_valid(image)) return false;
  OV_RECT client{};
  if (!clientRect(window, client)) return false;
  const int32_t client_width = client.right - client.left;
  const int32_t client_height = client.bottom - client.top;
  OV_POINT corners[2] = {{0, 0}, {client_width, client_height}};
  if (IG_display_device_to_image(image, window, corners, 2) != 0) return false;
  // Computed in 64 bits so the difference cannot overflow.
  const int64_t visible_width = int64_t{corners[1].x} - corners[0].x;
  // When no whole image pixel is visible across the window the scale is unknown: the
  // outline keeps its minimum size.
  scale_ = visible_width > 0 ? static_cast<double>(client_width) / visible_width : 0.0;
  // With 800 client pixels showing 400 image pixels, scale is 2 and a brush of 10 gives 20. A
  // brush of 5 gives 10, raised to 16 below; scale 0 always ends at 16.
  const double size = std::min(brush_size * scale_, kMaximumSize);
  size_ = std::max(static_cast<int>(size), kMinimumSize);
  computed_ = true;
  return true;
}

OV_RECT BrushCursor::rectAt(int x, int y) const {
  // Size 16 at (100, 50) gives {92, 42, 108, 58}. For odd 17 the half is still 8, so the extra
  // pixel falls right and below.
  const int half = size_ >> 1;
  return {x - half, y - half, x + size_ - half, y + size_ - half};
}

bool BrushCursor::takeSkipOnce() {
  const bool was = skip_once_;
  skip_once_ = false;
  return was;
}

void BrushCursor::drawShown(OV_DC* dc, const OV_RECT& rect, BrushShape shape) {
  drawBrushOutline(dc, rect, shape);
  // The record is replaced, so an outline still on the window must be erased first.
  shown_ = Outline{rect, shape};
}

void BrushCursor::eraseShown(OV_DC* dc) {
  // The record is dropped in every case, even when nothing could be drawn.
  if (shown_) drawBrushOutline(dc, shown_->rect, shown_->shape);
  shown_.reset();
}

int32_t followCursor(BrushCursor& cursor, OV_IMAGE image, OV_HWND window, int x, int y,
                     bool recompute, bool show, int32_t brush_size, BrushShape shape,
                     int32_t drawn) {
  // The size comes first; a skipped call returns before any device context is taken.
  if (recompute || !cursor.computed()) cursor.computeSize(window, image, brush_size);
  if (cursor.takeSkipOnce()) return 0;
  const WindowDc dc(window);
  // Erased even when show is off, so hiding the cursor removes the outline.
  cursor.eraseShown(dc.get());
  if (!show || !cursor.computed() || !dc.get()) return 0;
  cursor.drawShown(dc.get(), cursor.rectAt(x, y), shape);
  return drawn;
}

WindowDc::WindowDc(OV_HWND window) : window_(window), dc_(getDc(window)) {}

WindowDc::~WindowDc() {
  releaseDc(window_, dc_);
}

}  // namespace rfx
