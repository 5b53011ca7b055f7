/*
 * Turns one left drag of the engine's rubber band into the selection and ends the mode.
 */
#include "tools/selection_tool.h"

#include "edit/area_select.h"
#include "ovengine/ovengine.h"
#include "tools/rubber_band.h"

namespace ovtools {

void SelectionTool::press(QPoint point, Qt::MouseButton button) {
  if (button != Qt::LeftButton || !IG_image_is_valid(image_)) return;
  const std::optional<OV_RECT> band = trackRubberBand(image_, window_, point);
  // With no band, the selection and the mode stay as they were.
  if (!band) return;
  selection_.set(*band);
  finish();
}

}  // namespace ovtools
