// The full-screen window on a real X server over a sample picture, and the "Clock"
// transition half way from that picture to another at the same size. Each grab is compared
// with the engine's own rendering of the same frame, and kept as an artifact picture.
//
// usage: app_x11_full_screen SAMPLES_FOLDER OUTPUT_FOLDER   (run under xvfb-run)
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "documents/image_slots.h"
#include "documents/image_view.h"
#include "ovengine/ovengine.h"
#include "platform/qt_host.h"
#include "settings/reg_store.h"
#include "show/full_screen_window.h"
#include "show/slide_placement.h"
#include "x11_program.h"

namespace {

int fail(const char* why) { return ovx11::fail("app_x11_full_screen", why); }

OV_IMAGE load(const QString& file) {
  OV_IMAGE image = 0;
  return IG_load_file(QFile::encodeName(file).constData(), &image) == 0 ? image : 0;
}

// The share of pixels that differ by more than a little in any channel.
double differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1.0;
  int64_t off = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > 3 || std::abs(qGreen(p) - qGreen(q)) > 3 ||
          std::abs(qBlue(p) - qBlue(q)) > 3)
        ++off;
    }
  return double(off) / (a.width() * a.height());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: app_x11_full_screen SAMPLES_FOLDER OUTPUT_FOLDER");
  QTemporaryDir home;
  ovx11::useHome(home);
  QApplication app(argc, argv);
  if (!ovx11::onXServer()) return fail("not on an X server");
  const QDir samples(QString::fromLocal8Bit(argv[1]));
  const QDir out(QString::fromLocal8Bit(argv[2]));
  QDir().mkpath(out.path());

  ovsettings::RegStore store;
  ovplatform::QtHost host;
  ovdocs::ImageSlots slots;
  ovdocs::TIMAGEINFO info;
  info.fileName = samples.filePath("meadow.jpg");
  const OV_IMAGE meadow = load(info.fileName);
  if (!meadow) return fail("cannot load meadow.jpg");
  int32_t w = 0, h = 0;
  IG_image_dimensions_get(meadow, &w, &h, nullptr);
  info.width = w, info.height = h, info.bitsPerPixel = 24;
  slots.install(0, meadow, info);

  int status = 0;
  {
    ovshow::TFullScreen full(slots, host, store);
    if (!full.open(0, app.primaryScreen())) return fail("the window did not open");
    ovx11::settle(500);
    const QImage shot = full.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (shot.isNull() || !shot.save(out.filePath("full_screen.png")))
      return fail("cannot write full_screen.png");
    // The view's part of the grab is what the engine paints for it.
    const QRect area(full.view()->viewport()->mapTo(&full, QPoint(0, 0)),
                     full.view()->viewport()->size());
    QImage engine(area.size(), QImage::Format_RGB32);
    const OV_RECT all{0, 0, area.width(), area.height()};
    OV_display_render(meadow, &all, reinterpret_cast<uint32_t*>(engine.bits()), engine.bytesPerLine());
    const double off = differing(shot.copy(area), engine);
    std::printf("full_screen %dx%d, view %dx%d, title %d px, %.2f %% of the view off the engine's\n",
                shot.width(), shot.height(), area.width(), area.height(),
                full.view()->viewport()->mapTo(&full, QPoint(0, 0)).y(), off * 100);
    if (off > 0.01) status = fail("the full screen view differs from the engine's rendering");

    // "Clock" half way from the meadow to the chart, both placed as a show places its slides.
    const OV_IMAGE chart = load(samples.filePath("chart-8bit.png"));
    if (!chart) return fail("cannot load chart-8bit.png");
    IG_image_dimensions_get(chart, &w, &h, nullptr);
    const QSize client = area.size();
    const OV_RECT chartRect = ovshow::wipeTargetRect(QSize(w, h), client);
    IG_device_rect_set(chart, &chartRect);
    // The next slide comes over the window's colour, as the first one does.
    const QColor colour = full.view()->viewColour();
    const OV_RGB background{static_cast<uint8_t>(colour.blue()), static_cast<uint8_t>(colour.green()),
                            static_cast<uint8_t>(colour.red())};
    IG_display_desktop_pattern_set(chart, 0, &background, &background, 1);
    QImage from(client, QImage::Format_RGB32), to(client, QImage::Format_RGB32),
        half(client, QImage::Format_RGB32);
    OV_display_render(meadow, &all, reinterpret_cast<uint32_t*>(from.bits()), from.bytesPerLine());
    OV_display_render(chart, &all, reinterpret_cast<uint32_t*>(to.bits()), to.bytesPerLine());
    if (OV_wipe_frame(4, 6, reinterpret_cast<const uint32_t*>(from.constBits()),
                      reinterpret_cast<const uint32_t*>(to.constBits()), client.width(),
                      client.height(), from.bytesPerLine(), 0.5, 1,
                      reinterpret_cast<uint32_t*>(half.bits())) != 0)
      return fail("the engine made no frame");
    if (!half.save(out.filePath("clock_half.png"))) return fail("cannot write clock_half.png");
    // Half a turn: the right half of the picture is new, the left half still old.
    const QPoint right(client.width() * 3 / 4, client.height() / 2);
    const QPoint left(client.width() / 4, client.height() / 2);
    if (half.pixel(right) != to.pixel(right) || half.pixel(left) != from.pixel(left))
      status = fail("Clock at half time is not half way round");
    IG_image_delete(chart);
    full.leave();
  }
  slots.clearAll();
  return status;
}
