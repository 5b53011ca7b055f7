// Where the two registry hives live on disk.
#pragma once

#include <QString>

namespace ovsettings {

struct RegPaths {
  QString currentUser;          // HKEY_CURRENT_USER, read and written
  QString localMachineOverlay;  // the user's writable layer over the package file
  QString localMachinePackage;  // read only, installed with the program

  // $XDG_CONFIG_HOME/orvixview for the user's files and /etc/orvixview for the package file;
  // $ORVIX_REGISTRY_DIR moves all three into one folder (the package file into its "etc").
  static RegPaths fromEnvironment();
};

}  // namespace ovsettings
