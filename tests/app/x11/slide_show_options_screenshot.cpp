// The options on their "Slide Show" page and "Select Transitions" over them, on a real X
// server, as "Show Options..." and the page's button show them; the screen under each is kept
// as an artifact picture. No caption may be cut, no box too narrow for its value and no
// transition name too long for the list.
//
// usage: app_x11_slide_show_options OUTPUT_FOLDER   (run under xvfb-run)
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

#include "settings/reg_store.h"
#include "show/options_dialog.h"
#include "show/slide_show_page.h"
#include "show/transitions_dialog.h"
#include "x11_program.h"

namespace {

int fail(const char* why) {
  return ovx11::fail("app_x11_slide_show_options", why);
}

// A control narrower (or a wrapped text lower) than its text needs, or "" when none is.
QString cramped(const QWidget& window) {
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->isVisible()) continue;
    if (label->width() < label->minimumSizeHint().width() ||
        (label->wordWrap() && label->height() < label->heightForWidth(label->width())))
      return label->text();
  }
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
    if (button->isVisible() && button->width() < button->minimumSizeHint().width())
      return button->text();
  // A box must show its longest value with its unit.
  for (const QAbstractSpinBox* box : window.findChildren<QAbstractSpinBox*>())
    if (box->isVisible() && box->width() < box->sizeHint().width()) return box->text();
  return {};
}

bool grab(const QWidget& window, const QDir& out, const char* file) {
  const QRect area = window.frameGeometry().adjusted(-12, -12, 12, 12);
  const QImage shot =
      window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
  return !shot.isNull() && shot.save(out.filePath(QString::fromLatin1(file)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: app_x11_slide_show_options OUTPUT_FOLDER");
  QTemporaryDir home;
  ovx11::useHome(home, {"ORVIX_REGISTRY_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"});
  QApplication app(argc, argv);
  if (!ovx11::onXServer()) return fail("not on an X server");
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());

  ovsettings::RegStore store;
  int status = 0;
  {
    ovshow::OptionsDialog options(ovshow::kSlideShowPage, store);
    options.move(80, 60);
    options.show();
    ovx11::settle(400);
    if (!options.slideShowPage() || options.tabs()->tabText(0) != QLatin1String("Slide Show"))
      return fail("the Slide Show page is not shown");
    if (const QString cut = cramped(options); !cut.isEmpty()) {
      std::fprintf(stderr, "app_x11_slide_show_options: \"%s\" is cut on the page\n",
                   qPrintable(cut));
      status = 1;
    }
    if (!grab(options, out, "slide_show_options.png")) return fail("slide_show_options.png");
    std::printf("slide_show_options.png %dx%d\n", options.width(), options.height());

    // The chooser beside the options, its pop-up menu open over the list.
    ovshow::TransitionsDialog transitions(options.slideShowPage()->options().transitions(),
                                          &options);
    transitions.move(options.frameGeometry().right() + 40, 60);
    transitions.show();
    ovx11::settle(400);
    const QListWidget* list = transitions.list();
    if (list->horizontalScrollBar()->isVisible() ||
        list->viewport()->width() < list->sizeHintForColumn(0)) {
      std::fprintf(stderr, "app_x11_slide_show_options: the transition names are cut\n");
      status = 1;
    }
    if (const QString cut = cramped(transitions); !cut.isEmpty()) {
      std::fprintf(stderr, "app_x11_slide_show_options: \"%s\" is cut in the chooser\n",
                   qPrintable(cut));
      status = 1;
    }
    const QPoint at = list->viewport()->mapToGlobal(QPoint(list->viewport()->width() / 2, 120));
    transitions.popupMenu()->popup(at);
    ovx11::settle(400);
    const bool grabbed = grab(transitions, out, "select_transitions.png");
    transitions.popupMenu()->close();
    if (!grabbed) return fail("select_transitions.png");
    std::printf("select_transitions.png %dx%d, %d transitions\n", transitions.width(),
                transitions.height(), list->count());
  }
  return status;
}
