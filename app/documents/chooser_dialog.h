// What the two load choosers share: a dialog that opens where it was left, with a check box
// that turns the chooser off (telling the user how to get it back) and OK below its choices.
#pragma once

#include "documents/placed_dialog.h"

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace ovdocs {

class ChooserDialog : public PlacedDialog {
 public:
  ChooserDialog(ovsettings::RegStore* store, ovsettings::DialogPosition at, const QString& caption,
                const QString& dontShowCaption, QWidget* parent);

  QCheckBox* dontShowBox() const { return dont_show_; }
  QPushButton* okButton() const { return ok_; }

 protected:
  // The choices go here, above the check box and OK.
  QVBoxLayout* body() const { return body_; }
  // Shows the chooser modally with the check box unticked (it is only shown while it is on);
  // true when the user ticked it.
  bool run();

 private:
  QVBoxLayout* body_;
  QCheckBox* dont_show_;
  QPushButton* ok_;
};

}  // namespace ovdocs
