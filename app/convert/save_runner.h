// Runs the engine's part of a save on a helper thread while the window waits for it: the
// window keeps painting, takes no click, key or command but Escape, which cancels the save,
// and a window closed meanwhile closes once the save is over. The engine's errors of the work
// end up on the calling thread's list, as if it had run there.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <vector>

namespace ovconvert {

class SaveRunner : public QObject {
 public:
  explicit SaveRunner(QObject* parent = nullptr) : QObject(parent) {}

  // `work` runs on a helper thread; its result is returned. Not reentrant: the window takes
  // no command while it runs.
  bool run(const std::function<bool()>& work);

  // The longest time, in milliseconds, the event loop did not run during the last run().
  qint64 longestGap() const { return longest_gap_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::atomic<bool> cancel_{false};
  bool running_ = false;
  std::vector<QPointer<QWidget>> closing_;
  qint64 longest_gap_ = 0;
};

}  // namespace ovconvert
