// Opening pictures from the file list, as rules: when a click, Enter or a double click opens
// the entry, and which files the list hands to a contact sheet.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ovfiles {

enum class ListTrigger { kClick, kKeyRelease, kEnter, kDoubleClick };

class ListOpening {
 public:
  // Whether the entry opens: not while other work runs (`busy`: a progress operation, another
  // open, the slide show), never for a folder, and a click on the file last opened does
  // nothing; Enter and a double click open it again.
  bool mayOpen(const QString& path, bool isFolder, ListTrigger trigger, bool busy);
  // The file opened from the list (it is the last opened one now).
  void opened(const QString& path) { last_ = path; }
  void forget() { last_.clear(); }
  const QString& lastOpened() const { return last_; }

 private:
  QString last_;
};

// Whether the engine's format code is one a contact sheet shows.
bool viewableFormat(int format);

struct ListEntry {
  QString path;
  bool isFolder = false;
  bool selected = false;
};

// CollectImageFiles: the viewable pictures of `entries` in their order, folders skipped,
// only the selected ones when more than one is selected; full paths or bare names. A file the
// engine cannot read the information of is left out.
QStringList CollectImageFiles(const std::vector<ListEntry>& entries, bool fullPaths);

}  // namespace ovfiles
