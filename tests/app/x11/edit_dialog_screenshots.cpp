// The edit dialogs on a real X server over a sample picture: each is shown as the program shows
// it (the effects dialog on "Emboss" after "Preview"), and the screen under it is kept as an
// artifact picture named after it.
//
// usage: app_x11_edit_dialogs SAMPLES_FOLDER OUTPUT_FOLDER   (run under xvfb-run)
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "edit/effects_dialog.h"
#include "edit/factor_dialog.h"
#include "edit/noise_dialog.h"
#include "edit/pixel_fix_dialog.h"
#include "edit/reduce_color_dialog.h"
#include "edit/tone_dialog.h"
#include "edit/transparent_colour_dialog.h"
#include "documents/image_slots.h"
#include "ovengine/ovengine.h"
#include "settings/reg_store.h"
#include "x11_program.h"

namespace {

int fail(const char* why) { return ovx11::fail("app_x11_edit_dialogs", why); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: app_x11_edit_dialogs SAMPLES_FOLDER OUTPUT_FOLDER");
  QTemporaryDir home;
  ovx11::useHome(home, {"ORVIX_REGISTRY_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"});
  QApplication app(argc, argv);
  if (!ovx11::onXServer()) return fail("not on an X server");
  ovsettings::RegStore store;
  OV_IMAGE picture = 0;
  const QByteArray sample = QDir(QString::fromLocal8Bit(argv[1])).filePath("meadow.jpg").toLocal8Bit();
  if (IG_load_file(sample.constData(), &picture) != 0) return fail("no sample picture");

  using namespace ovedit;
  // The transparent colour works on the main view's picture.
  ovdocs::ImageSlots slots;
  OV_IMAGE shown = 0;
  IG_image_duplicate(picture, &shown);
  ovdocs::TIMAGEINFO info;
  IG_image_dimensions_get(shown, &info.width, &info.height, nullptr);
  slots.install(0, shown, info);
  TransparentColour transparent(slots);
  const struct {
    const char* file;
    std::function<QDialog*()> make;
  } dialogs[] = {
      {"effects_emboss.png",
       [&] {
         auto* dialog = new EffectsDialog(EffectPage::kEmboss, picture, nullptr);
         dialog->previewButton()->click();
         return dialog;
       }},
      {"effects_twist.png", [&] { return new EffectsDialog(EffectPage::kTwist, picture, nullptr); }},
      {"reduce_color_4bit.png",
       [&] {
         auto* dialog = new ReduceColorDialog(4);
         dialog->items()[2]->click();
         return dialog;
       }},
      {"brightness_contrast.png", [&] { return new ToneDialog(false, picture, &store); }},
      {"add_noise.png", [&] { return new NoiseDialog(&store); }},
      {"pixel_fix.png", [&] { return new PixelFixDialog(&store); }},
      {"sharpen.png", [&] { return new FactorDialog(true, &store); }},
      {"transparent_color.png",
       [&] { return new TransparentColourDialog(transparent, &store); }},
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
