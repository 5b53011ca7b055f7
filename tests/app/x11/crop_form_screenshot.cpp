// The crop window on a real X server over a sample picture, as the "Crop Image" command shows
// it, with the "4 x 6" preset chosen and a rectangle set; the screen under it is kept as an
// artifact picture. No caption of the window may be cut.
//
// usage: app_x11_crop_form PICTURE OUTPUT.png   (run under xvfb-run)
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>

#include "edit/crop_form.h"
#include "ovengine/ovengine.h"
#include "settings/reg_store.h"
#include "x11_program.h"

namespace {

int fail(const char* why) { return ovx11::fail("app_x11_crop_form", why); }

int dotsPerInch(int32_t numerator, int32_t denominator) {
  return denominator > 0 ? numerator / denominator : 0;
}

// A caption narrower than its text: the label or button shows only a part of it.
const QWidget* cutCaption(const QWidget& window) {
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->isVisible() && label->width() < label->minimumSizeHint().width()) return label;
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
    if (button->isVisible() && button->width() < button->minimumSizeHint().width()) return button;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: app_x11_crop_form PICTURE OUTPUT.png");
  QTemporaryDir home;
  ovx11::useHome(home, {"ORVIX_REGISTRY_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"});
  QApplication app(argc, argv);
  if (!ovx11::onXServer()) return fail("not on an X server");

  ovsettings::RegStore store;
  OV_IMAGE picture = 0;
  if (IG_load_file(argv[1], &picture) != 0) return fail("no sample picture");
  int32_t width = 0, height = 0;
  IG_image_dimensions_get(picture, &width, &height, nullptr);
  int32_t xNum = 0, xDen = 0, yNum = 0, yDen = 0, units = 0;
  IG_image_resolution_get(picture, &xNum, &xDen, &yNum, &yDen, &units);

  int status = 0;
  {
    // Where a main window of the program would stand on the 1280 x 800 screen.
    ovedit::TCropForm form(picture, QSize(width, height), dotsPerInch(xNum, xDen),
                           dotsPerInch(yNum, yDen), QRect(40, 40, 1120, 700), store);
    form.show();
    ovx11::settle(300);
    // A portrait crop right of the centre: the best fit of 4 x 6, made smaller by its height,
    // then moved by its edges.
    form.choosePreset(4, 6);
    form.bestFit();
    const ovedit::TCropForm::Controls& c = form.controls();
    c.height->setValue(height * 3 / 4);
    c.left->setValue(width * 45 / 100);
    c.top->setValue(height / 8);
    ovx11::settle(500);

    if (const QWidget* cut = cutCaption(form)) {
      std::fprintf(stderr, "app_x11_crop_form: the caption of %s is cut\n",
                   qPrintable(cut->objectName()));
      status = 1;
    }
    const QRect area = form.frameGeometry().adjusted(-12, -12, 12, 12);
    const QImage shot =
        form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    QDir().mkpath(QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath());
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[2])))
      return fail("cannot write the screenshot");
    const QRect crop = form.selection();
    std::printf("crop_window %dx%d, crop %dx%d at (%d, %d)\n", form.width(), form.height(),
                crop.width(), crop.height(), crop.x(), crop.y());
    if (crop.isEmpty()) status = fail("no rectangle was set");
  }
  IG_image_delete(picture);
  return status;
}
