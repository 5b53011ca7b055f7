// The brush tools' outline watch: while a tool shows its outline over the image display
// window, a 250 ms timer checks that the pointer is still there; once it has left, the timer
// stops and the outline of the tool that drew it last is erased.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace ovtools {

class OutlineTimer : public QObject {
 public:
  static constexpr int kIntervalMs = 250;

  // `view` is the image display window.
  explicit OutlineTimer(QWidget* view, QObject* parent = nullptr);

  // A tool drew its outline (`shown`), or drew none; `erase` takes a drawn one away again.
  // The timer runs exactly while an outline shows.
  void outlineDrawn(bool shown, std::function<void()> erase);
  // Stops the timer and erases the last outline now (before scrolling, undo and redo).
  void eraseNow();
  bool isRunning() const { return timer_.isActive(); }

 private:
  void tick();

  QPointer<QWidget> view_;
  QTimer timer_;
  std::function<void()> erase_;
};

}  // namespace ovtools
