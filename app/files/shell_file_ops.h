// Copying, moving and deleting files for the program's own commands. Nothing is ever lost
// between two steps: a copy is written under a temporary name beside its target and takes
// the target's name only when complete and on disk, with the source's date and permissions;
// a move across file systems removes the source only after such a copy; a delete goes to the
// trash, and only a path that names something other than the root or the home folder.
#pragma once

#include <QString>
#include <functional>

namespace ovfiles {

class ShellFileOps {
 public:
  // Asked before an existing target is replaced (when replacing is to be confirmed); false
  // keeps it.
  using ReplaceQuestion = std::function<bool(const QString& target)>;
  // Told the bytes copied so far of the total; false cancels.
  using Progress = std::function<bool(qint64 done, qint64 total)>;

  explicit ShellFileOps(ReplaceQuestion mayReplace = {}, Progress progress = {})
      : may_replace_(std::move(mayReplace)), progress_(std::move(progress)) {}

  // The file `from` to the file `to` (not a folder). False, with `to` as it was and the
  // reason in error(), on failure, cancel, a refused replacement or the file onto itself.
  bool copyFile(const QString& from, const QString& to, bool confirm);
  // As copyFile, and then the source is gone.
  bool moveFile(const QString& from, const QString& to, bool confirm);
  // `path` to the trash. Refused for an empty or relative path, "/" and the home folder.
  bool deleteFile(const QString& path);

  // Everything in the folder `from` (subfolders too) into the folder `to`, made when missing;
  // an existing file there is asked about. True when every file arrived.
  bool copyFolderContents(const QString& from, const QString& to);
  // The folder `path` to the trash; true when it is gone. Refused as deleteFile refuses.
  bool deleteFolder(const QString& path);
  // The folder `path` deleted for good, without a question (the program's own temporary
  // and preview folders); true when it is gone. Refused as deleteFile refuses.
  bool deleteFolderSilently(const QString& path);
  // The files matching `mask` (a folder and a wildcard name, "/pics/*.jpg") into the folder
  // `to` (made when missing), replacing what is there without a question. True when every one arrived.
  bool copyAllFiles(const QString& mask, const QString& to);

  const QString& error() const { return error_; }

  // For tests: moves always copy, as between two file systems.
  void setRenameAllowed(bool allowed) { rename_allowed_ = allowed; }

 private:
  bool fail(const QString& reason);
  // Whether `path` may be deleted at all (see deleteFile); the cleaned path, or empty.
  QString deletable(const QString& path);
  // Whether the target may be written: not the source itself, and replaced only when allowed.
  bool mayWrite(const QString& from, const QString& to, bool confirm);

  ReplaceQuestion may_replace_;
  Progress progress_;
  QString error_;
  bool rename_allowed_ = true;
};

// "&New": a folder below `parent` with the first free name of "New Folder", "New Folder (2)"...;
// its path, or empty when it could not be made.
QString makeNewFolder(const QString& parent);

}  // namespace ovfiles
