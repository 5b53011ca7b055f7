// The stroke loop the brushes share: the mouse is captured and followed, message by message,
// until the left button is released; every position gets a dab, the changed part of the
// window is repainted at once and the brush outline follows the mouse.
#pragma once

#include <optional>

#include "ovengine/ovengine.h"

namespace rfx {

// What one brush does at each mouse position of a stroke.
class BrushStroke {
 public:
  virtual ~BrushStroke() = default;
  // Paints at window point (x, y); the image rectangle (inclusive) it reports as changed, or
  // nothing when it did nothing.
  virtual std::optional<OV_RECT> dab(int x, int y) = 0;
  // Draws what follows the mouse (the outline, and the clone's source marker); drawing it
  // again at the same point erases it.
  virtual void drawOverlay(OV_DC* dc, int x, int y) = 0;
};

// The window's device context and mouse capture, held for one stroke.
class StrokeWindow {
 public:
  explicit StrokeWindow(OV_HWND window);
  StrokeWindow(const StrokeWindow&) = delete;
  StrokeWindow& operator=(const StrokeWindow&) = delete;
  ~StrokeWindow();
  OV_HWND window() const { return window_; }
  OV_DC* dc() const { return dc_; }

 private:
  OV_HWND window_;
  OV_DC* dc_;
};

// Runs a stroke that starts with the button pressed at window point (x, y) over `image` as
// shown in the window. `changed` (may be null) receives the union of the dabs' rectangles,
// all 0 when no dab changed anything. A window that goes away ends the stroke like a
// button release.
void runStroke(const StrokeWindow& window, OV_IMAGE image, int x, int y, BrushStroke& stroke,
               OV_RECT* changed);

}  // namespace rfx
