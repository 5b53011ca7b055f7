/*
 * Implements the file commands with POSIX calls and Qt paths. Each command starts with an empty
 * error_; on failure it stores a readable reason through fail and returns false. copyFile is the
 * core: moveFile falls back to it across file systems, and both folder copies call it once per
 * file. Deletions first pass deletable, then go to the trash or are removed recursively.
 */
#include "files/shell_file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/trash.h"

namespace ovfiles {
namespace {

QByteArray name(const QString& path) { return QFile::encodeName(path); }

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The same file under two names (a hard link, or the path written twice).
bool sameFile(const QString& a, const QString& b) {
  // False when either path cannot be stat'ed, so a target that does not exist yet is never taken
  // for the source.
  struct stat sa {}, sb {};
  return ::stat(name(a).constData(), &sa) == 0 && ::stat(name(b).constData(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool ShellFileOps::fail(const QString& reason) {
  error_ = reason;
  return false;
}

bool ShellFileOps::mayWrite(const QString& from, const QString& to, bool confirm) {
  if (sameFile(from, to)) return fail(QStringLiteral("\"%1\" is the file itself.").arg(to));
  // With no question callback, or when confirm is false, an existing target is overwritten without
  // asking.
  if (QFileInfo::exists(to) && confirm && may_replace_ && !may_replace_(to))
    return fail(QStringLiteral("\"%1\" was kept.").arg(to));
  return true;
}

bool ShellFileOps::copyFile(const QString& from, const QString& to, bool confirm) {
  error_.clear();
  if (!mayWrite(from, to, confirm)) return false;
  const int in = ::open(name(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail(QStringLiteral("\"%1\": %2").arg(from, systemReason(errno)));
  struct stat st {};
  ::fstat(in, &st);
  // The temporary file sits in the target's own folder, so the final rename stays on one file
  // system. For /pics/a.jpg it is /pics/.a.jpg.XXXXXX.part.
  QByteArray temp = name(QFileInfo(to).dir().filePath(
      QStringLiteral(".%1.XXXXXX.part").arg(QFileInfo(to).fileName())));
  // mkostemps replaces the six X's with a unique suffix and leaves the last 5 characters, ".part",
  // unchanged.
  const int out = ::mkostemps(temp.data(), 5, O_CLOEXEC);
  if (out < 0) {
    // errno is saved before close can overwrite it.
    const int reason = errno;
    ::close(in);
    return fail(QStringLiteral("\"%1\": %2").arg(to, systemReason(reason)));
  }
  // Any way out before the rename removes the partial copy.
  const auto abandon = [&](const QString& reason) {
    ::close(in);
    ::close(out);
    ::unlink(temp.constData());
    return fail(reason);
  };
  std::vector<char> buffer(1 << 20);
  qint64 done = 0;
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    // A read interrupted by a signal is retried instead of being treated as a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return abandon(QStringLiteral("\"%1\": %2").arg(from, systemReason(errno)));
    if (n == 0) break;
    // write may take fewer bytes than asked, so this loop keeps writing from put until all n bytes
    // are out.
    for (ssize_t put = 0; put < n;) {
      const ssize_t m = ::write(out, buffer.data() + put, static_cast<size_t>(n - put));
      if (m < 0 && errno == EINTR) continue;
      // A write that returns 0 without setting errno is reported as a full disk (ENOSPC).
      if (m <= 0)
        return abandon(QStringLiteral("\"%1\": %2").arg(to, systemReason(m < 0 ? errno : ENOSPC)));
      put += m;
    }
    done += n;
    // The callback sees the running total against the source size from fstat. Returning false
    // removes the partial copy and leaves the target as it was.
    if (progress_ && !progress_(done, st.st_size))
      return abandon(QStringLiteral("The copy of \"%1\" was cancelled.").arg(from));
  }
  ::fchmod(out, st.st_mode & 07777);
  // The copy takes the source's permission bits (above) and its access and modification times.
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ::futimens(out, times);
  // fsync runs before the rename, so the data is on disk before the copy takes the target's name.
  if (::fsync(out) != 0)
    return abandon(QStringLiteral("\"%1\": %2").arg(to, systemReason(errno)));
  ::close(in);
  // rename replaces an existing target in one step. If closing or renaming fails, the temporary
  // file is removed and `to` is unchanged.
  if (::close(out) != 0 || ::rename(temp.constData(), name(to).constData()) != 0) {
    const int reason = errno;
    ::unlink(temp.constData());
    return fail(QStringLiteral("\"%1\": %2").arg(to, systemReason(reason)));
  }
  return true;
}

bool ShellFileOps::moveFile(const QString& from, const QString& to, bool confirm) {
  error_.clear();
  if (!mayWrite(from, to, confirm)) return false;
  // A plain rename is tried first. Only EXDEV (different file systems) falls back to copying; when
  // renaming is disabled, every move copies.
  if (rename_allowed_ && ::rename(name(from).constData(), name(to).constData()) == 0) return true;
  if (rename_allowed_ && errno != EXDEV)
    return fail(QStringLiteral("\"%1\": %2").arg(from, systemReason(errno)));
  // Another file system: the source goes only once the copy is complete and on disk.
  if (!copyFile(from, to, false)) return false;
  // The copy passes confirm false because mayWrite above has already asked. If unlinking then
  // fails, both files exist and the reason says so.
  if (::unlink(name(from).constData()) != 0)
    return fail(QStringLiteral("\"%1\" was copied but stays: %2").arg(from, systemReason(errno)));
  return true;
}

QString ShellFileOps::deletable(const QString& path) {
  error_.clear();
  // cleanPath folds "/home/u/" or "/home/x/../u" to "/home/u", so these spellings still match the
  // refused paths.
  const QString clean = QDir::cleanPath(path);
  // An empty or relative path would mean the working folder; the root and the home folder
  // are never a file to delete.
  if (clean.isEmpty() || QDir::isRelativePath(clean) || clean == QLatin1String("/") ||
      clean == QDir::cleanPath(QDir::homePath())) {
    fail(QStringLiteral("\"%1\" is not deleted.").arg(path));
    return {};
  }
  if (!QFileInfo::exists(clean)) {
    fail(QStringLiteral("\"%1\" does not exist.").arg(path));
    return {};
  }
  return clean;
}

bool ShellFileOps::deleteFile(const QString& path) {
  const QString clean = deletable(path);
  if (clean.isEmpty()) return false;
  if (!ovplatform::moveToTrash(clean))
    return fail(QStringLiteral("\"%1\" could not be put in the trash.").arg(path));
  return true;
}

bool ShellFileOps::deleteFolder(const QString& path) {
  // True only when the trash move succeeded and nothing remains at the cleaned path.
  return deleteFile(path) && !QFileInfo::exists(QDir::cleanPath(path));
}

bool ShellFileOps::deleteFolderSilently(const QString& path) {
  const QString clean = deletable(path);
  if (clean.isEmpty()) return false;
  if (!QDir(clean).removeRecursively())
    return fail(QStringLiteral("\"%1\" could not be deleted.").arg(path));
  return true;
}

bool ShellFileOps::copyFolderContents(const QString& from, const QString& to) {
  error_.clear();
  const QString source = QDir::cleanPath(from);
  const QString target = QDir::cleanPath(to);
  // A target equal to the source, or inside it, is refused. The check uses a trailing slash, so
  // for source /a/b the target /a/bc is allowed but /a/b/c is not.
  if (target == source || target.startsWith(source + u'/'))
    return fail(QStringLiteral("\"%1\" cannot be copied into itself.").arg(from));
  if (!QDir().mkpath(target)) return fail(QStringLiteral("\"%1\" cannot be made.").arg(to));
  bool all = true;
  // Hidden and system entries are included. Each item's path relative to the source is rebuilt
  // under the target.
  QDirIterator below(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
  while (below.hasNext()) {
    const QFileInfo item(below.next());
    const QString copy = QDir(target).filePath(QDir(source).relativeFilePath(item.filePath()));
    // Only a real folder is recreated with mkpath. A symbolic link, even one to a folder, is
    // handed to copyFile like a file.
    if (item.isDir() && !item.isSymLink()) {
      // The call comes before `&& all`, so it still runs after an earlier failure. Once any step
      // fails, all stays false.
      all = QDir().mkpath(copy) && all;
    } else if (!copyFile(item.filePath(), copy, true)) {
      all = false;
    }
  }
  return all;
}

bool ShellFileOps::copyAllFiles(const QString& mask, const QString& to) {
  error_.clear();
  const QFileInfo pattern(mask);
  const QDir folder(pattern.absolutePath());
  if (!QDir().mkpath(to)) return fail(QStringLiteral("\"%1\" cannot be made.").arg(to));
  bool all = true;
  // CaseSensitive makes "*.jpg" skip "A.JPG". Only files match, hidden ones included.
  for (const QFileInfo& file :
       folder.entryInfoList({pattern.fileName()}, QDir::Files | QDir::Hidden | QDir::CaseSensitive))
    all = copyFile(file.filePath(), QDir(to).filePath(file.fileName()), false) && all;
  return all;
}

QString makeNewFolder(const QString& parent) {
  const QDir dir(parent);
  QString name = QStringLiteral("New Folder");
  // Tries "New Folder", then "New Folder (2)", "(3)" and so on until a name is free. If mkdir then
  // fails, the result is empty.
  for (int n = 2; dir.exists(name); ++n) name = QStringLiteral("New Folder (%1)").arg(n);
  return dir.mkdir(name) ? dir.filePath(name) : QString();
}

}  // namespace ovfiles
