// The icons of the file list and the folder tree: each file type's from the desktop's icon
// theme, or outside a desktop session from the common Adwaita theme's files.
#pragma once

#include <QFileIconProvider>
#include <QVariant>

#include "files/folder_scan.h"

namespace ovfiles {

// An entry's icon, one per type.
QVariant typeIcon(const FolderEntry& entry);

// The folder tree's folders with the same folder icon.
class FolderIconProvider : public QFileIconProvider {
 public:
  QIcon icon(IconType type) const override;
  QIcon icon(const QFileInfo& info) const override;
};

}  // namespace ovfiles
