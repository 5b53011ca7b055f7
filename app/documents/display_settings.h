// Display settings: brightness, contrast and gamma for the screen only, on or off for every
// slot, and the steps of the "Display Settings" dialog (preview on the main view, apply or
// restore). The image data never change.
#pragma once

#include "documents/image_slots.h"

namespace ovsettings {
class RegStore;
}

namespace ovdocs {

struct DisplayTone {
  double contrast = 1.0, brightness = 0.0, gamma = 1.0;
};

class DisplaySettings {
 public:
  // The dialog's pages.
  enum Page { kBrightnessContrast = 0, kGamma = 1 };

  DisplaySettings(ImageSlots& table, ovsettings::RegStore& store, bool on, DisplayTone stored,
                  int page)
      : slots_(table), store_(store), on_(on), stored_(stored), page_(page) {}

  bool on() const { return on_; }
  const DisplayTone& stored() const { return stored_; }
  int page() const { return page_; }

  // What an image gets now: the stored values, or neutral ones while off.
  DisplayTone current() const { return on_ ? stored_ : DisplayTone{}; }
  void applyTo(int first, int last, const DisplayTone& tone);

  // "Display Settings &On": switches, applies to every slot and writes "UDS".
  void toggle();

  // The dialog starts from the stored values and page while on, else from neutral ones.
  DisplayTone dialogStart() const { return current(); }
  int dialogPage() const { return on_ ? page_ : kBrightnessContrast; }
  // A change in the dialog shows on the main view: the gamma page shows the gamma alone, the
  // other page contrast and brightness alone.
  void preview(int page, const DisplayTone& values);
  // OK: the settings are on when "Apply Setting On Exit" is; on, the dialog's values and page
  // are stored, applied to the cells and written; off, every slot gets neutral values.
  // Cancel: the main view gets the stored values back. "UDS" is written after OK.
  void finish(bool ok, bool applyOnExit, const DisplayTone& values, int page);

 private:
  void write();

  ImageSlots& slots_;
  ovsettings::RegStore& store_;
  bool on_;
  DisplayTone stored_;
  int page_;
};

}  // namespace ovdocs
