/*
 * Builds the three hive file paths from the environment, each made of a folder plus a fixed hive
 * file name.
 */
#include "settings/reg_paths.h"

#include <QStandardPaths>

namespace ovsettings {

namespace {
constexpr char kCurrentUserFile[] = "/HKEY_CURRENT_USER.reg";
constexpr char kLocalMachineFile[] = "/HKEY_LOCAL_MACHINE.reg";
constexpr char kPackageFolder[] = "/etc/orvixview";
}  // namespace

RegPaths RegPaths::fromEnvironment() {
  const QString moved = qEnvironmentVariable("ORVIX_REGISTRY_DIR");
  // An empty variable counts as unset. Set to /tmp/r, it gives /tmp/r/HKEY_CURRENT_USER.reg,
  // /tmp/r/HKEY_LOCAL_MACHINE.reg and /tmp/r/etc/HKEY_LOCAL_MACHINE.reg.
  if (!moved.isEmpty()) {
    return {moved + kCurrentUserFile, moved + kLocalMachineFile,
            moved + "/etc" + kLocalMachineFile};
  }
  const QString user =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/orvixview";
  return {user + kCurrentUserFile, user + kLocalMachineFile,
          QString(kPackageFolder) + kLocalMachineFile};
}

}  // namespace ovsettings
