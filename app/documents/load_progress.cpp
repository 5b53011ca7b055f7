#include "documents/load_progress.h"

#include "ovengine/ovengine.h"

namespace ovdocs {
namespace {

// The engine's routine carries no context: the attached instance is the program's one.
LoadProgress* attached = nullptr;

OV_BOOL engineStep(int32_t* counter, int32_t total) {
  if (!attached || !counter) return 1;
  return attached->step(*counter, total) ? 1 : 0;
}

}  // namespace

void LoadProgress::attach() {
  attached = this;
  attached_ = true;
  counter_ = 0;
  IG_status_bar_CB_register(engineStep, &counter_);
}

void LoadProgress::detach() {
  if (!attached_) return;
  attached_ = false;
  if (attached == this) {
    attached = nullptr;
    IG_status_bar_CB_register(nullptr, nullptr);
  }
}

void LoadProgress::finish(int32_t& counter) {
  ui_.setProgress(0);
  counter = 0;
  active_ = false;
}

bool LoadProgress::step(int32_t& counter, int32_t total) {
  ++counter;
  // The last call ends the bar, also when it is the first (an operation of one step).
  if (counter >= total) {
    finish(counter);
    return true;
  }
  if (counter == 1) {
    active_ = true;
    ui_.takeEscape();  // a key pressed before the operation began is not meant for it
  } else if (counter % 5 == 0) {
    ui_.setProgress(static_cast<int>(int64_t{counter} * 100 / total));
  }
  ui_.runQueue(5);
  if (ui_.takeEscape()) {
    finish(counter);
    return false;
  }
  return true;
}

}  // namespace ovdocs
