// "File Info Display": which lines the file information list shows, as a check list of the
// 13 line bits. Created for one use and freed after it.
#pragma once

#include <QDialog>

class QListWidget;

namespace ovdocs {

class Tdlg_fileinfo_dsp : public QDialog {
  Q_OBJECT

 public:
  // The entries are checked from `mask`.
  explicit Tdlg_fileinfo_dsp(quint32 mask, QWidget* parent = nullptr);

  // The line bits of the checked entries.
  quint32 checkedBits() const;
  void setBitChecked(quint32 bit, bool checked);
  QListWidget* list() const { return list_; }

  // Opens the dialog modally. OK sets `mask` to the list shown with the checked lines and
  // returns true; Cancel leaves it alone and returns false.
  static bool configure(quint32& mask, QWidget* parent);

 private:
  QListWidget* list_;
};

}  // namespace ovdocs
