/*
 * Copies or moves files and folders into a target folder, taking each file's description along.
 * run walks the sources, reports progress, asks before replacing, and sends folders to
 * transferFolder and files to transferWithDescription, which wraps the copy or move of ops_. The
 * targets that arrived gather in Result::done and the reasons for failures, taken from
 * ops_.error(), in Result::failed.
 */
#include "files/file_transfer.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "files/file_descriptions.h"

namespace ovfiles {
namespace {

QString descriptionOf(const QFileInfo& file) {
  FileDescriptions store;
  // A new store per call, reading the file's folder afresh.
  store.setFolder(file.absolutePath());
  return store.get(file.fileName()).text;
}

void describe(const QFileInfo& file, const QString& text) {
  FileDescriptions store;
  store.setFolder(file.absolutePath());
  // set saves at once.
  store.set(file.fileName(), text);
}

bool sameFile(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  // Two paths to one file, such as a hard link or another spelling, count as the same; a missing
  // file never does.
  return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
         ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

bool transferWithDescription(const QString& from, const QString& to, bool move,
                             const std::function<bool()>& transfer) {
  const QFileInfo source(from);
  const QFileInfo target(to);
  const QString text = descriptionOf(source);
  // The target's old text is read only when there is one to replace it.
  const QString before = text.isEmpty() ? QString() : descriptionOf(target);
  // Written before the transfer, so the new file has its description at once.
  if (!text.isEmpty()) describe(target, text);
  if (!transfer()) {
    // Restoring an empty text removes the line that was just written.
    if (!text.isEmpty()) describe(target, before);
    return false;
  }
  // The source keeps its line until the move has succeeded.
  if (move && !text.isEmpty()) describe(source, QString());
  return true;
}

FileTransfer::Result FileTransfer::run(const QStringList& sources, const QString& targetFolder,
                                       bool move) {
  Result result;
  // "Yes to all" lasts only for this run.
  replace_all_ = false;
  const int count = static_cast<int>(sources.size());
  for (int i = 0; i < count; ++i) {
    const QFileInfo source(sources[i]);
    // Cancelling stops before item i; what was already done stays in result.done.
    if (progress_ && !progress_(i, count, source.fileName())) {
      result.cancelled = true;
      return result;
    }
    const QString target = QDir(targetFolder).filePath(source.fileName());
    if (sameFile(source.absoluteFilePath(), target)) continue;  // already there
    if (QFileInfo::exists(target) && !replace_all_) {
      // Without a callback, existing targets are skipped.
      const Replace answer = may_replace_ ? may_replace_(target) : Replace::kNo;
      if (answer == Replace::kCancel) {
        result.cancelled = true;
        return result;
      }
      if (answer == Replace::kNo) continue;
      replace_all_ = answer == Replace::kYesToAll;
    }
    bool done = false;
    // A link to a folder is transferred as a file.
    if (source.isDir() && !source.isSymLink()) {
      done = transferFolder(source.absoluteFilePath(), target, move);
    } else {
      done = transferWithDescription(source.absoluteFilePath(), target, move, [&] {
        return move ? ops_.moveFile(source.absoluteFilePath(), target, false)
                    : ops_.copyFile(source.absoluteFilePath(), target, false);
      });
    }
    if (done) {
      result.done << target;
    } else {
      result.failed << ops_.error();
    }
  }
  if (progress_) progress_(count, count, QString());
  return result;
}

bool FileTransfer::transferFolder(const QString& from, const QString& to, bool move) {
  // Never into itself or below itself.
  const QString cleanFrom = QDir::cleanPath(from);
  // The "/" keeps "/a/bc" from counting as below "/a/b".
  if (QDir::cleanPath(to) == cleanFrom || QDir::cleanPath(to).startsWith(cleanFrom + u'/')) {
    ops_.copyFile(from, from, false);  // sets the "onto itself" reason
    return false;
  }
  // A rename that fails, as it does across volumes, falls back to copying.
  if (move && QDir().rename(from, to)) return true;
  // Copy every file below it; a move removes the source only when all of them arrived.
  if (!QDir().mkpath(to)) return false;
  QDirIterator below(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
  bool complete = true;
  while (below.hasNext()) {
    const QFileInfo item(below.next());
    const QString target = QDir(to).filePath(QDir(from).relativeFilePath(item.filePath()));
    if (item.isDir() && !item.isSymLink()) {
      // A failure is remembered but the copy goes on. The items below go through ops_.copyFile
      // without their descriptions.
      complete = QDir().mkpath(target) && complete;
    } else {
      complete = ops_.copyFile(item.filePath(), target, false) && complete;
    }
  }
  // The source is removed only after every item arrived.
  return complete && (!move || QDir(from).removeRecursively());
}

}  // namespace ovfiles
