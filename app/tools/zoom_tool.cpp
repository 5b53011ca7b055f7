/*
 * Implements the two zoom mouse tools. ZoomTool steps the main view's zoom on each left or right
 * click and puts back, when destroyed, the fit settings it saved at construction; RectZoomTool
 * zooms to one dragged rectangle and then ends.
 */
#include "tools/zoom_tool.h"

#include <QCoreApplication>

#include "documents/main_view_zoom.h"
#include "ovengine/ovengine.h"
#include "tools/mouse_mode.h"
#include "tools/rubber_band.h"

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
  const std::optional<OV_RECT> band = trackRubberBand(image_, window_, point);
  // An empty or inverted band, such as a click without a drag, leaves the zoom unchanged.
  if (band && band->right > band->left && band->bottom > band->top) zoom_.zoomToRectangle(*band);
  for (int i = 0; i < 51; ++i) QCoreApplication::processEvents();
  finish();
}

}  // namespace ovtools
