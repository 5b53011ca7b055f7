// The page chooser "Multi Page File": which page of a multi-page file to load. Created once
// at start and shown for each file that needs it.
#pragma once

#include "documents/chooser_dialog.h"

class QLabel;
class QSpinBox;

namespace ovdocs {

class Tdlg_MultiPage : public ChooserDialog {
  Q_OBJECT

 public:
  // The position is kept under `Location` "MultiPageDlg_Top"/"MultiPageDlg_Left".
  explicit Tdlg_MultiPage(ovsettings::RegStore* store, QWidget* parent = nullptr);

  // Shows the chooser modally for the file and returns the spin edit's page, from 1 to
  // `pageCount`, however the dialog was closed. `dontShowAgain` is the check box's state.
  int choosePage(const QString& fileName, int pageCount, int proposal, bool& dontShowAgain);

  QLabel* label() const { return label_; }
  QSpinBox* pageEdit() const { return PageToOpen_; }

 private:
  QLabel* label_;
  QSpinBox* PageToOpen_;
};

}  // namespace ovdocs
