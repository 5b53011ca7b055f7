// The full screen's own fit settings, `Default` "FS_Fit1" (shrink large pictures, on when
// missing) and "FS_FitAllImages" (off when missing), as its pop-up menu changes them: each
// change is written at once.
#pragma once

#include <QSize>

#include "documents/fit_rules.h"

namespace ovsettings {
class RegStore;
}

namespace ovshow {

class FullScreenFit {
 public:
  explicit FullScreenFit(ovsettings::RegStore& store);

  ovdocs::FitSettings settings() const { return settings_; }
  bool actualSize() const { return !settings_.shrinkLarge && !settings_.fitAll; }
  bool shrinkFit() const { return settings_.shrinkLarge; }
  bool fitAll() const { return settings_.fitAll; }

  // "Actual Size": both off.
  void setActualSize() { write({false, false}); }
  // "Shrink Fit" and "Fit All" toggle; turning one on turns the other off.
  void toggleShrinkFit() { write({!settings_.shrinkLarge, false}); }
  void toggleFitAll() { write({false, !settings_.fitAll}); }
  void write(ovdocs::FitSettings settings);
  // A slide show's fit, and back again after it: nothing is written.
  void use(ovdocs::FitSettings settings) { settings_ = settings; }

  // OV_FIT_TO_WINDOW or OV_FIT_ACTUAL_SIZE for a picture in a display of `client` size.
  int method(QSize image, QSize client) const {
    return ovdocs::chooseFitMethod(image, client, settings_);
  }

 private:
  ovsettings::RegStore& store_;
  ovdocs::FitSettings settings_;
};

}  // namespace ovshow
