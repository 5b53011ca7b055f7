// Retouching as a user feels it, in the real main window (offscreen, fresh settings) on the
// 24 MP corpus photo fitted into the view:
//  - an air brush stroke: for each mouse move, the time from the move to the view painted
//    with that dab (at most 16 ms, one display frame); only the tiles under the dab are
//    averaged again;
//  - the selection's rubber band, and the crop window's rectangle: for each move, the time until
//    it is on screen (at most 16 ms as well);
//  - "RGB Color Balance": from a bar's change to the view repainted with the preview (at most
//    100 ms); "Oil Paint": from "Preview" to the preview shown (at most 100 ms);
//  - the final "Oil Paint" of the whole photo: whether the status bar shows its progress, and
//    Escape half a second in: how soon the window is back, with the picture unchanged.
// Moves come one display frame (16 ms) apart, as from a real mouse.
//
// usage: retouch_bench CORPUS_DIR
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "commands/command_set.h"
#include "documents/image_view.h"
#include "offscreen_window.h"
#include "ovengine/ovengine.h"
#include "rasterfx32/rasterfx32.h"
#include "edit/crop_form.h"
#include "edit/crop_paint_box.h"
#include "edit/preview_panel.h"
#include "tools/colour_balance_dialog.h"
#include "tools/oil_paint_dialog.h"

namespace {

using ovcommands::CommandId;

constexpr int kMoves = 120;
constexpr int kFrameMs = 16;

struct Latencies {
  std::vector<double> ms;
  double median() {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
  }
  double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Calls `painted` after each paint of a widget.
class PaintWatch : public QObject {
 public:
  PaintWatch(QWidget* widget, std::function<void()> painted) : painted_(std::move(painted)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) QTimer::singleShot(0, this, painted_);
    return false;
  }

 private:
  std::function<void()> painted_;
};

// Drags with the left button from `from` across `widget`, one move a frame, while the press
// handler runs its mouse loop; each move's time to the widget's next paint is collected.
Latencies drag(QWidget* widget, QPoint from, QPoint step) {
  Latencies out;
  QElapsedTimer sent;
  bool waiting = false;
  const PaintWatch watch(widget, [&] {
    if (!waiting) return;
    out.ms.push_back(sent.nsecsElapsed() / 1e6);
    waiting = false;
  });
  QWidget* viewport = widget;
  const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button,
                               Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, viewport->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  };
  int moves = 0;
  QPoint at = from;
  QTimer frames;
  frames.setInterval(kFrameMs);
  QObject::connect(&frames, &QTimer::timeout, [&] {
    if (moves == kMoves) {
      frames.stop();
      send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
      return;
    }
    at += step;
    ++moves;
    waiting = true;
    sent.start();
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
  });
  frames.start();
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: retouch_bench CORPUS_DIR\n");
    return 2;
  }
  const QString photo = QDir(QString::fromLocal8Bit(argv[1])).absoluteFilePath("big/photo_6000x4000.jpg");
  if (!QFile::exists(photo)) {
    std::fprintf(stderr, "run bench/make_corpus.sh first\n");
    return 1;
  }
  QTemporaryDir home;
  useFreshOffscreenSettings(home);
  QApplication app(argc, argv);
  OffscreenWindow offscreen;
  ovshell::ViewerWindow& window = offscreen.window;
  QApplication::processEvents();
  if (!window.openFile(photo)) return 1;
  ovdocs::ImageView& view = *window.view();
  QWidget* viewport = view.viewport();
  viewport->repaint();
  const QPoint centre = viewport->rect().center();

  // A brush of 120 image pixels, about 20 pixels on screen, fully opaque.
  const int32_t size = 120;
  const double opacity = 100;
  AirBrush_caps_set(4, &size);
  AirBrush_caps_set(2, &opacity);
  window.commands()->action(CommandId::act_tools_air_brush)->trigger();
  Latencies dabs = drag(viewport, centre - QPoint(300, 100), QPoint(5, 1));
  std::printf("air brush on 24 MP fitted: %zu dabs, from the move to the view painted: median "
              "%.1f ms, worst %.1f ms (limit %d)\n",
              dabs.ms.size(), dabs.median(), dabs.worst(), kFrameMs);

  window.commands()->action(CommandId::act_tools_normalize_)->trigger();
  window.commands()->action(CommandId::act_image_selection_define)->trigger();
  Latencies band = drag(viewport, centre - QPoint(300, 200), QPoint(5, 3));
  std::printf("rubber band on 24 MP fitted: %zu moves, from the move to the band on screen: "
              "median %.1f ms, worst %.1f ms (limit %d)\n",
              band.ms.size(), band.median(), band.worst(), kFrameMs);
  window.commands()->action(CommandId::act_tools_normalize_)->trigger();

  // The crop window's rectangle dragged out over the fitted photo.
  const OV_IMAGE picture = window.slots()[0].image;
  {
    ovedit::TCropForm crop(picture, QSize(6000, 4000), 300, 300, window.geometry(), offscreen.store);
    crop.show();
    QApplication::processEvents();
    QWidget* box = crop.controls().box;
    Latencies handles = drag(box, box->rect().center() - QPoint(200, 150), QPoint(3, 2));
    std::printf("crop window on 24 MP: %zu moves, from the move to the rectangle painted: median "
                "%.1f ms, worst %.1f ms (limit %d)\n",
                handles.ms.size(), handles.median(), handles.worst(), kFrameMs);
  }

  // The colour balance's preview: each bar change until the view is painted with it.
  {
    ovtools::ColourBalanceDialog balance(picture, view.windowId(), std::nullopt, nullptr, &window);
    balance.show();
    QApplication::processEvents();
    Latencies changes;
    bool painted = false;
    const auto connection =
        QObject::connect(&view, &ovdocs::ImageView::imagePainted, [&] { painted = true; });
    for (int i = 1; i <= 10; ++i) {
      painted = false;
      QElapsedTimer t;
      t.start();
      balance.bar(ovtools::BalanceAxis::kCyanRed)->setValue(i * 9);
      while (!painted && t.elapsed() < 2000) QApplication::processEvents();
      changes.ms.push_back(t.nsecsElapsed() / 1e6);
    }
    QObject::disconnect(connection);
    balance.reject();
    std::printf("colour balance preview on 24 MP: median %.1f ms, worst %.1f ms from a bar's change "
                "to the view painted (limit 100)\n",
                changes.median(), changes.worst());
  }

  // The oil paint's preview on its reduced copy.
  {
    ovtools::OilPaintDialog oil(picture, &window);
    oil.show();
    QApplication::processEvents();
    Latencies previews;
    for (int i = 0; i < 5; ++i) {
      QElapsedTimer t;
      t.start();
      oil.previewButton()->click();
      oil.previewPanel()->repaint();
      previews.ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("oil paint preview of 24 MP (a %d px copy, brush %u): median %.1f ms, worst %.1f ms "
                "from Preview to the preview shown (limit 100)\n",
                oil.fit().size.width(), oil.previewBrush(), previews.median(), previews.worst());
  }

  // The final oil paint, stopped with Escape.
  {
    int32_t size = 0;
    IG_DIB_area_size_get(picture, nullptr, OV_AREA_FORMAT, &size);
    std::vector<uint8_t> before(static_cast<size_t>(size)), after(before.size());
    IG_DIB_area_get(picture, nullptr, before.data(), OV_AREA_FORMAT);
    auto* bar = window.findChild<QProgressBar*>();
    bool progressSeen = false;
    QElapsedTimer sinceStart, sinceEscape;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<ovtools::OilPaintDialog*>(QApplication::activeModalWidget())) {
        dialog->accept();
        sinceStart.start();
        return;
      }
      if (bar && bar->isVisible() && bar->value() > 0) progressSeen = true;
      if (sinceStart.isValid() && !sinceEscape.isValid() && sinceStart.elapsed() > 500) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &escape);
        sinceEscape.start();
      }
    });
    watch.start();
    window.commands()->action(CommandId::act_efx_v3_oil_paint)->trigger();
    const double stopped = sinceEscape.isValid() ? sinceEscape.nsecsElapsed() / 1e6 : -1;
    watch.stop();
    window.slots()[0].image == picture ? IG_DIB_area_get(picture, nullptr, after.data(), OV_AREA_FORMAT)
                                       : 0;
    std::printf("final oil paint of 24 MP: progress in the status bar: %s; Escape after 0.5 s "
                "stopped it in %.0f ms; picture unchanged: %s\n",
                progressSeen ? "yes" : "no", stopped,
                window.slots()[0].image == picture && before == after ? "yes" : "no");
  }
  return 0;
}
