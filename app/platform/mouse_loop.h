// The event loop of one mouse drag on one window (a rubber band, a brush stroke, a tracker's
// handle). While it runs only that window's mouse and the paints get through: keys and the
// wheel wait and are delivered in order when the drag is over, and the mouse grab keeps the
// menus and palettes out. A lost grab, the program losing the focus or the window going away
// ends the drag as a release of the pressed button would.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "ovengine/ov_host.h"

namespace ovplatform {

class MouseLoop : public QObject {
 public:
  // Grabs the mouse for `window`.
  explicit MouseLoop(QWidget* window);
  // Releases the grab and delivers what waited.
  ~MouseLoop() override;
  MouseLoop(const MouseLoop&) = delete;
  MouseLoop& operator=(const MouseLoop&) = delete;

  // The window's next mouse message (client coordinates), waiting for it. After the drag
  // ended otherwise than by a message, one release comes; then false.
  bool next(OV_MSG& message);
  // A drag is going on: timers that draw over the view skip their ticks meanwhile.
  static bool running();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Queues the release that ends the drag when the window cannot deliver it.
  void endAsReleased();

  QPointer<QWidget> window_;
  std::deque<OV_MSG> queue_;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> waiting_;
  OV_MSG last_{};  // the last message queued, for the place and keys of a made-up release
  bool ended_ = false;
};

}  // namespace ovplatform
