// What a slide show asks of the program's windows around its slides: the questions and
// closes before it starts, the show's look while it runs, and everything given back after.
#pragma once

#include "documents/fit_rules.h"

namespace ovshow {

class ShowHost {
 public:
  virtual ~ShowHost() = default;

  // Pictures in the multi-view cells.
  virtual bool multiViewHasImages() = 0;
  // "You have images in the "Multi-View" section open. ..." : true on Yes.
  virtual bool askCloseMultiView() = 0;
  // CloseSlotsFrom(`slot`) with the save questions (leaving the multi-view when `slot` is 1);
  // false at a refusal.
  virtual bool closeSlotsFrom(int slot) = 0;
  // CloseSlotWithPrompt(`slot`).
  virtual bool closeSlot(int slot) = 0;
  // The program's error box `number` (101, 102).
  virtual void showError(int number) = 0;
  virtual void setBusy(bool busy) = 0;

  // The show starts: the fit settings kept and set to `fit` in both windows, the view
  // colour kept, every action and the explorer off but "Stop Slide Show", mouse mode 6, the
  // full screen or the main window shown.
  virtual void enterShow(ovdocs::FitSettings fit, bool fullScreen) = 0;
  // The show moves to the full screen or back to the main window.
  virtual void switchView(bool fullScreen) = 0;
  // The show has ended. With `restore`: mode 0, actions and explorer back, the full screen
  // closed, the fit settings and view colour back, entry `lastShown` (-1: none) located and
  // opened as by a double click. Without (the program is quitting): the full screen only
  // goes out of sight.
  virtual void leaveShow(bool restore, int lastShown) = 0;
};

}  // namespace ovshow
