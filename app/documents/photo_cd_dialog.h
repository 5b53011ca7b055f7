// The Photo CD dialog: which of the five resolutions of a Photo CD picture to load. Created
// once at start; the last choice stays for the next Photo CD file.
#pragma once

#include "documents/chooser_dialog.h"

class QButtonGroup;
class QRadioButton;

namespace ovdocs {

class Tdlg_PCD : public ChooserDialog {
  Q_OBJECT

 public:
  // The position is kept under `Location` "PCDPageDlg_Top"/"PCDPageDlg_Left".
  explicit Tdlg_PCD(ovsettings::RegStore* store, QWidget* parent = nullptr);

  // Shows the dialog modally and returns the checked choice, however the dialog was closed:
  // 1 = 768 x 512, 2 = 384 x 256, 3 = 192 x 128, 4 = 1536 x 1024, 5 = 3072 x 2048.
  int chooseResolution(bool& dontShowAgain);

  // The choice checked now (1 to 5) and its button.
  int choice() const;
  QRadioButton* choiceButton(int choice) const;

 private:
  QButtonGroup* choices_;
};

}  // namespace ovdocs
