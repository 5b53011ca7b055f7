// orvixview: one running copy per user; a second start hands its file over and ends.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <future>
#include <memory>

#include "documents/image_view.h"
#include "documents/load_ahead.h"
#include "documents/start_preview.h"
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

// The command line's picture: its reduced decode, made while the window is built and first
// painted, shows as soon as it is ready; the whole picture, loading ahead meanwhile, is taken
// in after that first sight.
void openStartFile(ovshell::ViewerWindow& window, const QString& file,
                   std::shared_ptr<std::future<ovdocs::StartPreview>> reduced) {
  const auto open = [&window, file] {
    if (!file.isEmpty() && !window.openFile(file)) window.view()->setPlaceholder({});
    window.focusFileList();
  };
  if (file.isEmpty() || !reduced->valid()) return open();
  auto* waiting = new QTimer(&window);
  waiting->setInterval(2);
  QObject::connect(waiting, &QTimer::timeout, &window, [&window, reduced, waiting, open] {
    if (reduced->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    waiting->deleteLater();
    const ovdocs::StartPreview preview = reduced->get();
    if (preview.image.isNull()) return open();
    window.view()->setPlaceholder(preview.image, preview.original);
    auto painted = std::make_shared<QMetaObject::Connection>();
    *painted = QObject::connect(window.view(), &ovdocs::ImageView::imagePainted, &window,
                                [painted, open] {
                                  QObject::disconnect(*painted);
                                  QTimer::singleShot(0, open);
                                });
  });
  waiting->start();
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
  // The picture named on the command line loads while the program starts: first a reduced
  // decode for the screen, then the whole picture (one after the other, so that the first
  // sight comes soonest on a machine with few cores).
  ovdocs::LoadAhead ahead;

  QApplication app(argc, argv);
  auto reduced = std::make_shared<std::future<ovdocs::StartPreview>>();
  if (QFileInfo(file).isFile()) {
    // Half the screen each way: a JPEG then decodes at 1/8 or 1/4 of its size, and the first
    // sight, shown a little enlarged at most, is soon replaced by the whole picture.
    const QSize screen = app.primaryScreen() ? app.primaryScreen()->size() : QSize(1280, 800);
    *reduced = std::async(std::launch::async, [file, area = screen / 2, &ahead] {
      ovdocs::StartPreview preview = ovdocs::startPreview(file, area);
      ahead.start(file);
      return preview;
    });
  }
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
  if (target.file != file) *reduced = {};
  openStartFile(window, target.file, reduced);

  const int code = app.exec();
  ovshell::publishRunningCopy(store);
  ovplatform::installMessageBoxes(nullptr);
  ovsettings::RegStore::setWriteFailureReporter(nullptr);
  return code;  // the window writes the rest of the session as it goes
}
