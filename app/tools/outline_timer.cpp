/*
 * Keeps a timer running while an outline shows and holds the erase callback of the latest one,
 * calling it once the pointer leaves the view.
 */
#include "tools/outline_timer.h"

#include <QCursor>

#include "platform/mouse_loop.h"

namespace ovtools {

OutlineTimer::OutlineTimer(QWidget* view, QObject* parent) : QObject(parent), view_(view) {
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &OutlineTimer::tick);
}

void OutlineTimer::outlineDrawn(bool shown, std::function<void()> erase) {
  erase_ = shown ? std::move(erase) : nullptr;
  if (!shown)
    timer_.stop();
  else if (!timer_.isActive())
    timer_.start();
}

void OutlineTimer::eraseNow() {
  timer_.stop();
  // The callback is taken out before it runs, so a second call erases nothing.
  if (auto erase = std::exchange(erase_, nullptr)) erase();
}

void OutlineTimer::tick() {
  if (ovplatform::MouseLoop::running()) return;  // a stroke owns the outline meanwhile
  const bool over =
      view_ && view_->isVisible() && view_->rect().contains(view_->mapFromGlobal(QCursor::pos()));
  if (!over) eraseNow();
}

}  // namespace ovtools
