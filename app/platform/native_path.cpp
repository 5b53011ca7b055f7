/*
 * Turns Windows-style paths into local ones. DriveMap maps letters to folders, either from
 * ORVIX_DRIVES or from the home folder and the mounted removable volumes. toNative rewrites drive
 * paths through that map and "\\server\share" paths through mounted SMB shares or their gvfs
 * folders. It returns other paths unchanged. commandLineFile joins the arguments into one name and
 * resolves it by its form. When the joined name does not exist, it tries the arguments one at a
 * time.
 */
#include "platform/native_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

namespace ovplatform {
namespace {

QString withoutTrailingSlash(QString path) {
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

// The mount point of the SMB share //server/share, or its desktop mount; empty when neither.
QString shareRoot(const QString& server, const QString& share) {
  const QString source = QStringLiteral("//%1/%2").arg(server, share);
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (QString::fromLocal8Bit(volume.device()).compare(source, Qt::CaseInsensitive) == 0)
      return volume.rootPath();
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // gvfs names its share folders with the server and share in lower case.
  const QString gvfs =
      runtime +
      QStringLiteral("/gvfs/smb-share:server=%1,share=%2").arg(server.toLower(), share.toLower());
  return QDir(gvfs).exists() ? gvfs : QString();
}

}  // namespace

DriveMap DriveMap::fromSystem() {
  QMap<QChar, QString> roots;
  const QString custom = qEnvironmentVariable("ORVIX_DRIVES");
  // When the variable is set, only its entries count, even when none of them parses.
  if (!custom.isEmpty()) {
    for (const QString& entry : custom.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const int equals = entry.indexOf(QLatin1Char('='));
      // The letter must be the one character before "=": "D=/media/u/CD" maps D, while "DD=/x" and
      // "=/x" are ignored. A later entry for the same letter wins.
      if (equals == 1 && entry[0].isLetter()) roots[entry[0].toUpper()] = entry.mid(2);
    }
    return DriveMap(roots);
  }
  roots[QLatin1Char('C')] = QDir::homePath();
  QChar next = QLatin1Char('D');
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    const bool removable = root.startsWith(QStringLiteral("/media/")) ||
                           root.startsWith(QStringLiteral("/run/media/"));
    // Only mounts under /media/ or /run/media/ are taken; once Z is used, the rest are skipped.
    if (!removable || next > QLatin1Char('Z')) continue;
    roots[next] = root;
    next = QChar(next.unicode() + 1);
  }
  return DriveMap(roots);
}

QString toNative(const QString& path, const DriveMap& drives) {
  if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()) {
    const QString root = drives.root(path[0]);
    // An unmapped letter gives an empty path rather than the input.
    if (root.isEmpty()) return {};
    QString rest = path.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!rest.startsWith(QLatin1Char('/'))) rest.prepend(QLatin1Char('/'));
    // With C mapped to /home/u, "C:\a\b" gives "/home/u/a/b", "C:a" gives "/home/u/a", and "C:\"
    // gives "/home/u/".
    return withoutTrailingSlash(root) + (rest == QStringLiteral("/") ? QStringLiteral("/") : rest);
  }
  if (path.startsWith(QStringLiteral("\\\\"))) {
    const QStringList parts = path.mid(2).split(QLatin1Char('\\'));
    // "\\server" alone, or an empty server or share part, gives an empty path.
    if (parts.size() < 2 || parts[0].isEmpty() || parts[1].isEmpty()) return {};
    const QString root = shareRoot(parts[0], parts[1]);
    if (root.isEmpty()) return {};
    const QStringList rest = parts.mid(2);
    // "\\nas\photos\trips\a.jpg" gives the share's mount folder followed by "/trips/a.jpg".
    return rest.isEmpty()
               ? root
               : withoutTrailingSlash(root) + QLatin1Char('/') + rest.join(QLatin1Char('/'));
  }
  return path;
}

namespace {

QString joinedFile(const QStringList& arguments, const DriveMap& drives,
                   const QString& workingFolder) {
  QString raw = arguments.join(QLatin1Char(' ')).trimmed();
  // Removes at most one leading and one trailing quote, each on its own.
  if (raw.startsWith(QLatin1Char('"'))) raw.remove(0, 1);
  if (raw.endsWith(QLatin1Char('"'))) raw.chop(1);
  // toLocalFile also decodes percent escapes such as %20.
  if (raw.startsWith(QStringLiteral("file://"))) return QUrl(raw).toLocalFile();
  if (raw.startsWith(QLatin1Char('/'))) return raw;
  if (raw.size() >= 2 && raw[1] == QLatin1Char(':') && raw[0].isLetter())
    return toNative(raw, drives);
  if (raw.startsWith(QStringLiteral("\\\\"))) return toNative(raw, drives);
  // A name relative to the folder the program was started from: "meadow.jpg", "./x", "../x".
  if (raw.isEmpty()) return {};
  // cleanPath resolves "." and ".." against the working folder: "../x" from /home/u/pics gives
  // /home/u/x.
  return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(raw));
}

}  // namespace

QString commandLineFile(const QStringList& arguments, const DriveMap& drives,
                        const QString& workingFolder) {
  const QString joined = joinedFile(arguments, drives, workingFolder);
  // A file manager hands several files as arguments of their own: when the joined words
  // name nothing, the first argument that names something is the file.
  if (arguments.size() < 2 || QFileInfo::exists(joined)) return joined;
  for (const QString& argument : arguments) {
    const QString one = joinedFile({argument}, drives, workingFolder);
    if (QFileInfo::exists(one)) return one;
  }
  // When no argument exists either, the joined name comes back even though nothing is there.
  return joined;
}

}  // namespace ovplatform
