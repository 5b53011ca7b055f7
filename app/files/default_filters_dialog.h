// "Default File Filters": the 23 default file types as a check list.
#pragma once

#include <QDialog>
#include <bitset>

#include "files/file_filters.h"

class QListWidget;

namespace ovfiles {

class DefaultFiltersDialog : public QDialog {
  Q_OBJECT

 public:
  DefaultFiltersDialog(std::bitset<kFileTypes> switches, QWidget* parent = nullptr);
  std::bitset<kFileTypes> switches() const;
  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_;
};

}  // namespace ovfiles
