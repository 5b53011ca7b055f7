// The Save As dialog, "Orvix Viewer 3.0 Save File As": Qt's own (not the desktop's, so that it
// behaves the same everywhere and tests can drive it) with the 19 types, hidden files shown.
// A change of type changes the name's extension; an existing file is asked about through the
// program's questions before the dialog closes.
#pragma once

#include <QFileDialog>
#include <optional>

#include "convert/save_as.h"

namespace ovconvert {

class SaveAsDialog : public QFileDialog {
  Q_OBJECT

 public:
  SaveAsDialog(const SaveAsStart& start, QWidget* parent = nullptr);

  // The name and format chosen, once accepted.
  const std::optional<SaveAsTarget>& target() const { return target_; }
  int typeIndex() const;  // 1..19
  // The dialog's name box.
  QString nameText() const;
  void setNameText(const QString& name);

  void accept() override;

 private:
  std::optional<SaveAsTarget> target_;
};

// The dialog, modally: the target, or nothing on Cancel.
std::optional<SaveAsTarget> AskSaveAsName(const SaveAsStart& start, QWidget* parent);

}  // namespace ovconvert
