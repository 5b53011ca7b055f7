// "TIFF Save Properties" (`TsDLG_tif`): the compression in four columns, "Append To Existing
// File", the page and how many pages the file has. The rules live in TiffOptions; this only
// shows them.
#pragma once

#include <QDialog>
#include <array>

#include "convert/tiff_options.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace ovconvert {

class TiffDialog : public QDialog {
 public:
  TiffDialog(TiffOptions& options, QWidget* parent = nullptr);

  QRadioButton* item(int index) const { return items_[index]; }
  QCheckBox* appendBox() const { return append_; }
  QSpinBox* pageBox() const { return page_; }
  QLabel* pagesLabel() const { return pages_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Every control from the options again.
  void refresh();

  TiffOptions& options_;
  std::array<QRadioButton*, TiffOptions::kItems> items_{};
  QCheckBox* append_;
  QSpinBox* page_;
  QLabel* pages_;
  bool started_ = false;
};

// The dialog, modally; true when it was closed with OK (`options` then hold the choice).
bool AskTiffOptions(TiffOptions& options, QWidget* parent);

}  // namespace ovconvert
