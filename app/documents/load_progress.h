// The engine's progress routine during a load: the status bar's progress bar, the message
// queue kept running, and Escape to cancel.
#pragma once

#include <cstdint>

namespace ovdocs {

class ProgressUi {
 public:
  virtual ~ProgressUi() = default;
  // Percent above 0 shows the bar with that value; 0 hides it.
  virtual void setProgress(int percent) = 0;
  virtual void runQueue(int times) = 0;
  // True once after the user pressed Escape (the request is cleared).
  virtual bool takeEscape() = 0;
};

class LoadProgress {
 public:
  explicit LoadProgress(ProgressUi& ui) : ui_(ui) {}
  ~LoadProgress() { detach(); }
  LoadProgress(const LoadProgress&) = delete;
  LoadProgress& operator=(const LoadProgress&) = delete;

  // Registers with the engine (one routine for the whole program) or removes it.
  void attach();
  void detach();

  // One call of the engine: counts, shows every fifth step, keeps the window alive; false
  // cancels the engine's operation.
  bool step(int32_t& counter, int32_t total);
  bool active() const { return active_; }
  int32_t& counter() { return counter_; }

 private:
  void finish(int32_t& counter);

  ProgressUi& ui_;
  int32_t counter_ = 0;
  bool active_ = false;
  bool attached_ = false;
};

}  // namespace ovdocs
