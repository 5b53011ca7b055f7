// The one path of every edit: the slot's picture is copied, the operation changes the copy
// with the progress bar showing and Escape cancelling, and only when it succeeded does the
// copy become the slot's picture and the old one the picture Undo brings back. A failed or
// cancelled edit leaves the picture, its record and the undo state as they were.
#pragma once

#include <functional>

#include "documents/load_progress.h"
#include "edit/edit_operation.h"

namespace ovdocs {
class ImageSlots;
class LoadUi;
struct LoadSettings;
}  // namespace ovdocs

namespace ovedit {

class SlotSelection;
class UndoStore;

class EditRunner {
 public:
  // `ui` gives the hourglass, the progress bar, the event queue and Escape; engine errors are
  // shown only when `settings` say errors are reported.
  EditRunner(ovdocs::ImageSlots& slots, UndoStore& undo, ovdocs::LoadUi& ui,
             const ovdocs::LoadSettings& settings, SlotSelection& selection);
  ~EditRunner();
  EditRunner(const EditRunner&) = delete;
  EditRunner& operator=(const EditRunner&) = delete;

  // The view's background colour, given to the copy. Black until set.
  void setBackground(std::function<OV_RGB()> background) { background_ = std::move(background); }

  // Runs `op` on the slot's picture and commits it under the operation's caption. False when
  // nothing changed: no picture, another edit running, the copy refused, an engine error or
  // Escape. Slot 0's selection, when the operation uses one, confines it; an operation that
  // clears it does so first.
  bool run(const EditOperation& op, int slot);
  // ReplaceFromBitmap's core, for edits that build their result apart from the picture:
  // `result` (owned from now on) replaces the slot's picture under `caption`, shown where the
  // picture was, with the record's resolution; the picture it replaces is the one Undo brings
  // back. False, deleting `result`, when it is not an image, the slot holds none or an edit
  // runs: the picture is only replaced by a result that exists.
  bool ReplaceFromBitmap(OV_IMAGE result, int slot, const QString& caption);
  // An edit is under way (its progress runs the event queue).
  bool running() const;

 private:
  ovdocs::ImageSlots& slots_;
  UndoStore& undo_;
  ovdocs::LoadUi& ui_;
  const ovdocs::LoadSettings& settings_;
  SlotSelection& selection_;
  ovdocs::LoadProgress progress_;
  std::function<OV_RGB()> background_;
};

}  // namespace ovedit
