/*
 * Clears the user's product key once for each new installation: when the machine's Update key has
 * a CDROM value and a 17-character ID that the user's Update key does not yet hold.
 */
#include "settings/settings_reset.h"

#include "settings/reg_store.h"

namespace ovsettings {

namespace {
constexpr qsizetype kInstallIdLength = 17;
}  // namespace

bool resetSettingsAfterInstall(RegStore& store) {
  const QString update = RegStore::sectionPath("Update");
  if (!store.valueExists(update, "CDROM", RegRoot::kLocalMachine)) return false;
  const QString id = store.readString(update, "ID", {}, RegRoot::kLocalMachine);
  if (id.size() != kInstallIdLength || id == store.readString(update, "ID", {})) return false;
  const QString root = kOrvixRegistryRoot;
  // deleteKeyTree takes a parent path and a leaf name, so the product key path is split at its
  // last backslash.
  const qsizetype last = root.lastIndexOf(u'\\');
  store.deleteKeyTree(root.left(last), root.mid(last + 1));
  // This is written after the delete, so the ID survives it; the next start finds the two IDs
  // equal and resets nothing.
  store.writeString(update, "ID", id);
  return true;
}

}  // namespace ovsettings
