/*
 * Reads the entries of a folder, of a trash folder or of the mounted volumes into FolderEntry
 * records and sorts them. ScanFolder walks the open directory with readdir and fstatat, applying
 * the hidden, folder and name-filter options while reading; ScanTrash takes each item's original
 * path from its .trashinfo record; ListVolumes turns the volume service's list into folder
 * entries. SortEntries keeps folders before files and breaks ties by a natural name order.
 */
#include "files/folder_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <algorithm>

#include "files/natural_order.h"
#include "platform/volume_service.h"

namespace ovfiles {

std::vector<FolderEntry> ScanFolder(const QString& folder, const ScanOptions& options) {
  std::vector<FolderEntry> entries;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  // A missing or unreadable folder gives an empty list, the same as an empty folder.
  if (!dir) return entries;
  const int fd = ::dirfd(dir);
  while (const dirent* item = ::readdir(dir)) {
    const char* raw = item->d_name;
    // Skips "." and "..", which every directory lists.
    if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0))) continue;
    FolderEntry entry;
    entry.name = QFile::decodeName(raw);
    if (!options.showHidden && hiddenByDefault(entry.name)) continue;
    struct stat st {};
    // A link shows as what it points to; a broken one as a file of its own.
    if (::fstatat(fd, raw, &st, 0) != 0 && ::fstatat(fd, raw, &st, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    entry.isFolder = S_ISDIR(st.st_mode);
    // Folders are kept or dropped by showFolders alone and never go through the name filter.
    if (entry.isFolder ? !options.showFolders : !options.filter.matches(entry.name)) continue;
    entry.size = entry.isFolder ? 0 : static_cast<qint64>(st.st_size);
    entry.modified = static_cast<qint64>(st.st_mtim.tv_sec);
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return entries;
}

std::vector<FolderEntry> ScanTrash(const QString& trash) {
  std::vector<FolderEntry> entries;
  const QDir info(trash + QStringLiteral("/info"));
  for (const QFileInfo& record : info.entryInfoList({QStringLiteral("*.trashinfo")}, QDir::Files)) {
    QFile file(record.filePath());
    if (!file.open(QIODevice::ReadOnly)) continue;
    QString original;
    for (const QByteArray& line : file.readAll().split('\n'))
      if (line.startsWith("Path="))
        original = QUrl::fromPercentEncoding(line.mid(5).trimmed());
    if (original.isEmpty()) continue;
    // A relative path is relative to the volume the trash lies on.
    if (QDir::isRelativePath(original)) original = QDir(trash + QStringLiteral("/..")).absoluteFilePath(original);
    // The trashed item lies under files/ with the record's name minus its last suffix, e.g.
    // "x.tar.gz.trashinfo" gives "x.tar.gz".
    const QFileInfo item(trash + QStringLiteral("/files/") + record.completeBaseName());
    FolderEntry entry;
    entry.name = QFileInfo(original).fileName();
    entry.target = QDir::cleanPath(original);
    entry.isFolder = item.isDir();
    entry.size = entry.isFolder ? 0 : item.size();
    entry.modified = item.lastModified().toSecsSinceEpoch();
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<FolderEntry> ListVolumes() {
  std::vector<FolderEntry> entries;
  for (const ovplatform::Volume& volume : ovplatform::VolumeService::volumes()) {
    FolderEntry entry;
    entry.name = volume.label.isEmpty() ? volume.root
                                        : QStringLiteral("%1 (%2)").arg(volume.label, volume.root);
    entry.target = volume.root;
    entry.isFolder = true;
    entries.push_back(std::move(entry));
  }
  return entries;
}

void SortEntries(std::vector<FolderEntry>& entries, SortKey key, bool descending) {
  // A type sort needs the descriptions first; other keys leave the type empty for the model to
  // fill when shown.
  if (key == SortKey::kType) describeTypes(entries);
  auto compare = [key](const FolderEntry& a, const FolderEntry& b) {
    switch (key) {
      case SortKey::kSize:
        if (a.size != b.size) return a.size < b.size ? -1 : 1;
        break;
      case SortKey::kType:
        if (const int order = naturalCompare(a.type, b.type)) return order;
        break;
      case SortKey::kModified:
        if (a.modified != b.modified) return a.modified < b.modified ? -1 : 1;
        break;
      case SortKey::kName:
        break;
    }
    // Ties on the key, and every name sort, fall back to the natural name order.
    return naturalCompare(a.name, b.name);
  };
  std::sort(entries.begin(), entries.end(), [&](const FolderEntry& a, const FolderEntry& b) {
    // Folders come first even in descending order, since this test is outside the descending flip.
    if (a.isFolder != b.isFolder) return a.isFolder;
    const int order = compare(a, b);
    return descending ? order > 0 : order < 0;
  });
}

QString typeDescription(const QString& name, bool isFolder) {
  static const QMimeDatabase mimes;
  if (isFolder) return mimes.mimeTypeForName(QStringLiteral("inode/directory")).comment();
  return mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension).comment();
}

void describeTypes(std::vector<FolderEntry>& entries) {
  for (FolderEntry& entry : entries)
    if (entry.type.isEmpty()) entry.type = typeDescription(entry.name, entry.isFolder);
}

}  // namespace ovfiles
