// The "Slide Show" page of the options and its "Select Transitions" list, as plain models of
// their controls: read from the stored record, written back to it (the transition time in
// whole milliseconds) only when one of them changed.
#pragma once

#include <QString>
#include <cstdint>

#include "settings/slide_show_record.h"

namespace ovshow {

class SlideShowOptions {
 public:
  enum class Fit { kFitAll, kActualSize, kShrinkFit };
  enum class Sound { kNone, kMidi, kMp3 };

  explicit SlideShowOptions(const ovsettings::SlideShowRecord& record);

  Fit fit() const { return fit_; }
  void setFit(Fit fit) { fit_ = fit, changed_ = true; }
  Sound sound() const { return sound_; }
  void setSound(Sound sound) { sound_ = sound, changed_ = true; }
  // The check boxes by their record flag (kFullScreen, kContinuous, kChangeBackground,
  // kRandomOrder, kDisableScreenSaver, kUseTransitions, kRandomTransitions).
  bool flag(uint32_t flag) const { return flags_ & flag; }
  void setFlag(uint32_t flag, bool on);

  int granularity() const { return granularity_; }
  void setGranularity(int pixels) { granularity_ = pixels, changed_ = true; }
  double transitionSeconds() const { return transition_seconds_; }
  void setTransitionSeconds(double seconds) { transition_seconds_ = seconds, changed_ = true; }
  double delaySeconds() const { return delay_; }
  void setDelaySeconds(double seconds) { delay_ = seconds, changed_ = true; }
  uint32_t transitions() const { return transitions_; }
  void setTransitions(uint32_t set) { transitions_ = set, changed_ = true; }
  // The transition choices are used only while "use transitions" is ticked.
  bool transitionControlsEnabled() const { return flag(ovsettings::SlideShowRecord::kUseTransitions); }

  // Mark 0x8: some control changed.
  bool changed() const { return changed_; }
  ovsettings::SlideShowRecord record() const;

 private:
  uint32_t flags_;
  Fit fit_;
  Sound sound_;
  uint32_t transitions_;
  int granularity_;
  double transition_seconds_;
  double delay_;
  bool changed_ = false;
};

// "Select Transitions": the 29 names checked by the set's bits.
class TransitionChoice {
 public:
  explicit TransitionChoice(uint32_t set) : set_(set & kAll) {}
  static constexpr uint32_t kAll = (1u << 29) - 1;

  bool checked(int bit) const { return set_ & (1u << bit); }
  void setChecked(int bit, bool on);
  void selectAll() { set_ = kAll; }
  void clearAll() { set_ = 0; }
  void restoreDefault();
  // OK needs one checked transition.
  bool canAccept() const { return set_ != 0; }
  uint32_t set() const { return set_; }

 private:
  uint32_t set_;
};

}  // namespace ovshow
