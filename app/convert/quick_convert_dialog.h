// "Orvix Viewer Quick File Conversion" (`TfQuickConvert`): the folder (read-only, with a
// "...." button to pick another), the name, "Convert To" in four columns and "Use Default Save
// As Folder For Quick Save". The rules live in QuickConvertChoice; this only shows them.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "convert/quick_convert.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ovconvert {

class QuickConvertDialog : public QDialog {
  Q_OBJECT

 public:
  // `pickFolder` asks for a folder starting at the one given; empty when cancelled.
  QuickConvertDialog(QuickConvertChoice& choice, QWidget* parent = nullptr,
                     std::function<QString(const QString& start)> pickFolder = {});

  QLineEdit* folderBox() const { return folder_; }
  QToolButton* folderButton() const { return browse_; }
  QLineEdit* nameBox() const { return name_; }
  QRadioButton* item(int index) const { return items_[static_cast<size_t>(index)]; }
  QCheckBox* saveFolderBox() const { return use_folder_; }
  QPushButton* okButton() const { return ok_; }

 private:
  void refresh();

  QuickConvertChoice& choice_;
  std::function<QString(const QString&)> pick_folder_;
  QLineEdit* folder_;
  QToolButton* browse_;
  QLineEdit* name_;
  std::array<QRadioButton*, kQuickFormats.size()> items_{};
  QCheckBox* use_folder_;
  QPushButton* ok_ = nullptr;
};

struct QuickConvertOrder {
  QString path;   // folder + name
  int saveIndex;  // 1..19
};

// The dialog for the picture of `sourceFile`, modally, centred on the screen; nothing on Cancel.
std::optional<QuickConvertOrder> AskQuickConvert(ovsettings::RegStore& store,
                                                 const QString& sourceFile, QWidget* parent);

}  // namespace ovconvert
