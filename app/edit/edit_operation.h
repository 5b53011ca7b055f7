// One undoable edit of a slot's picture, as data: what it is called on the Undo command, how
// the view follows it, and the engine call that does it. Every edit command, from a rotation
// to an effect, is one of these and runs through EditRunner.
#pragma once

#include <QString>
#include <functional>

#include "ovengine/ov_types.h"

namespace ovedit {

struct EditOperation {
  QString caption;  // the undo caption: "Undo <caption>"
  // Fit the view anew (the size or the look of the whole picture changed); otherwise the
  // view keeps the zoom and scroll position the command started with.
  bool refit = false;
  // Confined to slot 0's selection, when there is one.
  bool usesSelection = false;
  // Slot 0's selection is cleared first (it would not survive the change).
  bool clearsSelection = false;
  // Changes `image` in place, or nothing on an error; `selection` is null for the whole
  // picture. Returns the engine's error count.
  std::function<OV_ERRCOUNT(OV_IMAGE image, const OV_RECT* selection)> apply;
};

}  // namespace ovedit
