// "Save Format" (`Tdlg_SaveFormat`): the format a batch writes, "Original Format" or one of
// the 19, as radio buttons in two columns.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QRadioButton;

namespace ovconvert {

class SaveFormatDialog : public QDialog {
 public:
  // `index`: 0 for "Original Format", else the save-format index 1..19.
  explicit SaveFormatDialog(int index, QWidget* parent = nullptr);

  int index() const { return index_; }
  QString caption() const;
  QRadioButton* item(int index) const { return items_[static_cast<size_t>(index)]; }

 private:
  std::vector<QRadioButton*> items_;
  int index_;
};

struct PickedFormat {
  int index;        // 0..19
  QString caption;  // as the item shows it
};

// The dialog, modally, starting at `index`; nothing on Cancel.
std::optional<PickedFormat> AskSaveFormat(int index, QWidget* parent);

}  // namespace ovconvert
