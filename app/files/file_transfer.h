// Copying or moving several files and folders into one folder, as the list's Move To, Copy
// To, paste and drop do: one replace question per existing target (with "Yes to All"), a
// progress report before every item that may stop the rest, and each file's description
// carried to the target folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "files/shell_file_ops.h"

namespace ovfiles {

class FileTransfer {
 public:
  enum class Replace { kYes, kYesToAll, kNo, kCancel };
  using ReplaceQuestion = std::function<Replace(const QString& target)>;
  // Told before item `index` of `count` (and once more with index == count at the end);
  // false stops there: the items before stay done, the rest untouched.
  using Progress = std::function<bool(int index, int count, const QString& name)>;

  struct Result {
    QStringList done;    // the targets written
    QStringList failed;  // each failure with its reason
    bool cancelled = false;
  };

  FileTransfer(ReplaceQuestion mayReplace, Progress progress = {})
      : may_replace_(std::move(mayReplace)), progress_(std::move(progress)) {}

  Result run(const QStringList& sources, const QString& targetFolder, bool move);

  // For tests: moves always copy, as between two file systems.
  void setRenameAllowed(bool allowed) { ops_.setRenameAllowed(allowed); }

 private:
  bool transferFolder(const QString& from, const QString& to, bool move);

  ReplaceQuestion may_replace_;
  Progress progress_;
  ShellFileOps ops_;
  bool replace_all_ = false;
};

// Runs `transfer` of the file `from` to the file `to` with its description: the target's line
// is written first, so that a stop between the steps never loses the text; when the transfer
// fails the target's own line comes back, when a move succeeds the source's line goes.
bool transferWithDescription(const QString& from, const QString& to, bool move,
                             const std::function<bool()>& transfer);

}  // namespace ovfiles
