// Entering the full screen on a loaded picture: the 24 MP corpus photo shown in the main
// window, then "Full Screen View" until the full screen has painted its first frame (a
// 1920 x 1080 offscreen screen). Beside it libvips fitting the same decoded pixels to the
// screen (vips_resize, computed into memory), the least any viewer does to show the picture
// at that size (best of several). Budget: 100 ms for the first entry, which makes the
// picture's screen-size view; later entries reuse it and are shown as the best round.
//
// usage: full_screen_bench CORPUS_DIR
#include <vips/vips.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "commands/command_set.h"
#include "documents/image_view.h"
#include "offscreen_window.h"
#include "ovengine/ovengine.h"
#include "show/full_screen_commands.h"
#include "show/full_screen_window.h"

namespace {

constexpr int kRounds = 7;

// Runs the event loop until `done`, at most 10 s.
template <typename Done>
bool waitUntil(Done done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 10000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

// vips_resize of the picture's B,G,R rows to fit `screen`, the result computed into memory.
double vipsFitMs(OV_IMAGE image, QSize screen) {
  OV_BITMAPINFOHEADER* dib = nullptr;
  IG_image_DIB_pntr_get(image, &dib);
  const int w = dib->biWidth, h = dib->biHeight;
  const uint8_t* pixels = reinterpret_cast<const uint8_t*>(dib) + dib->biSize;  // 24-bit: no palette
  const size_t row = static_cast<size_t>(w) * 3, stride = (row + 3) & ~size_t{3};
  std::vector<uint8_t> rows(row * h);
  for (int y = 0; y < h; ++y) std::memcpy(&rows[row * y], pixels + stride * (h - 1 - y), row);
  const double scale = std::min(double(screen.width()) / w, double(screen.height()) / h);
  double best = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    QElapsedTimer t;
    t.start();
    VipsImage* in = vips_image_new_from_memory(rows.data(), rows.size(), w, h, 3, VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    if (!in || vips_resize(in, &out, scale, nullptr) != 0) return -1;
    size_t size = 0;
    void* fitted = vips_image_write_to_memory(out, &size);
    best = std::min(best, t.nsecsElapsed() / 1e6);
    g_free(fitted);
    g_object_unref(out);
    g_object_unref(in);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  useFreshOffscreenSettings(home);
  // One 1920 x 1080 screen.
  const QString config = home.filePath("screens.json");
  QFile json(config);
  json.open(QIODevice::WriteOnly);
  json.write(R"({"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1080,)"
             R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
  json.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  QApplication app(argc, argv);
  if (VIPS_INIT(argv[0]) != 0) return 2;
  const QString photo = QString::fromLocal8Bit(argc > 1 ? argv[1] : "bench/corpus") +
                        "/big/photo_6000x4000.jpg";

  OffscreenWindow main;
  if (!main.window.openFile(photo)) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(photo));
    return 1;
  }
  QApplication::processEvents();
  QAction* fullScreen = main.window.commands()->action(ovcommands::CommandId::act_view_full_screen_);
  ovshow::TFullScreen& full = main.window.fullScreen()->fullScreen();
  const QSize screen = app.primaryScreen()->size();

  double best = 1e9, first = 0;
  for (int round = 0; round < kRounds; ++round) {
    bool painted = false;
    const auto c = QObject::connect(full.view(), &ovdocs::ImageView::imagePainted, [&] { painted = true; });
    QElapsedTimer t;
    t.start();
    fullScreen->trigger();
    if (!waitUntil([&] { return painted; })) return 1;
    const double ms = t.nsecsElapsed() / 1e6;
    if (round == 0) first = ms;
    best = std::min(best, ms);
    QObject::disconnect(c);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&full, &space);
    waitUntil([&] { return main.window.isVisible(); });
  }
  const double vips = vipsFitMs(main.window.slots()[0].image, screen);
  std::printf("screen %dx%d\n", screen.width(), screen.height());
  std::printf("full screen first frame, 24 MP picture: first %.1f ms, best %.1f ms (budget 100 ms)\n",
              first, best);
  std::printf("vips_resize of the same pixels to the screen: %.1f ms\n", vips);
  std::printf("full screen (first) / vips_resize = %.2f\n", first / vips);
  vips_shutdown();
  return 0;
}
