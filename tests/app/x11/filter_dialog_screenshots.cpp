// The filter dialogs on a real X server over a sample picture: each is shown as the program
// shows it (the oil paint dialog after "&Preview"), and the screen under it is kept as an
// artifact picture named after it.
//
// usage: app_x11_filter_dialogs SAMPLES_FOLDER OUTPUT_FOLDER   (run under xvfb-run)
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "ovengine/ovengine.h"
#include "settings/reg_store.h"
#include "tools/colour_balance_dialog.h"
#include "tools/oil_paint_dialog.h"
#include "tools/resample_dialog.h"
#include "x11_program.h"

namespace {

int fail(const char* why) { return ovx11::fail("app_x11_filter_dialogs", why); }

// The dialog's source as the program fills it from the picture's record.
ovtools::ResampleSource sourceOf(OV_IMAGE picture) {
  ovtools::ResampleSource source;
  IG_image_dimensions_get(picture, &source.width, &source.height, &source.bitsPerPixel);
  int32_t xDen = 1, yDen = 1, units = 0;
  IG_image_resolution_get(picture, &source.resolutionX, &xDen, &source.resolutionY, &yDen, &units);
  return source;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: app_x11_filter_dialogs SAMPLES_FOLDER OUTPUT_FOLDER");
  QTemporaryDir home;
  ovx11::useHome(home, {"ORVIX_REGISTRY_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"});
  QApplication app(argc, argv);
  if (!ovx11::onXServer()) return fail("not on an X server");
  ovsettings::RegStore store;
  OV_IMAGE picture = 0;
  const QByteArray sample = QDir(QString::fromLocal8Bit(argv[1])).filePath("meadow.jpg").toLocal8Bit();
  if (IG_load_file(sample.constData(), &picture) != 0) return fail("no sample picture");

  using namespace ovtools;
  const struct {
    const char* file;
    std::function<QDialog*()> make;
  } dialogs[] = {
      // No window shows the picture here: the preview changes only the picture's display.
      {"colour_balance.png", [&] { return new ColourBalanceDialog(picture, 0, std::nullopt, &store); }},
      {"oil_paint.png",
       [&] {
         auto* dialog = new OilPaintDialog(picture);
         dialog->previewButton()->click();
         return dialog;
       }},
      {"resample.png", [&] { return new ResampleDialog(sourceOf(picture), &store); }},
  };
  const QDir out(QString::fromLocal8Bit(argv[2]));
  QDir().mkpath(out.path());
  for (const auto& d : dialogs) {
    std::unique_ptr<QDialog> dialog(d.make());
    dialog->show();
    ovx11::settle(400);
    // The dialog with a margin of screen round it.
    const QRect area = dialog->frameGeometry().adjusted(-12, -12, 12, 12);
    const QImage shot =
        dialog->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    if (shot.isNull() || !shot.save(out.filePath(QString::fromLatin1(d.file)))) return fail(d.file);
    std::printf("%s %dx%d\n", d.file, dialog->width(), dialog->height());
  }
  IG_image_delete(picture);
  return 0;
}
