// What other parts of the program ask of the file list: its entries in display order and
// which of them are selected.
#pragma once

#include <QString>

namespace ovfiles {

class FileListIndex {
 public:
  virtual ~FileListIndex() = default;
  virtual int count() const = 0;
  virtual QString path(int row) const = 0;
  virtual bool isFolder(int row) const = 0;
  virtual bool isSelected(int row) const = 0;
  // The current entry, -1 when none.
  virtual int selectedRow() const = 0;
};

}  // namespace ovfiles
