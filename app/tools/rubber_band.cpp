#include "tools/rubber_band.h"

#include "ovengine/ovengine.h"

namespace ovtools {

std::optional<OV_RECT> trackRubberBand(OV_IMAGE image, OV_HWND window, QPoint press) {
  std::optional<OV_RECT> band;
  // The engine draws the band and follows the mouse until the button is released.
  IG_GUI_select_track_mouse(
      image, window, OV_POINT{press.x(), press.y()},
      [](void* user, OV_IMAGE, OV_HWND, const OV_RECT* r) {
        *static_cast<std::optional<OV_RECT>*>(user) = *r;
      },
      &band);
  return band;
}

}  // namespace ovtools
