// What saving asks of the file list beside the picture, whichever list the window has: its
// folder, showing a written file, selecting one with the focus, and carrying a file's
// description to the new name.
#pragma once

#include <QString>

namespace ovconvert {

class FileListLink {
 public:
  virtual ~FileListLink() = default;
  virtual QString shownFolder() const = 0;
  // `file` was written: the list shows it as it is now.
  virtual void refresh(const QString& file) = 0;
  // Shows `file`'s folder when another one shows, selects the file and focuses the list.
  virtual void selectAndFocus(const QString& file) = 0;
  // The description of `from` is given to `to` as well (nothing when it has none).
  virtual void copyDescription(const QString& from, const QString& to) = 0;
};

}  // namespace ovconvert
