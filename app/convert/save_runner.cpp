/*
 * Runs engine work on a std::thread while the calling thread spins a local QEventLoop, so the
 * window still paints. An application-wide event filter swallows input, turns Escape into a flag
 * that the worker's engine progress callback polls, and defers window closes. When the worker is
 * done it quits the loop through a queued call. run() then joins it, copies the worker's engine
 * errors onto the calling thread's list and closes the deferred windows.
 */
#include "convert/save_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <string>
#include <thread>

#include "ovengine/ovengine.h"

namespace ovconvert {
namespace {

// The engine's progress routine is the helper thread's own; it only asks whether Escape came.
thread_local const std::atomic<bool>* t_cancel = nullptr;

// The progress callback: it wraps the counter back to 0 on reaching total, and returns 0 to stop
// the engine once Escape has set the flag, else 1 to go on.
OV_BOOL cancelStep(int32_t* counter, int32_t total) {
  if (counter && ++*counter >= total) *counter = 0;
  return t_cancel && t_cancel->load() ? 0 : 1;
}

struct EngineError {
  std::string module;
  int32_t line, code, value1, value2;
};

// Asks for entry 0 until the engine returns nonzero, so it must run on the thread that did the
// work, before that thread's callback is unregistered.
std::vector<EngineError> takeErrors() {
  std::vector<EngineError> errors;
  char module[256] = {};
  EngineError e{};
  while (IG_error_get(0, module, sizeof module, &e.line, &e.code, &e.value1, &e.value2) == 0) {
    e.module = module;
    errors.push_back(e);
  }
  return errors;
}

}  // namespace

bool SaveRunner::run(const std::function<bool()>& work) {
  cancel_ = false;
  running_ = true;
  longest_gap_ = 0;
  // The filter is installed before the thread starts, so no input reaches any window while the
  // work runs.
  QCoreApplication::instance()->installEventFilter(this);

  QEventLoop loop;
  bool ok = false;
  std::vector<EngineError> errors;
  // The lambda captures loop, ok and errors by reference. They are read only after join(), which
  // orders the worker's writes before those reads.
  std::thread worker([&] {
    int32_t counter = 0;
    t_cancel = &cancel_;
    IG_status_bar_CB_register(cancelStep, &counter);
    ok = work();
    errors = takeErrors();
    IG_status_bar_CB_register(nullptr, nullptr);
    t_cancel = nullptr;
    // The queued call is delivered by loop.exec() itself, so work that finishes before exec()
    // starts still ends the loop.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // A timer that ticks whenever the loop runs: the longest pause between ticks is how long
  // the window could not paint.
  QElapsedTimer sinceTick;
  sinceTick.start();
  QTimer tick;
  tick.setInterval(5);
  connect(&tick, &QTimer::timeout, this, [&] {
    longest_gap_ = std::max(longest_gap_, sinceTick.restart());
  });
  tick.start();
  loop.exec();
  worker.join();
  // The time from the last tick to the end counts too. A 3-second save that never let the loop run
  // ends with longestGap() of about 3000.
  longest_gap_ = std::max(longest_gap_, sinceTick.elapsed());

  QCoreApplication::instance()->removeEventFilter(this);
  running_ = false;
  // Whatever this thread's list held is dropped, and the worker's errors are set in its place in
  // the order they were taken.
  IG_error_clear();
  for (const EngineError& e : errors)
    IG_error_set(e.module.c_str(), e.line, e.code, e.value1, e.value2);
  // Windows closed during the save close now.
  for (const QPointer<QWidget>& window : std::exchange(closing_, {}))
    if (window) QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
  return ok;
}

bool SaveRunner::eventFilter(QObject* watched, QEvent* event) {
  if (!running_) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) cancel_ = true;
      // Every key press is swallowed, Escape included, after it raises the flag.
      return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
      return true;
    case QEvent::Close:
      if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) {
        closing_.emplace_back(window);
        // The close is refused and the window is remembered; run() closes it again once the save
        // is over.
        event->ignore();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace ovconvert
