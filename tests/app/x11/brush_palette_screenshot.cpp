// The four brush palettes on a real X server, each shown as a brush tool shows it, with its
// stored options; the screen under each is kept as an artifact picture named after it.
//
// usage: app_x11_brush_palettes OUTPUT_FOLDER   (run under xvfb-run)
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "settings/reg_store.h"
#include "tools/air_brush_palette.h"
#include "tools/clone_palette.h"
#include "tools/colour_swap_palette.h"
#include "tools/red_eye_palette.h"
#include "x11_program.h"

namespace {

int fail(const char* why) {
  return ovx11::fail("app_x11_brush_palettes", why);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: app_x11_brush_palettes OUTPUT_FOLDER");
  QTemporaryDir home;
  ovx11::useHome(home);
  QApplication app(argc, argv);
  if (!ovx11::onXServer()) return fail("not on an X server");
  ovsettings::RegStore store;

  using namespace ovtools;
  // The tools are not there: the palettes only show themselves.
  const PaletteHooks hooks;
  const struct {
    const char* file;
    std::function<BrushPalette*()> make;
  } palettes[] = {
      {"air_brush_palette.png",
       [&] {
         auto* palette = new AirBrushPalette(store, hooks);
         // The widest blend caption, so that a cut one would show.
         palette->blendBar()->setValue(AirBrushSettings::kMaxBlend);
         return palette;
       }},
      {"clone_palette.png", [&] { return new ClonePalette(store, hooks); }},
      {"colour_swap_palette.png", [&] { return new ColourSwapPalette(store, hooks); }},
      {"red_eye_palette.png", [&] { return new RedEyePalette(store, hooks); }},
  };
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  for (const auto& p : palettes) {
    std::unique_ptr<BrushPalette> palette(p.make());
    palette->show();
    ovx11::settle(400);
    // The palette with a margin of screen round it.
    const QRect area = palette->frameGeometry().adjusted(-12, -12, 12, 12);
    const QImage shot =
        palette->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    if (shot.isNull() || !shot.save(out.filePath(QString::fromLatin1(p.file)))) return fail(p.file);
    std::printf("%s %dx%d\n", p.file, palette->width(), palette->height());
  }
  return 0;
}
