// Retouching as a user feels it, in the real main window (offscreen, fresh settings) on the
// 24 MP corpus photo fitted into the view:
//  - an air brush stroke: for each mouse move, the time from the move to the view painted
//    with that dab (at most 16 ms, one display frame); only the tiles under the dab are
//    averaged again;
//  - the selection's rubber band: for each move, the time until the band is on screen (at
//    most 16 ms as well).
// Moves come one display frame (16 ms) apart, as from a real mouse.
//
// usage: retouch_bench CORPUS_DIR
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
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

// Drags with the left button from `from` across the view, one move a frame, while the press
// handler runs its mouse loop; each move's time to the next paint of the view is collected.
Latencies drag(QWidget* viewport, ovdocs::ImageView& view, QPoint from, QPoint step) {
  Latencies out;
  QElapsedTimer sent;
  bool waiting = false;
  const auto connection = QObject::connect(&view, &ovdocs::ImageView::imagePainted, [&] {
    if (!waiting) return;
    out.ms.push_back(sent.nsecsElapsed() / 1e6);
    waiting = false;
  });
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
  QObject::disconnect(connection);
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
  Latencies dabs = drag(viewport, view, centre - QPoint(300, 100), QPoint(5, 1));
  std::printf("air brush on 24 MP fitted: %zu dabs, from the move to the view painted: median "
              "%.1f ms, worst %.1f ms (limit %d)\n",
              dabs.ms.size(), dabs.median(), dabs.worst(), kFrameMs);

  window.commands()->action(CommandId::act_tools_normalize_)->trigger();
  window.commands()->action(CommandId::act_image_selection_define)->trigger();
  Latencies band = drag(viewport, view, centre - QPoint(300, 200), QPoint(5, 3));
  std::printf("rubber band on 24 MP fitted: %zu moves, from the move to the band on screen: "
              "median %.1f ms, worst %.1f ms (limit %d)\n",
              band.ms.size(), band.median(), band.worst(), kFrameMs);
  return 0;
}
