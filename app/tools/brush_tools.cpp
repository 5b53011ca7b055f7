/*
 * Mouse tools for the brushes: the paint brush (air brush or colour swap), clone, red eye and
 * colour pick. A move draws the tool's outline through the library and reports it to the shared
 * context. A press paints into slot 0's picture and hands the changed rectangle to strokeDone for
 * Undo and the brush copy. Red eye works on a rubber band tracked from the press, and the colour
 * pick reads one pixel.
 */
#include "tools/brush_tools.h"

#include <algorithm>

#include "ovengine/ovengine.h"
#include "rasterfx32/rasterfx32.h"
#include "tools/rubber_band.h"
#include "tools/tool_cursors.h"

namespace ovtools {
namespace {

// The image pixel under window point `p`, or false outside the picture.
bool imagePoint(const BrushContext& context, QPoint p, OV_POINT& out) {
  // The point starts in window coordinates and is converted in place; a failed size query or
  // conversion counts as outside.
  out = OV_POINT{p.x(), p.y()};
  int32_t width = 0, height = 0;
  if (IG_image_dimensions_get(context.image(), &width, &height, nullptr) != 0 ||
      IG_display_device_to_image(context.image(), context.window(), &out, 1) != 0)
    return false;
  // Bounds are exclusive: in a picture 640 pixels wide, x runs from 0 to 639.
  return out.x >= 0 && out.y >= 0 && out.x < width && out.y < height;
}

}  // namespace

QCursor PaintBrushTool::cursor() const {
  return kind_ == Kind::kAirBrush ? toolCursor(ToolCursor::kAirBrush) : QCursor(Qt::ArrowCursor);
}

void PaintBrushTool::move(QPoint p) {
  const OV_IMAGE image = context_.image();
  const bool air = kind_ == Kind::kAirBrush;
  // A non-zero result means an outline is now on screen.
  const int32_t shown =
      air ? AirBrush_cursor_draw(image, context_.window(), p.x(), p.y(), context_.recompute, 1)
          : RFX_color_swap_cursor_draw(image, context_.window(), p.x(), p.y(), context_.recompute, 1);
  context_.outlineDrawn(air ? BrushContext::kAirBrush : BrushContext::kColourSwap, shown != 0);
}

void PaintBrushTool::press(QPoint p, Qt::MouseButton button) {
  const OV_IMAGE image = context_.image();
  if (button == Qt::RightButton && kind_ == Kind::kColourSwap && pick_target_) {
    // The outline is erased before control passes to the target pick.
    context_.eraseOutline();
    pick_target_();
    return;
  }
  if (button != Qt::LeftButton || !IG_image_is_valid(image)) return;
  OV_RECT changed{};
  // Source and target are the same picture here; the brush copy only matters to strokeDone.
  if (kind_ == Kind::kAirBrush)
    ORV_Airbrush_Image(context_.window(), p.x(), p.y(), image, image, &changed);
  else
    RFX_color_swap_brush(context_.window(), p.x(), p.y(), image, image, &changed);
  context_.strokeDone(changed, QStringLiteral("Brush Stroke"));
}

QCursor CloneTool::cursor() const {
  return toolCursor(mode_ == kModeClone ? ToolCursor::kCross : ToolCursor::kNone);
}

void CloneTool::move(QPoint p) {
  const int32_t shown = Clone_cursor_draw(context_.image(), context_.window(), p.x(), p.y(),
                                          context_.recompute, 1);
  context_.outlineDrawn(BrushContext::kClone, shown != 0);
}

void CloneTool::press(QPoint p, Qt::MouseButton button) {
  const OV_IMAGE image = context_.image();
  if (button == Qt::RightButton && mode_ == kModeClone) {
    // A new source point, with the outline taken away and drawn again around it.
    Clone_cursor_draw(image, context_.window(), p.x(), p.y(), 0, 0);
    Clone_mark_point_set(p.x(), p.y(), image);
    Clone_cursor_draw(image, context_.window(), p.x(), p.y(), 0, 1);
    return;
  }
  if (button != Qt::LeftButton) return;
  // This flag tells release that a left press came first, so release redraws the outline only when
  // none did.
  clicking_ = true;
  Clone_initialize(image, context_.window());
  OV_RECT changed{};
  // Clone reads from the brush copy and paints into the picture, so the source is seen as it was
  // before this stroke.
  const int32_t result =
      ORV_Clone_Image(context_.window(), p.x(), p.y(), image, context_.shadow(), &changed);
  if (result == -1000) {
    Clone_mark_point_set(p.x(), p.y(), image);  // the first click only sets the source
  } else if (result != -999 && result != -998) {
    context_.strokeDone(changed, QStringLiteral("Clone"));
  }
}

void CloneTool::release(QPoint p, Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  // After the first left release, no-offset mode becomes the ordinary clone mode and the owner is
  // told; the cursor becomes the cross.
  if (mode_ == kModeCloneNoOffset) {
    mode_ = kModeClone;
    if (mode_changed_) mode_changed_();
  }
  if (!clicking_) {
    const int32_t shown =
        Clone_cursor_draw(context_.image(), context_.window(), p.x(), p.y(), 0, 1);
    context_.outlineDrawn(BrushContext::kClone, shown != 0);
  }
  clicking_ = false;
}

void RedEyeTool::press(QPoint p, Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  const OV_IMAGE image = context_.image();
  if (!IG_image_is_valid(image)) return;
  // The modifiers and buttons are read at the press, before the band is tracked.
  const bool ctrl = keys() & Qt::ControlModifier;
  const uint8_t shift = (keys() & Qt::ShiftModifier) ? 1 : 0;
  const bool right = buttons() & Qt::RightButton;
  const std::optional<OV_RECT> band = trackRubberBand(image, context_.window(), p);
  if (!band) return;
  // The band in the picture's pixels (inclusive), clamped to it.
  int32_t width = 0, height = 0;
  IG_image_dimensions_get(image, &width, &height, nullptr);
  OV_POINT corners[2] = {{band->left, band->top}, {band->right, band->bottom}};
  if (IG_display_device_to_image(image, context_.window(), corners, 2) != 0) return;
  // The far corner is exclusive: a band from (10,10) to (20,20) gives the inclusive rectangle 10
  // to 19, which is then clamped to the picture.
  const OV_RECT rect{std::max(0, corners[0].x), std::max(0, corners[0].y),
                     std::min(width - 1, corners[1].x - 1), std::min(height - 1, corners[1].y - 1)};
  if (rect.right < rect.left || rect.bottom < rect.top) return;
  if (right) {
    const uint8_t on = 1;
    RFX_REDEYE_caps_set(7, &on);
  }
  RFX_REDEYE_caps_set(6, &shift);
  OV_RECT unused{};
  if (RFX_REDEYE_remove_rect(0, &rect, image, &unused, ctrl ? 1 : 0) != 0) return;
  OV_RECT shown{};
  // The far corner is widened by one again for conversion back to the window, so the repaint
  // covers the last row and column.
  OV_POINT area[2] = {{rect.left, rect.top}, {rect.right + 1, rect.bottom + 1}};
  if (IG_display_image_to_device(image, context_.window(), area, 2) == 0) {
    OV_HOST host{};
    IG_host_get(&host);
    shown = OV_RECT{area[0].x, area[0].y, area[1].x, area[1].y};
    // The repaint goes through the host's invalidate callback, and only when the host provides
    // one.
    if (host.invalidate) host.invalidate(host.ctx, context_.window(), &shown, 0);
  }
  context_.strokeDone(rect, QStringLiteral("Brush Stroke"));
}

QCursor ColourPickTool::cursor() const { return toolCursor(ToolCursor::kEyeDropper); }

void ColourPickTool::press(QPoint p, Qt::MouseButton button) {
  OV_POINT at{};
  if (button != Qt::LeftButton || !imagePoint(context_, p, at)) return;  // outside: ignored
  // The brush tools work on 24-bit pictures: a pixel is its blue, green and red bytes.
  uint8_t bgr[4] = {};
  // A failed read leaves the pick tool in place for another click.
  if (IG_DIB_pixel_get(context_.image(), at.x, at.y, bgr) != 0) return;
  finish();
  if (picked_) picked_(qRgb(bgr[2], bgr[1], bgr[0]));
}

}  // namespace ovtools
