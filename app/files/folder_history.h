// The folders the file list has shown, for "Back" and "Forward". A folder shown because of
// Back or Forward is not recorded again; any other one cuts off what lay ahead.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace ovfiles {

class FolderHistory {
 public:
  // Record: the list showed `folder` (the same folder again counts too).
  void Record(const QString& folder);
  // The folder before or after the current one, which becomes current; nothing at either end.
  // The list's next folder change is then not recorded.
  std::optional<QString> Back();
  std::optional<QString> Forward();

  bool canGoBack() const { return index_ > 0; }
  bool canGoForward() const { return index_ < folders_.size() - 1; }
  const QStringList& folders() const { return folders_; }
  qsizetype index() const { return index_; }

 private:
  QStringList folders_;
  qsizetype index_ = -1;
  bool record_ = true;
};

// "Prev" and "Next" in a list of `count` entries with entry `selected` selected (-1: none):
// the entry to go to, or nothing at either end. Next without a selection takes the first.
std::optional<int> previousEntry(int selected, int count);
std::optional<int> nextEntry(int selected, int count);

}  // namespace ovfiles
