// "Animation Frame Delay": shows the image's animation delay in milliseconds and gives the
// edited value back to the engine on OK. The dialog remembers where it was.
#pragma once

#include <QDialog>

#include "ovengine/ov_types.h"

class QSpinBox;

namespace ovsettings {
class RegStore;
}

namespace ovdocs {

class AnimationDelayDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads the delay of `image` (which must outlive the dialog) and places the dialog.
  AnimationDelayDialog(OV_IMAGE image, ovsettings::RegStore& store, QWidget* parent = nullptr);

  QSpinBox* delayBox() const { return delay_; }
  // OK: the value / 10 goes to the engine. Either way the position is written.
  void done(int result) override;

 private:
  OV_IMAGE image_;
  ovsettings::RegStore& store_;
  QSpinBox* delay_;
};

// The command: opens the dialog modally for `image`. True when it was closed with OK.
bool editAnimationDelay(OV_IMAGE image, ovsettings::RegStore& store, QWidget* parent);

}  // namespace ovdocs
