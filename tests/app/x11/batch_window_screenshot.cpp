// The batch window on a real X server over a copy of the sample pictures: their files listed,
// a conversion to PNG at a defined size run to its end, and the screen under the window kept
// as an artifact picture. No caption of any page may be cut.
//
// usage: app_x11_batch_window SAMPLES_FOLDER OUTPUT.png   (run under xvfb-run)
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

#include "batch/target_formats.h"
#include "convert/batch_dialog.h"
#include "settings/reg_store.h"
#include "x11_program.h"

namespace {

int fail(const char* why) {
  return ovx11::fail("app_x11_batch_window", why);
}

// A caption narrower than its text: the label or button shows only a part of it. The file
// label is shortened on purpose.
const QWidget* cutCaption(const QWidget& window, const QWidget* elided) {
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label != elided && label->isVisible() && label->width() < label->minimumSizeHint().width())
      return label;
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
    if (button->isVisible() && button->width() < button->minimumSizeHint().width()) return button;
  return nullptr;
}

// The samples, copied so that the run writes beside copies rather than the originals.
QStringList copySamples(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QStringList files;
  const QDir samples(from);
  for (const QString& name : samples.entryList(QDir::Files, QDir::Name))
    if (QFile::copy(samples.filePath(name), to + u'/' + name)) files << to + u'/' + name;
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: app_x11_batch_window SAMPLES_FOLDER OUTPUT.png");
  QTemporaryDir home;
  ovx11::useHome(home, {"ORVIX_REGISTRY_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"});
  QApplication app(argc, argv);
  if (!ovx11::onXServer()) return fail("not on an X server");

  ovsettings::RegStore store;
  ovconvert::BatchSourceList sources;
  sources.folder = home.path() + QStringLiteral("/pictures");
  sources.files = copySamples(QString::fromLocal8Bit(argv[1]), sources.folder);
  if (sources.files.isEmpty()) return fail("no sample pictures");
  for (int i = 0; i < sources.files.size(); ++i) sources.selected << false;

  int status = 0;
  {
    ovconvert::BatchSession session(sources, store);
    ovconvert::BatchDialogHooks hooks;
    hooks.showLog = [](const QString&, QWidget*) {};  // "View Log" shows as it would
    ovconvert::BatchDialog window(session, std::move(hooks));
    window.move(120, 60);
    window.show();
    ovx11::settle(300);

    // Every page shown once, each with room for its captions.
    const ovconvert::BatchDialog::Controls& c = window.controls();
    for (int page = 0; page < c.pages->count(); ++page) {
      c.pages->setCurrentIndex(page);
      ovx11::settle(150);
      if (const QWidget* cut = cutCaption(window, c.fileName)) {
        std::fprintf(stderr, "app_x11_batch_window: on page %d the caption \"%s\" is cut\n", page,
                     qPrintable(cut->property("text").toString()));
        status = 1;
      }
    }

    // PNG at 320 x 240 at most, resampled.
    c.pages->setCurrentIndex(2);
    c.resizeBy[1]->click();
    c.sizeWidth->setValue(320);
    c.sizeHeight->setValue(240);
    window.pickFormat(ovbatch::targetFormatForExtension("png"));
    std::optional<ovconvert::BatchResult> result;
    QObject::connect(&session, &ovconvert::BatchSession::finished,
                     [&](const ovconvert::BatchResult& r) { result = r; });
    c.process->click();
    QDeadlineTimer deadline(120000);
    while (!result && !deadline.hasExpired())
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!result) return fail("the run did not end");
    ovx11::settle(1300);  // the total time replaces "Freeing Resources!"

    const QRect area = window.frameGeometry().adjusted(-12, -12, 12, 12);
    const QImage shot =
        window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    QDir().mkpath(QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath());
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[2])))
      return fail("cannot write the screenshot");
    std::printf("batch_window %dx%d, %d files listed, %d written, %d failed; %s\n", window.width(),
                window.height(), c.files->count(), result->written, result->failed,
                qPrintable(window.fileText()));
    if (c.files->count() != sources.files.size()) status = fail("not every file is listed");
    if (result->written == 0) status = fail("nothing was written");
  }
  return status;
}
