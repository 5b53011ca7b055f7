// The special folders of the FileSystem commands, by their tag: where each is on this system
// and the name the address box shows for it.
#pragma once

#include <QString>

namespace ovfiles {

enum SpecialFolder {
  kDesktop = 0,
  kDesktopDirectory = 1,
  kMyComputer = 2,
  kNetwork = 3,
  kPersonal = 4,
  kApplicationData = 5,
  kRecycleBin = 6,
  kMyPictures = 7,
};
inline constexpr int kSpecialFolders = 8;

// The folder of special folder `tag`; empty when the system has none. The Recycle Bin's is
// the trash folder (with "info" and "files"), "My Computer"'s the root.
QString specialFolderPath(int tag);
// "Desktop", "My Computer", "Network Places", "My Documents", "Application Data",
// "Recycle Bin", "My Pictures".
QString specialFolderName(int tag);
// The tag whose name `text` is, -1 for none.
int specialFolderNamed(const QString& text);

}  // namespace ovfiles
