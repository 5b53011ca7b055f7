// What the brush tools share: the main view's window and picture, the brush copy of the
// picture that strokes are painted from and undone with, the outline drawn last, and the
// recording of a stroke for Undo.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "ovengine/ov_host.h"
#include "ovengine/ov_types.h"

namespace ovdocs {
class ImageSlots;
}
namespace ovedit {
class UndoStore;
}

namespace ovtools {

class OutlineTimer;

class BrushContext {
 public:
  // Which tool drew the brush outline last.
  enum Owner { kNoOwner = -1, kAirBrush = 1, kClone = 2, kColourSwap = 3 };

  // `status` shows a line in the status bar.
  BrushContext(ovdocs::ImageSlots& slots, ovedit::UndoStore& undo, OV_HWND window,
               OutlineTimer& outline, std::function<void(const QString&)> status);

  OV_HWND window() const { return window_; }
  OV_IMAGE image() const;
  OV_IMAGE shadow() const;

  // Makes the brush copy a copy of the picture unless it is one already (with the hourglass).
  // False, with the engine's error shown, when the copy cannot be made.
  bool ensureShadow();
  // After a stroke that changed `changed` (image pixels, inclusive; all zero for nothing):
  // records it for Undo under `caption` and brings the brush copy up to date. A stroke that
  // changed nothing leaves the undo and the modified flag alone.
  void strokeDone(const OV_RECT& changed, const QString& caption);

  // A tool drew its outline (or none); the watch erases it once the pointer has left.
  void outlineDrawn(Owner owner, bool shown);
  // Erases the outline of the tool that drew it last.
  void eraseOutline();

  // Passed to the cursor calls: set when the outline's size must be worked out again.
  uint8_t recompute = 0;

 private:
  ovdocs::ImageSlots& slots_;
  ovedit::UndoStore& undo_;
  OV_HWND window_;
  OutlineTimer& outline_;
  std::function<void(const QString&)> status_;
  Owner owner_ = kNoOwner;
};

}  // namespace ovtools
