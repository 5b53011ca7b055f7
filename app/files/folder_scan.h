// Reading a folder for the file list: its entries filtered as the list shows them, and the
// list's orders. Plain functions, safe on any thread.
#pragma once

#include <QString>
#include <vector>

#include "files/file_filters.h"

namespace ovfiles {

struct FolderEntry {
  QString name;
  bool isFolder = false;
  qint64 size = 0;
  qint64 modified = 0;  // seconds since the epoch
  QString type;         // the type's description; filled when needed (see describeTypes)
  QString target;       // the path the entry stands for, when not the folder's own entry

  bool operator==(const FolderEntry&) const = default;
};

struct ScanOptions {
  NameFilter filter;         // applies to files only
  bool showHidden = false;   // dot names, the description file and the thumbnail folder
  bool showFolders = false;  // folders listed before the files
};

// The list's columns, which are also its orders.
enum class SortKey { kName, kSize, kType, kModified };

// The entries of `folder` the list shows, unsorted. A folder that cannot be read gives none.
std::vector<FolderEntry> ScanFolder(const QString& folder, const ScanOptions& options);

// The Recycle Bin: the items of the trash folder `trash` (with "info" and "files" in it),
// each named and pointing at the place it was deleted from.
std::vector<FolderEntry> ScanTrash(const QString& trash);
// "My Computer": the mounted volumes, as folders pointing at their mount points.
std::vector<FolderEntry> ListVolumes();

// Sorts as the list shows: folders first, then by `key` (ties by name), names ignoring case
// with digit runs as numbers. Descending reverses the order within folders and files.
void SortEntries(std::vector<FolderEntry>& entries, SortKey key, bool descending);

// The type description of `name` ("JPEG image"), as the Type column shows it.
QString typeDescription(const QString& name, bool isFolder);
// Fills in every entry's type.
void describeTypes(std::vector<FolderEntry>& entries);

}  // namespace ovfiles
