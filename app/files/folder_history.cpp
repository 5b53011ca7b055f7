/*
 * Keeps the shown folders in order, with index_ on the current one; Back and Forward move the
 * index and clear record_, so the following Record only sets the flag again.
 */
#include "files/folder_history.h"

namespace ovfiles {

void FolderHistory::Record(const QString& folder) {
  if (record_) {
    ++index_;
    // E.g. folders A, B, C at index 0 after two Backs: recording D makes index 1, cuts the list to
    // A and appends D.
    if (index_ < folders_.size()) folders_.resize(index_);  // what lay ahead is gone
    folders_ << folder;
  }
  record_ = true;
}

std::optional<QString> FolderHistory::Back() {
  if (!canGoBack()) return std::nullopt;
  record_ = false;
  return folders_[--index_];
}

std::optional<QString> FolderHistory::Forward() {
  if (!canGoForward()) return std::nullopt;
  record_ = false;
  return folders_[++index_];
}

std::optional<int> previousEntry(int selected, int count) {
  if (count <= 0 || selected <= 0) return std::nullopt;
  return selected - 1;
}

std::optional<int> nextEntry(int selected, int count) {
  if (count <= 0 || selected >= count - 1) return std::nullopt;
  return selected < 0 ? 0 : selected + 1;
}

}  // namespace ovfiles
