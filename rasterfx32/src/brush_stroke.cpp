/*
 * Drives one brush stroke. StrokeWindow holds mouse capture and a device context for the stroke's
 * lifetime. runStroke dabs at the press point, then takes mouse messages until the left button
 * goes up or waitMouse fails, repainting each dab's area at once. The overlay is inverted off
 * before and on after each move, so it is never left doubled.
 */
#include "brush_stroke.h"

#include <algorithm>
#include <cstdint>

#include "host_calls.h"
#include "view_mapping.h"

namespace rfx {
namespace {

constexpr uint32_t kFirstMouseMessage = 0x200;
constexpr uint32_t kLastMouseMessage = 0x20D;

bool isMouseMessage(const OV_MSG& m) {
  return m.message >= kFirstMouseMessage && m.message <= kLastMouseMessage;
}

// The position word holds two signed 16-bit halves.
OV_POINT messagePoint(const OV_MSG& m) {
  // lparam 0xFFFF0010 gives (16, -1).
  return {static_cast<int16_t>(m.lparam & 0xFFFF), static_cast<int16_t>(m.lparam >> 16)};
}

void repaint(OV_HWND window, OV_IMAGE image, const OV_RECT& changed) {
  const OV_RECT r = imageRectToWindow(image, window, changed);
  invalidateWindow(window, false, &r);
  updateWindow(window);
}

OV_RECT unite(const OV_RECT& a, const OV_RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

StrokeWindow::StrokeWindow(OV_HWND window) : window_(window), dc_(getDc(window)) {
  setCapture(window);
}

StrokeWindow::~StrokeWindow() {
  releaseCapture();
  releaseDc(window_, dc_);
}

void runStroke(const StrokeWindow& window, OV_IMAGE image, int x, int y, BrushStroke& stroke,
               OV_RECT* changed) {
  const OV_HWND w = window.window();
  std::optional<OV_RECT> total = stroke.dab(x, y);
  if (total) repaint(w, image, *total);
  if (changed) *changed = total.value_or(OV_RECT{0, 0, 0, 0});
  stroke.drawOverlay(window.dc(), x, y);
  OV_MSG message{};
  while (waitMouse(w, message)) {
    // Messages other than mouse messages are passed over.
    if (!isMouseMessage(message)) continue;
    // The overlay at the old point is erased before a release returns, so nothing is left on the
    // window.
    stroke.drawOverlay(window.dc(), x, y);
    if (message.message == OV_WM_LBUTTONUP) return;
    const OV_POINT p = messagePoint(message);
    x = p.x, y = p.y;
    const std::optional<OV_RECT> dab = stroke.dab(x, y);
    if (dab) repaint(w, image, *dab);
    stroke.drawOverlay(window.dc(), x, y);
    if (dab) {
      // Dabs that changed nothing leave the running union, and `changed`, untouched.
      total = total ? unite(*total, *dab) : *dab;
      if (changed) *changed = *total;
    }
  }
  // The window has gone: nothing is left to draw on.
}

}  // namespace rfx
