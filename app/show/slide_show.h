// The slide show's course, apart from any window: the checks before the start, which entry
// comes next, when it is due, the transition it gets, pauses, passes and the end. The window
// side (loading ahead, presenting, the full-screen window) is a SlideStage; time comes from a
// ShowClock, so tests run a show in no time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "show/background_colours.h"
#include "show/show_order.h"
#include "show/transitions.h"

namespace ovshow {

class ShowClock {
 public:
  virtual ~ShowClock() = default;
  virtual int64_t nowMs() const = 0;  // monotonic
};

// What a show asks of the windows.
class SlideStage {
 public:
  virtual ~SlideStage() = default;
  // The engine reads the entry's file information.
  virtual bool readable(int entry) = 0;
  // The entry will be shown next: it may be decoded and scaled ahead.
  virtual void prepare(int entry) = 0;
  // Shows the entry with wipe `code` (-1: plainly) over `background` (a Windows colour
  // number; 0 when the show keeps its colour); false when it could not be loaded.
  virtual bool show(int entry, int code, int granularity, int time, std::optional<uint32_t> background) = 0;
};

struct ShowSettings {
  uint32_t flags = 0x3384;
  uint32_t transitions = kDefaultTransitions;
  int granularity = 6;
  int transitionTime = 500;  // ms
  double delay = 2.5;        // seconds
};

class SlideShow {
 public:
  enum class State { kIdle, kRunning, kPaused, kEnded };
  static constexpr int kPauseMs = 30000;
  static constexpr int kShortestDelayMs = 2005;  // for a delay of 0 or less

  SlideShow(SlideStage& stage, const ShowClock& clock);

  // Why a show of `count` entries from `startEntry` cannot start: 101 (no entries), 102 (a
  // once-through show in list order starting on the last entry), else 0.
  static int refusal(const ShowSettings& settings, int count, int startEntry);

  // The refusal when the show cannot start, else 0 and the first slide is shown.
  int start(const ShowSettings& settings, std::vector<ShowEntry> entries, int startEntry,
            bool fullScreen, uint32_t seed);
  State state() const { return state_; }
  bool running() const { return state_ == State::kRunning || state_ == State::kPaused; }
  // 101 when a whole round of the list had nothing to show.
  int error() const { return error_; }
  int delayMs() const { return delay_ms_; }
  // The show moved between the full screen and the main window.
  void setFullScreen(bool on) { full_screen_ = on; }
  bool fullScreen() const { return full_screen_; }
  // The last entry shown, -1 before the first.
  int lastShown() const { return last_shown_; }
  // The entry chosen to come next (being prepared).
  std::optional<int> next() const { return next_; }

  // How long until step() has something to do; nothing once the show has ended.
  std::optional<int64_t> dueInMs() const;
  // Shows the next slide when it is due, resumes a pause that ran out, ends the show after
  // its last pass.
  void step();
  // The Pause key: the show holds before its next slide until a key or kPauseMs.
  void requestPause() { pause_requested_ = true; }
  // Any key ends a pause, and a pause not yet begun.
  void keyPressed();
  void stop();

 private:
  void chooseNext();
  void showChosen();
  void end() { state_ = State::kEnded; }

  SlideStage& stage_;
  const ShowClock& clock_;
  ShowSettings settings_;
  bool full_screen_ = false;
  std::unique_ptr<ShowOrder> order_;
  std::unique_ptr<WipeChooser> wipes_;
  std::unique_ptr<BackgroundColours> colours_;
  std::optional<uint32_t> colour_;
  State state_ = State::kIdle;
  int error_ = 0;
  int delay_ms_ = 0;
  int last_shown_ = -1;
  std::optional<int> next_;  // chosen and being prepared
  int64_t shown_at_ = 0;     // when the last slide's transition ended
  int64_t paused_at_ = 0;
  bool pause_requested_ = false;
  int unusable_in_a_row_ = 0;
};

}  // namespace ovshow
