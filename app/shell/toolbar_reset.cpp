/*
 * Works out the build number and decides from the Update keys whether the toolbar reset is due for
 * that build.
 */
#include "shell/toolbar_reset.h"

#include "settings/reg_store.h"

namespace ovshell {
namespace {

QString updateKey() { return ovsettings::RegStore::sectionPath(QStringLiteral("Update")); }

}  // namespace

QString buildNumber(const ovsettings::RegStore& store, const QString& fileVersion) {
  const QString stored =
      store.readString(updateKey(), QStringLiteral("Build"), {}, ovsettings::RegRoot::kLocalMachine);
  if (!stored.isEmpty()) return stored;
  bool number = false;
  const QString last = fileVersion.section(u'.', -1);
  last.toInt(&number);
  return number ? last : QStringLiteral("590");
}

bool toolbarResetDue(ovsettings::RegStore& store, const QString& build) {
  if (!store.readBoolean(updateKey(), QStringLiteral("Toolbars"), false, ovsettings::RegRoot::kLocalMachine))
    return false;
  const QStringList done = store.subkeys(updateKey());
  if (done.contains(build, Qt::CaseInsensitive)) return false;
  // Every other build's subkey is removed before this build's is written, so a second call for the
  // same build finds it and returns false.
  for (const QString& other : done) store.deleteKeyTree(updateKey(), other);
  store.writeBoolean(updateKey() + u'\\' + build, QStringLiteral("Toolbars"), false);
  return true;
}

}  // namespace ovshell
