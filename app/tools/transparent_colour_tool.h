// The "Transparent Color" mode: while the mouse moves over the picture the colour under it is
// shown; a left click picks it, and the mode ends.
#pragma once

#include <functional>

#include "ovengine/ov_host.h"
#include "ovengine/ov_types.h"
#include "tools/mouse_mode.h"
#include "tools/mouse_tool.h"

namespace ovtools {

class TransparentColourTool : public MouseTool {
 public:
  // `hovered` and `picked` hear the point in the picture's pixels.
  TransparentColourTool(OV_HWND window, OV_IMAGE image, std::function<void(QPoint)> hovered,
                        std::function<void(QPoint)> picked)
      : window_(window), image_(image), hovered_(std::move(hovered)), picked_(std::move(picked)) {}
  int mode() const override { return kModeTransparentColour; }
  void move(QPoint point) override;
  void press(QPoint point, Qt::MouseButton button) override;

 private:
  QPoint imagePoint(QPoint window) const;

  OV_HWND window_;
  OV_IMAGE image_;
  std::function<void(QPoint)> hovered_;
  std::function<void(QPoint)> picked_;
};

}  // namespace ovtools
