#include "tools/selection_tool.h"

#include "edit/area_select.h"
#include "ovengine/ovengine.h"

namespace ovtools {

void SelectionTool::press(QPoint point, Qt::MouseButton button) {
  if (button != Qt::LeftButton || !IG_image_is_valid(image_)) return;
  struct Track {
    bool done = false;
    OV_RECT band{};
  } track;
  // The engine draws the band and follows the mouse until the button is released.
  IG_GUI_select_track_mouse(
      image_, window_, OV_POINT{point.x(), point.y()},
      [](void* user, OV_IMAGE, OV_HWND, const OV_RECT* band) {
        auto* t = static_cast<Track*>(user);
        t->done = true;
        t->band = *band;
      },
      &track);
  if (!track.done) return;
  selection_.set(track.band);
  finish();
}

}  // namespace ovtools
