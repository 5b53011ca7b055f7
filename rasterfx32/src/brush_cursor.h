// BrushCursor: the outline that shows a brush's footprint on the window, drawn by inverting
// the window's pixels so that drawing it again erases it.
#pragma once

#include <cstdint>
#include <optional>

#include "ovengine/ovengine.h"

namespace rfx {

enum class BrushShape { kRectangle, kEllipse };

// Inverts the outline of `rect` (window pixels, right and bottom exclusive): the ellipse
// inscribed in it and the one 1 pixel inside, or its 1-pixel frame. Nothing for an empty
// rectangle or a null device context.
void drawBrushOutline(OV_DC* dc, const OV_RECT& rect, BrushShape shape);

class BrushCursor {
 public:
  static constexpr int kMinimumSize = 16;

  // The outline size C: the brush size in window pixels (from the display's window-to-image
  // scale), at least kMinimumSize. False, leaving the state alone, when the image is not
  // valid or the window's client rectangle cannot be had.
  bool computeSize(OV_HWND window, OV_IMAGE image, int32_t brush_size);
  bool computed() const { return computed_; }
  void forgetSize() { computed_ = false; }
  int size() const { return size_; }
  // Window pixels per image pixel found by the last computation (0 when no image pixel is
  // visible).
  double scale() const { return scale_; }

  // The outline rectangle centred on window point (x, y).
  OV_RECT rectAt(int x, int y) const;

  // Set by a stroke so that the caller's next cursor call, made for the same mouse event,
  // draws nothing.
  void setSkipOnce(bool skip) { skip_once_ = skip; }
  // Clears the flag and tells whether it was set.
  bool takeSkipOnce();

  // The outline left on the window between strokes, erased with the shape it was drawn with.
  void drawShown(OV_DC* dc, const OV_RECT& rect, BrushShape shape);
  void eraseShown(OV_DC* dc);
  void forgetShown() { shown_.reset(); }
  bool shown() const { return shown_.has_value(); }

 private:
  int size_ = 0;
  double scale_ = 0;
  bool computed_ = false;
  bool skip_once_ = false;
  struct Outline {
    OV_RECT rect;
    BrushShape shape;
  };
  std::optional<Outline> shown_;
};

// The cursor call of the air brush and the colour swap brush: computes the size when asked
// or never done, honours the skip-once flag, erases the outline shown and, when `show` is
// set, draws it at (x, y). `drawn` when an outline is now shown, else 0.
int32_t followCursor(BrushCursor& cursor, OV_IMAGE image, OV_HWND window, int x, int y,
                     bool recompute, bool show, int32_t brush_size, BrushShape shape,
                     int32_t drawn);

// A device context of the window for the length of a scope; null when none can be had.
class WindowDc {
 public:
  explicit WindowDc(OV_HWND window);
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc();
  OV_DC* get() const { return dc_; }

 private:
  OV_HWND window_;
  OV_DC* dc_;
};

}  // namespace rfx
