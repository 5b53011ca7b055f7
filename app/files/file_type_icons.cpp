/*
 * Supplies the file list's icon for each file type and the folder tree's folder icon. themeIcon
 * asks the desktop's icon theme first; outside one it gathers PNG files of several sizes from the
 * first Adwaita theme folder in the generic data locations that has any. folderIcon builds its
 * icon once and keeps it for the program's lifetime, and typeIcon caches one icon per MIME type
 * name, so each type's search runs only once.
 */
#include "files/file_type_icons.h"

#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace ovfiles {
namespace {

QIcon themeIcon(const QString& name, const char* context) {
  if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  QIcon icon;
  const QStringList themes =
      QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons/Adwaita"),
                                QStandardPaths::LocateDirectory);
  for (const QString& theme : themes) {
    for (int size : {16, 22, 24, 32, 48, 64}) {
      const QString file = QStringLiteral("%1/%2x%2/%3/%4.png")
                               .arg(theme)
                               .arg(size)
                               .arg(QLatin1String(context), name);
      if (QFileInfo::exists(file)) icon.addFile(file, QSize(size, size));
    }
    // Stops at the first theme folder that gave any size, so sizes from two folders are never
    // mixed into one icon.
    if (!icon.isNull()) break;
  }
  return icon;
}

const QIcon& folderIcon() {
  static const QIcon icon = [] {
    QIcon found = themeIcon(QStringLiteral("folder"), "places");
    return found.isNull() ? QFileIconProvider().icon(QFileIconProvider::Folder) : found;
  }();
  return icon;
}

}  // namespace

QVariant typeIcon(const FolderEntry& entry) {
  if (entry.isFolder) return folderIcon();
  static QHash<QString, QIcon> icons;
  static const QMimeDatabase mimes;
  // The type is told by the name's extension alone; the file's contents are not read.
  const QMimeType type = mimes.mimeTypeForFile(entry.name, QMimeDatabase::MatchExtension);
  auto found = icons.find(type.name());
  if (found == icons.end()) {
    QIcon icon = themeIcon(type.iconName(), "mimetypes");
    if (icon.isNull()) icon = themeIcon(type.genericIconName(), "mimetypes");
    // Falls back from the type's own icon name to its generic one, then to Qt's plain file icon;
    // whichever is found, even the fallback, is cached under the type name.
    if (icon.isNull()) icon = QFileIconProvider().icon(QFileIconProvider::File);
    found = icons.insert(type.name(), icon);
  }
  return *found;
}

QIcon FolderIconProvider::icon(IconType type) const {
  return type == Folder ? folderIcon() : QFileIconProvider::icon(type);
}

QIcon FolderIconProvider::icon(const QFileInfo& info) const {
  return info.isDir() ? folderIcon() : QFileIconProvider::icon(info);
}

}  // namespace ovfiles
