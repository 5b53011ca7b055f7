// The thumbnail window on a real X server, over the sample pictures: once every picture is in,
// the screen is grabbed into the artifact file.
//
// usage: app_x11_thumbnails FOLDER OUTPUT.png   (run under xvfb-run)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <cstdio>

#include "platform/qt_host.h"
#include "thumbkit/thumbkit.h"

namespace {

int fail(const char* why) {
  std::fprintf(stderr, "app_x11_thumbnails: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: app_x11_thumbnails FOLDER OUTPUT.png");
  // Unsetting QT_QPA_PLATFORM lets Qt pick its default platform rather than one forced from the
  // environment; the check below then refuses any platform but xcb.
  qunsetenv("QT_QPA_PLATFORM");
  QApplication app(argc, argv);
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return fail("not on an X server");

  ovplatform::QtHost host;
  const OV_HWND window = _Thumbnail_Create(0, 60, 40, 640, 420);
  if (!window) return fail("no thumbnail window");
  _Thumbnails_attributes_set(window, 96, 96);
  if (!_Thumbnail_Append(window, argv[1], 0)) return fail("the folder was not taken");
  QListWidget* list = host.thumbnails().list(window);

  // Counts the items whose icon is set, taken as the pictures already loaded.
  const auto icons = [list] {
    int n = 0;
    for (int i = 0; i < list->count(); ++i) n += !list->item(i)->icon().isNull();
    return n;
  };
  QElapsedTimer waited;
  waited.start();
  // Waits at most 20000 ms for every item to get its icon, handling events in slices of up to 50
  // ms.
  while (icons() < list->count() && waited.elapsed() < 20000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
  // An empty folder must fail here by its own check, since with zero items icons() < count() is
  // false.
  if (list->count() == 0 || icons() < list->count()) return fail("pictures are missing");

  // Window id 0 grabs the whole screen, not only the thumbnail window.
  const QImage shot = list->screen()->grabWindow(0).toImage();
  QDir().mkpath(QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath());
  if (!shot.save(QString::fromLocal8Bit(argv[2]))) return fail("cannot write the screenshot");
  std::printf("%d pictures shown\n", list->count());
  return 0;
}
