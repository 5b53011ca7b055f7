// orvixview: one running copy per user; a second start hands its file over and ends.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <ctime>

#include "documents/image_view.h"
#include "documents/load_ahead.h"
#include "platform/data_folder.h"
#include "platform/error_log.h"
#include "platform/native_path.h"
#include "platform/program_icon.h"
#include "platform/program_folder.h"
#include "platform/qt_host.h"
#include "platform/qt_message_boxes.h"
#include "settings/app_mode.h"
#include "settings/reg_store.h"
#include "settings/settings_reset.h"
#include "settings/startup_settings.h"
#include "shell/app_session.h"
#include "shell/single_instance.h"
#include "shell/splash_window.h"
#include "shell/version.h"
#include "shell/viewer_window.h"

namespace {

ovdocs::LoadSettings loadSettings(const ovsettings::AppMode mode,
                                  const ovsettings::StartupSettings& startup) {
  ovdocs::LoadSettings settings;
  settings.appMode = mode;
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

// An exit asked for before the event loop runs is lost, and the first paint may come while a
// load processes events on its own: the exit is asked again until the loop runs.
void exitOnceRunning() {
  QTimer::singleShot(0, qApp, [] {
    if (QThread::currentThread()->loopLevel() > 0)
      QCoreApplication::exit(0);
    else
      exitOnceRunning();
  });
}

// ORVIX_FIRST_FRAME_SINCE=<CLOCK_MONOTONIC nanoseconds at the launch>: for timing the start,
// the program prints the milliseconds from then to its first painted picture, and ends.
void reportFirstFrameWhenAsked(ovshell::ViewerWindow& window) {
  bool ok = false;
  const qint64 since = qEnvironmentVariable("ORVIX_FIRST_FRAME_SINCE").toLongLong(&ok);
  if (!ok) return;
  QObject::connect(window.view(), &ovdocs::ImageView::imagePainted, qApp, [since] {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("first frame %.1f ms\n", (now.tv_sec * 1000000000LL + now.tv_nsec - since) / 1e6);
    std::fflush(stdout);
    exitOnceRunning();
  });
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // Answered before any window exists, so that it works without a display.
  if (arguments == QStringList{QStringLiteral("--version")}) {
    const QCoreApplication core(argc, argv);  // for the folder the program runs from
    std::printf("orvixview %s\ndata: %s\n", ovshell::kFileVersion,
                qPrintable(ovplatform::readOnlyDataFolder()));
    return 0;
  }
  const ovplatform::DriveMap drives = ovplatform::DriveMap::fromSystem();
  const QString file = ovplatform::commandLineFile(arguments, drives, QDir::currentPath());
  // The picture named on the command line loads while the program starts.
  ovdocs::LoadAhead ahead;
  if (QFileInfo(file).isFile()) ahead.start(file);

  QApplication app(argc, argv);
  // A settings folder that cannot be written is said once, in the error log.
  ovsettings::RegStore::setWriteFailureReporter([](const QString& line) {
    ovplatform::TError_Log log;
    log.Lines() << line;
    log.Save();
  });
  ovplatform::QtMessageBoxes boxes;
  ovplatform::installMessageBoxes(&boxes);
  ovsettings::RegStore store;
  ovsettings::resetSettingsAfterInstall(store);
  const ovsettings::AppMode mode = ovsettings::AppMode::load(store);
  QApplication::setApplicationName(QString::fromLatin1(ovshell::kApplicationTitle));
  QApplication::setWindowIcon(ovplatform::programIcon());
  // The name the desktop matches with the menu entry's StartupWMClass and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("orvixview"));

  ovshell::InstanceLock lock;
  if (!lock.tryTake() && !mode.has(ovsettings::AppMode::kSkipHandOver) &&
      ovshell::handOverToRunningCopy(store, file))
    return 0;

  if (ovshell::splashWanted(store, mode)) ovshell::showSplash(ovshell::kSplashMs);

  const QSize screen = app.primaryScreen() ? app.primaryScreen()->size() : QSize(1280, 800);
  const auto startup =
      ovsettings::StartupSettings::load(store, screen, ovplatform::writableProgramFolder());
  ovplatform::QtHost host;
  ovshell::ViewerWindow window(host, store, loadSettings(mode, startup));
  boxes.setOwner(&window);
  window.useLoadAhead(&ahead);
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
  reportFirstFrameWhenAsked(window);

  // The first showing: the stored state, then the command line's file or folder.
  ovshell::startMaximised(mode, startup) ? window.showMaximized() : window.show();
  const ovshell::StartTarget target = ovshell::startTarget(file, store, drives);
  window.showFolder(target.folder);
  if (!target.file.isEmpty()) window.openFile(target.file);
  window.focusFileList();

  const int code = app.exec();
  ovshell::publishRunningCopy(store);
  ovplatform::installMessageBoxes(nullptr);
  ovsettings::RegStore::setWriteFailureReporter(nullptr);
  return code;  // the window writes the rest of the session as it goes
}
