/*
 * Reads and writes the default Save As folder in "Default\Folders". On read it is turned into a
 * native path through the system drive map, with "C:\" as the fallback, and it gets a trailing
 * slash.
 */
#include "convert/save_folder.h"

#include "platform/native_path.h"
#include "settings/reg_store.h"

namespace ovconvert {
namespace {

QString keyPath() { return ovsettings::RegStore::sectionPath(QStringLiteral("Default\\Folders")); }
const QString kName = QStringLiteral("Save All Files To ");

}  // namespace

QString defaultSaveFolder(const ovsettings::RegStore& store) {
  QString folder = ovplatform::toNative(store.readString(keyPath(), kName, QStringLiteral("C:\\")),
                                        ovplatform::DriveMap::fromSystem());
  // The slash is added so callers can append a file name; an empty result gets none, which keeps
  // it empty.
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

void setDefaultSaveFolder(ovsettings::RegStore& store, const QString& folder) {
  // Written exactly as given; Quick Convert passes a native folder that already ends in "/".
  store.writeString(keyPath(), kName, folder);
}

}  // namespace ovconvert
