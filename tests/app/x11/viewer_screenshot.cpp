// The viewer window on a real X server: a sample picture is opened, the screen is grabbed
// into the artifact file, and the view's part of the grab must show what the engine painted.
//
// usage: app_x11_screenshot PICTURE OUTPUT.png   (run under xvfb-run)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

#include "documents/image_view.h"
#include "platform/qt_host.h"
#include "settings/app_mode.h"
#include "settings/reg_store.h"
#include "shell/viewer_window.h"
#include "x11_program.h"

namespace {

int fail(const char* why) { return ovx11::fail("app_x11_screenshot", why); }

// Pixels whose channels differ by more than a little.
qsizetype differing(const QImage& a, const QImage& b) {
  qsizetype count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
          std::abs(qBlue(p) - qBlue(q)) > 8)
        ++count;
    }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: app_x11_screenshot PICTURE OUTPUT.png");
  QTemporaryDir home;
  ovx11::useHome(home);
  QApplication app(argc, argv);
  if (!ovx11::onXServer()) return fail("not on an X server");

  ovsettings::RegStore store;
  ovplatform::QtHost host;
  // The options of a first start: large buttons with their captions.
  ovdocs::LoadSettings settings;
  settings.appMode = ovsettings::AppMode::load(store);
  ovshell::ViewerWindow window(host, store, settings);
  window.setGeometry(QGuiApplication::primaryScreen()->geometry());
  window.show();
  bool painted = false;
  QObject::connect(window.view(), &ovdocs::ImageView::imagePainted, [&] { painted = true; });
  const QString picture = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  window.showFolder(QFileInfo(picture).absolutePath());
  if (!window.openFile(picture)) return fail("the picture did not open");

  QElapsedTimer waited;
  waited.start();
  while ((!painted || !window.view()->viewport()->isVisible()) && waited.elapsed() < 10000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  // Let the server finish drawing the window and the file list.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 700) QApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!painted) return fail("the picture was never painted");
  // Every caption under a toolbar icon is shown whole.
  for (const QToolButton* button : window.findChildren<QToolButton*>()) {
    if (!button->isVisible() || button->toolButtonStyle() != Qt::ToolButtonTextUnderIcon) continue;
    const QString caption =
        button->defaultAction() ? button->defaultAction()->iconText() : button->text();
    if (button->width() < button->fontMetrics().horizontalAdvance(caption) + 4) {
      std::fprintf(stderr, "app_x11_screenshot: \"%s\" is cut\n", qPrintable(caption));
      return 1;
    }
  }

  const QImage shot =
      window.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  QDir().mkpath(QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath());
  if (!shot.save(QString::fromLocal8Bit(argv[2]))) return fail("cannot write the screenshot");

  QWidget* viewport = window.view()->viewport();
  const QRect area(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
  const QImage shown = shot.copy(area);
  const QImage engine = window.view()->backing()->convertToFormat(QImage::Format_RGB32);
  if (shown.size() != engine.size()) return fail("the view is not wholly on the screen");
  const qsizetype wrong = differing(shown, engine);
  std::printf("screenshot %dx%d, view %dx%d at (%d, %d), %lld pixels differ from the painting\n",
              shot.width(), shot.height(), area.width(), area.height(), area.x(), area.y(),
              static_cast<long long>(wrong));
  return wrong * 100 <= qsizetype{area.width()} * area.height()
             ? 0
             : fail("the screen does not show the picture");
}
