// orvixview: one running copy per user; a second start hands its file over and ends.
#include <QApplication>
#include <QFileInfo>
#include <QScreen>

#include <cstdio>

#include "documents/image_view.h"
#include "settings/app_mode.h"
#include "settings/reg_store.h"
#include "settings/settings_reset.h"
#include "settings/startup_settings.h"
#include "shell/app_session.h"
#include "shell/native_path.h"
#include "shell/program_folder.h"
#include "shell/qt_host.h"
#include "shell/single_instance.h"
#include "shell/splash_window.h"
#include "shell/viewer_window.h"

namespace {

ovdocs::LoadSettings loadSettings(const ovsettings::AppMode mode,
                                  const ovsettings::StartupSettings& startup) {
  ovdocs::LoadSettings settings;
  settings.appMode = mode.bits();
  settings.reportErrors = startup.reportErrors;
  settings.progressThresholdBytes = startup.progressThresholdBytes();
  settings.fit = {startup.fit1, startup.fitAllImages};
  settings.displaySettingsOn = startup.useDisplaySettings;
  settings.contrast = startup.contrast;
  settings.brightness = startup.brightness;
  settings.gamma = startup.gamma;
  settings.displayPage = startup.cdp;
  return settings;
}

// ORVIX_QUIT_AFTER_FIRST_FRAME: end as soon as the first picture is on the screen, for
// timing the start.
void quitAfterFirstFrameWhenAsked(ovshell::ViewerWindow& window) {
  if (qEnvironmentVariableIsEmpty("ORVIX_QUIT_AFTER_FIRST_FRAME")) return;
  QObject::connect(window.view(), &ovdocs::ImageView::imagePainted, qApp, &QCoreApplication::quit,
                   Qt::QueuedConnection);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ovsettings::RegStore store;
  ovsettings::resetSettingsAfterInstall(store);
  const ovsettings::AppMode mode = ovsettings::AppMode::load(store);
  QApplication::setApplicationName(QString::fromLatin1(ovshell::kApplicationTitle));
  const QString file = ovshell::commandLineFile(app.arguments().mid(1), ovshell::DriveMap::fromSystem());

  ovshell::InstanceLock lock;
  if (!lock.tryTake() && !mode.has(ovsettings::AppMode::kSkipHandOver) &&
      ovshell::handOverToRunningCopy(store, file))
    return 0;

  if (ovshell::splashWanted(store, mode)) ovshell::showSplash(ovshell::kSplashMs);

  const QSize screen = app.primaryScreen() ? app.primaryScreen()->size() : QSize(1280, 800);
  const auto startup =
      ovsettings::StartupSettings::load(store, screen, ovshell::writableProgramFolder());
  ovshell::QtHost host;
  ovshell::ViewerWindow window(host, store, loadSettings(mode, startup));
  const auto& bounds = startup.mainForm;
  window.setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  ovshell::HandOverServer server([&] { return window.windowTitle(); },
                                 [&] {
                                   window.showNormal();
                                   window.raise();
                                   window.activateWindow();
                                   const QString handed = ovshell::takeStartFile(store);
                                   if (QFileInfo(handed).isFile() && window.openFile(handed))
                                     window.focusFileList();
                                 });
  server.listen();
  ovshell::publishRunningCopy(store);
  quitAfterFirstFrameWhenAsked(window);

  // The first showing: the stored state, then the command line's file or folder.
  ovshell::startMaximised(mode, startup) ? window.showMaximized() : window.show();
  const ovshell::StartTarget target = ovshell::startTarget(file, store);
  window.showFolder(target.folder);
  if (!target.file.isEmpty()) window.openFile(target.file);
  window.focusFileList();

  const int code = app.exec();
  ovshell::publishRunningCopy(store);
  return code;  // the window writes the rest of the session as it goes
}
