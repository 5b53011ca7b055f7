/*
 * Makes the start-up and shutdown choices that need only the settings store and the file system:
 * whether the splash shows, how the window opens, what the command line opens, and the main
 * window's bounds on close.
 */
#include "shell/app_session.h"

#include <QDir>
#include <QFileInfo>

#include "settings/reg_store.h"
#include "shell/version.h"

namespace ovshell {

bool splashWanted(const ovsettings::RegStore& store, ovsettings::AppMode mode) {
  if (mode.has(ovsettings::AppMode::kNoSplash)) return false;
  // A stored true VXX hides the splash; a missing or unreadable value reads as false, so the
  // splash shows.
  return !store.readBoolean(ovsettings::RegStore::sectionPath("NoSplashScreen"), "VXX", false);
}

QString splashPlatformLine() {
  return QStringLiteral("For Linux - GNOME - KDE - Xfce - X11 - Wayland");
}

QString splashVersionLine() {
  return QStringLiteral("  File Version %1  ").arg(QString::fromLatin1(kFileVersion));
}

bool startMaximised(ovsettings::AppMode mode, const ovsettings::StartupSettings& settings) {
  return mode.has(ovsettings::AppMode::kStartMaximised) || settings.mainForm.state;
}

StartTarget startTarget(const QString& commandLineFile, const ovsettings::RegStore& store,
                        const ovplatform::DriveMap& drives) {
  const QFileInfo file(commandLineFile);
  // An empty argument skips both command-line branches and goes straight to the stored folder.
  if (!commandLineFile.isEmpty() && file.isFile())
    return {file.absoluteFilePath(), file.absolutePath()};
  if (!commandLineFile.isEmpty()) {
    // A folder argument is used as it is. For any other path, such as a file that no longer
    // exists, its parent folder is used when that exists.
    const QFileInfo folder(file.isDir() ? file.absoluteFilePath() : file.absolutePath());
    if (folder.isDir()) return {{}, folder.absoluteFilePath()};
  }
  // The stored folder is in drive-letter form, with "c:\" as its default, and is mapped through
  // the drive map; an empty result is skipped.
  const QString fast = ovplatform::toNative(
      store.readString(ovsettings::RegStore::sectionPath("Default\\Folders"), "Directory1", "c:\\"),
      drives);
  if (!fast.isEmpty() && QFileInfo(fast).isDir()) return {{}, QFileInfo(fast).absoluteFilePath()};
  const QString root = drives.root(u'C');
  // When the drive map has no root for C:, the home folder is used instead.
  return {{}, root.isEmpty() ? QDir::homePath() : root};
}

void saveMainFormBounds(ovsettings::RegStore& store, const QRect& bounds, bool maximised) {
  ovsettings::RegSection form(store, "Main Form");
  // This is skipped while maximised, so the normal bounds stored at an earlier close survive for
  // the next start that is not maximised.
  if (!maximised) {
    form.writeInteger("Top", bounds.top());
    form.writeInteger("Left", bounds.left());
    form.writeInteger("Height", bounds.height());
    form.writeInteger("Width", bounds.width());
  }
  form.writeBoolean("State", maximised);
}

}  // namespace ovshell
