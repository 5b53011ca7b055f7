// "Linear &Zoom": a left click zooms in one step, a right click one step out. The fit
// settings of before come back when the tool ends.
#pragma once

#include "documents/fit_rules.h"
#include "tools/mouse_tool.h"

namespace ovdocs {
class MainViewZoom;
}

namespace ovtools {

class ZoomTool : public MouseTool {
 public:
  explicit ZoomTool(ovdocs::MainViewZoom& zoom);
  ~ZoomTool() override;
  int mode() const override;
  void press(QPoint point, Qt::MouseButton button) override;

 private:
  ovdocs::MainViewZoom& zoom_;
  ovdocs::FitSettings saved_;
};

// "Zoom Rect": a left press drags a rectangle; the picture under it fills the view, and the
// tool ends.
class RectZoomTool : public MouseTool {
 public:
  RectZoomTool(ovdocs::MainViewZoom& zoom, OV_HWND window, OV_IMAGE image)
      : zoom_(zoom), window_(window), image_(image) {}
  int mode() const override;
  void press(QPoint point, Qt::MouseButton button) override;

 private:
  ovdocs::MainViewZoom& zoom_;
  OV_HWND window_;
  OV_IMAGE image_;
};

}  // namespace ovtools
