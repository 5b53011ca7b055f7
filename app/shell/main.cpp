// orvixview: one running copy per user; a second start hands its file over and ends.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "settings/app_mode.h"
#include "settings/reg_store.h"
#include "settings/startup_settings.h"
#include "shell/native_path.h"
#include "shell/program_folder.h"
#include "shell/qt_host.h"
#include "shell/single_instance.h"
#include "shell/viewer_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvix Viewer 3"));
  ovsettings::RegStore store;
  const ovsettings::AppMode mode = ovsettings::AppMode::load(store);
  const QString file = ovshell::commandLineFile(app.arguments().mid(1), ovshell::DriveMap::fromSystem());

  ovshell::InstanceLock lock;
  if (!lock.tryTake() && !mode.has(ovsettings::AppMode::kSkipHandOver) &&
      ovshell::handOverToRunningCopy(store, file))
    return 0;

  const auto startup =
      ovsettings::StartupSettings::load(store, QSize(1280, 800), ovshell::writableProgramFolder());
  ovdocs::LoadSettings settings;
  settings.appMode = mode.bits();
  settings.reportErrors = startup.reportErrors;
  settings.progressThresholdBytes = startup.progressThresholdBytes();
  settings.fit = {startup.fit1, startup.fitAllImages};
  settings.displaySettingsOn = startup.useDisplaySettings;
  settings.contrast = startup.contrast;
  settings.brightness = startup.brightness;
  settings.gamma = startup.gamma;

  ovshell::QtHost host;
  ovshell::ViewerWindow window(host, settings);
  window.resize(1280, 800);
  ovshell::HandOverServer server([&] { return window.windowTitle(); },
                                 [&] {
                                   window.showNormal();
                                   window.raise();
                                   window.activateWindow();
                                   const QString handed = ovshell::takeStartFile(store);
                                   if (QFileInfo(handed).isFile()) window.openFile(handed);
                                 });
  server.listen();
  ovshell::publishRunningCopy(store);
  window.show();

  const QFileInfo info(file);
  if (info.isFile()) {
    window.openFile(info.absoluteFilePath());
  } else if (!file.isEmpty() && info.absoluteDir().exists()) {
    window.showFolder(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
  } else {
    window.showFolder(QDir::homePath());
  }
  return app.exec();
}
