// The save dialogs on a real X server: each is shown as the program shows it, and the screen
// under it is kept as an artifact picture named after it.
//
// usage: app_x11_dialogs OUTPUT_FOLDER   (run under xvfb-run)
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "convert/jpeg_dialog.h"
#include "convert/quick_convert_dialog.h"
#include "convert/save_as_dialog.h"
#include "convert/save_format_dialog.h"
#include "convert/tiff_dialog.h"
#include "ovengine/ovengine.h"
#include "settings/reg_store.h"
#include "x11_program.h"

namespace {

int fail(const char* why) { return ovx11::fail("app_x11_dialogs", why); }
using ovx11::settle;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: app_x11_dialogs OUTPUT_FOLDER");
  QTemporaryDir home;
  ovx11::useHome(home, {"ORVIX_REGISTRY_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"});
  QApplication app(argc, argv);
  if (!ovx11::onXServer()) return fail("not on an X server");
  ovsettings::RegStore store;

  // A picture to save into a three-page file, as the TIFF options see them.
  ovconvert::TiffOptions tiff(QStringLiteral("/home/user/scans/three.tif"), 3, IG_COMPRESSION_LZW,
                              24);
  ovconvert::QuickConvertChoice quick(
      store, QStringLiteral(ORVIX_SAMPLES) + QStringLiteral("/meadow.jpg"), QDir::homePath());
  const struct {
    const char* file;
    std::function<QDialog*()> make;
  } dialogs[] = {
      {"jpg_save_properties.png", [&] { return new ovconvert::JpegDialog(store); }},
      {"tiff_save_properties.png", [&] { return new ovconvert::TiffDialog(tiff); }},
      {"save_as.png",
       [&] {
         return new ovconvert::SaveAsDialog(
             {QStringLiteral(ORVIX_SAMPLES), QStringLiteral("meadow.jpg"), 7});
       }},
      {"quick_convert.png", [&] { return new ovconvert::QuickConvertDialog(quick); }},
      {"save_format.png", [&] { return new ovconvert::SaveFormatDialog(7); }},
  };
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  for (const auto& d : dialogs) {
    std::unique_ptr<QDialog> dialog(d.make());
    dialog->show();
    settle(400);
    // The dialog with a margin of screen round it.
    const QRect area = dialog->frameGeometry().adjusted(-12, -12, 12, 12);
    const QImage shot =
        dialog->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    if (shot.isNull() || !shot.save(out.filePath(QString::fromLatin1(d.file)))) return fail(d.file);
    std::printf("%s %dx%d\n", d.file, dialog->width(), dialog->height());
  }
  return 0;
}
