#include "tools/zoom_tool.h"

#include <QCoreApplication>

#include "documents/main_view_zoom.h"
#include "ovengine/ovengine.h"
#include "tools/mouse_mode.h"

namespace ovtools {

ZoomTool::ZoomTool(ovdocs::MainViewZoom& zoom) : zoom_(zoom), saved_(zoom.fitSettings()) {
  zoom_.startTool();
}

ZoomTool::~ZoomTool() {
  zoom_.fitSettings() = saved_;
}

int ZoomTool::mode() const {
  return kModeZoom;
}

void ZoomTool::press(QPoint, Qt::MouseButton button) {
  if (button == Qt::LeftButton || button == Qt::RightButton) zoom_.step(button == Qt::LeftButton);
}

int RectZoomTool::mode() const {
  return kModeRectZoom;
}

void RectZoomTool::press(QPoint point, Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  struct Track {
    bool chosen = false;
    OV_RECT rect{};
  } track;
  // The engine tracks the rubber band itself until the button is released.
  IG_GUI_select_track_mouse(
      image_, window_, OV_POINT{point.x(), point.y()},
      [](void* user, OV_IMAGE, OV_HWND, const OV_RECT* r) {
        auto* t = static_cast<Track*>(user);
        t->chosen = true;
        t->rect = *r;
      },
      &track);
  if (track.chosen && track.rect.right > track.rect.left && track.rect.bottom > track.rect.top)
    zoom_.zoomToRectangle(track.rect);
  for (int i = 0; i < 51; ++i) QCoreApplication::processEvents();
  finish();
}

}  // namespace ovtools
