// "&Define Selection": a left press on the view drags the engine's rubber band; on the
// release the band becomes the selection and the mode ends.
#pragma once

#include "ovengine/ov_host.h"
#include "tools/mouse_mode.h"
#include "tools/mouse_tool.h"

namespace ovedit {
class TAreaSelect;
}

namespace ovtools {

class SelectionTool : public MouseTool {
 public:
  SelectionTool(ovedit::TAreaSelect& selection, OV_HWND window, OV_IMAGE image)
      : selection_(selection), window_(window), image_(image) {}
  int mode() const override { return kModeDefineSelection; }
  void press(QPoint point, Qt::MouseButton button) override;

 private:
  ovedit::TAreaSelect& selection_;
  OV_HWND window_;
  OV_IMAGE image_;
};

}  // namespace ovtools
