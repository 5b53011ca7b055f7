// Retouching on a real X server: a sample picture in the main window with a selection on it
// and the air brush's palette open; the screen is grabbed into the artifact file. The outline
// must be on the screen where the selection is.
//
// usage: app_x11_retouch PICTURE OUTPUT.png   (run under xvfb-run)
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>

#include "commands/command_set.h"
#include "documents/image_view.h"
#include "edit/area_select.h"
#include "platform/qt_host.h"
#include "settings/reg_store.h"
#include "shell/viewer_window.h"
#include "tools/brush_palette_set.h"
#include "x11_program.h"

namespace {

int fail(const char* why) { return ovx11::fail("app_x11_retouch", why); }

void settle(int ms) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: app_x11_retouch PICTURE OUTPUT.png");
  QTemporaryDir home;
  ovx11::useHome(home);
  QApplication app(argc, argv);
  if (!ovx11::onXServer()) return fail("not on an X server");

  ovsettings::RegStore store;
  ovplatform::QtHost host;
  ovdocs::LoadSettings settings;
  settings.appMode = ovsettings::AppMode::load(store);
  ovshell::ViewerWindow window(host, store, settings);
  window.setGeometry(QGuiApplication::primaryScreen()->geometry());
  window.show();
  const QString picture = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  window.showFolder(QFileInfo(picture).absolutePath());
  if (!window.openFile(picture)) return fail("the picture did not open");
  settle(500);

  // A selection over the middle of the picture, as a drag would leave it.
  QWidget* viewport = window.view()->viewport();
  const QRect middle(viewport->width() / 3, viewport->height() / 3, viewport->width() / 3,
                     viewport->height() / 3);
  window.selection().set(OV_RECT{middle.left(), middle.top(), middle.right() + 1, middle.bottom() + 1});
  window.commands()->action(ovcommands::CommandId::act_tools_air_brush)->trigger();
  QWidget* palette = window.brushPalettes()->shown();
  if (!palette) return fail("the air brush palette did not open");
  // The palette beside the picture, as a user would place it.
  palette->move(window.geometry().right() - palette->frameGeometry().width() - 40,
                window.geometry().top() + 160);
  settle(700);

  const QImage shot =
      window.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  QDir().mkpath(QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath());
  if (!shot.save(QString::fromLocal8Bit(argv[2]))) return fail("cannot write the screenshot");

  // The outline's top side: its dots differ from the picture the engine painted there.
  const QImage painted = window.view()->backing()->convertToFormat(QImage::Format_RGB32);
  const QPoint origin = viewport->mapToGlobal(QPoint(0, 0));
  int dots = 0;
  for (int x = middle.left(); x <= middle.right(); ++x)
    dots += shot.pixel(origin + QPoint(x, middle.top())) != painted.pixel(x, middle.top());
  std::printf("screenshot %dx%d, %d of %d pixels of the outline's top side drawn\n", shot.width(),
              shot.height(), dots, middle.width());
  return dots * 3 >= middle.width() ? 0 : fail("the selection's outline is not on the screen");
}
