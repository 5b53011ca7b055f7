/*
 * Keeps the on-state, stored tone and dialog page, and pushes tones to the engine for each slot
 * that holds an image. The values are kept in the "Display" section of the store.
 */
#include "documents/display_settings.h"

#include "ovengine/ovengine.h"
#include "settings/reg_store.h"

namespace ovdocs {
namespace {

// Up to 15 significant digits, so 1.0 is written as "1" and 0.35 as "0.35".
QString decimal(double v) { return QString::number(v, 'g', 15); }

}  // namespace

void DisplaySettings::applyTo(int first, int last, const DisplayTone& t) {
  // first and last are both included, so (0, 0) touches only the main view; empty slots are
  // skipped.
  for (int slot = first; slot <= last; ++slot)
    if (slots_[slot].image) IG_display_contrast_set(slots_[slot].image, t.contrast, t.brightness, t.gamma);
}

void DisplaySettings::toggle() {
  on_ = !on_;
  applyTo(0, ImageSlots::kViewSlots - 1, current());
  ovsettings::RegSection(store_, "Display").writeBoolean("UDS", on_);
}

void DisplaySettings::preview(int page, const DisplayTone& values) {
  DisplayTone shown;
  if (page == kGamma) {
    shown.gamma = values.gamma;
  } else {
    shown.contrast = values.contrast;
    shown.brightness = values.brightness;
  }
  applyTo(0, 0, shown);
}

void DisplaySettings::finish(bool ok, bool applyOnExit, const DisplayTone& values, int page) {
  if (!ok) {
    applyTo(0, 0, current());
    return;
  }
  on_ = applyOnExit;
  if (on_) {
    stored_ = values;
    page_ = page;
    // Starts at slot 1 because slot 0 keeps the tone that the dialog's last preview gave it.
    applyTo(1, ImageSlots::kViewSlots - 1, stored_);
    write();
  } else {
    // Off clears the tone from every slot, slot 0's preview included, while stored_ and page_ stay
    // for the next time the settings are turned on.
    applyTo(0, ImageSlots::kViewSlots - 1, DisplayTone{});
  }
  ovsettings::RegSection(store_, "Display").writeBoolean("UDS", on_);
}

void DisplaySettings::write() {
  ovsettings::RegSection display(store_, "Display");
  display.writeString("Gamma", decimal(stored_.gamma));
  display.writeString("Bright", decimal(stored_.brightness));
  display.writeString("Contrast", decimal(stored_.contrast));
  display.writeInteger("CDP", page_);
}

}  // namespace ovdocs
