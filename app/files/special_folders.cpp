/*
 * Maps special-folder tags to places on this system and to display names. specialFolderPath
 * answers each tag from Qt's writable standard locations, the root path or the session's runtime
 * folder. specialFolderName and specialFolderNamed both read one name table indexed by tag, so its
 * order must follow the tag values.
 */
#include "files/special_folders.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

namespace ovfiles {
namespace {

// Both desktop tags share "Desktop", so specialFolderNamed("desktop") returns 0 and never
// kDesktopDirectory.
constexpr const char* kNames[kSpecialFolders] = {
    "Desktop",      "Desktop",          "My Computer", "Network Places",
    "My Documents", "Application Data", "Recycle Bin", "My Pictures"};

QString location(QStandardPaths::StandardLocation where) {
  return QStandardPaths::writableLocation(where);
}

}  // namespace

QString specialFolderPath(int tag) {
  switch (tag) {
    case kDesktop:
    case kDesktopDirectory:
      return location(QStandardPaths::DesktopLocation);
    case kMyComputer:
      return QDir::rootPath();
    case kNetwork: {
      // Network places the desktop has mounted; none without a session.
      const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
      // An unset or empty XDG_RUNTIME_DIR gives an empty path rather than "/gvfs".
      return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/gvfs");
    }
    case kPersonal:
      return location(QStandardPaths::DocumentsLocation);
    case kApplicationData:
      return location(QStandardPaths::GenericDataLocation);
    case kRecycleBin:
      return location(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    case kMyPictures:
      return location(QStandardPaths::PicturesLocation);
    default:
      return {};
  }
}

QString specialFolderName(int tag) {
  return tag >= 0 && tag < kSpecialFolders ? QString::fromLatin1(kNames[tag]) : QString();
}

int specialFolderNamed(const QString& text) {
  for (int tag = 0; tag < kSpecialFolders; ++tag)
    if (text.compare(QLatin1String(kNames[tag]), Qt::CaseInsensitive) == 0) return tag;
  return -1;
}

}  // namespace ovfiles
