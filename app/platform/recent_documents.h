// The desktop's recent documents ($XDG_DATA_HOME/recently-used.xbel, shared with every other
// program): a file opened here is added, or its entry refreshed, and everything else in the
// file is kept as it was.
#pragma once

#include <QString>

namespace ovplatform {

inline constexpr char kRecentApplication[] = "Orvix Viewer";

// Adds `file` (a full path). The list is written through a temporary file renamed over the
// old one; a list that cannot be read is left alone. False when nothing was written.
bool addRecentDocument(const QString& file);

// The list's file.
QString recentDocumentsFile();

}  // namespace ovplatform
