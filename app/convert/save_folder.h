// The default Save As folder ("Default\Folders", "Save All Files To "), stored as the user
// or an older version left it ("C:\" and the like) and used as a native folder.
#pragma once

#include <QString>

namespace ovsettings {
class RegStore;
}

namespace ovconvert {

// The stored folder as a native path with a trailing "/"; empty when it names nothing.
QString defaultSaveFolder(const ovsettings::RegStore& store);
void setDefaultSaveFolder(ovsettings::RegStore& store, const QString& folder);

}  // namespace ovconvert
