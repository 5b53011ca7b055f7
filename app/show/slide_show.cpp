/*
 * Drives a slide show from kIdle through kRunning and kPaused to kEnded, reading time only from
 * the ShowClock. start checks the refusal, builds the order, the wipe chooser and the colour
 * drawer from seeds offset from the one given, then shows the first slide. step, called when
 * dueInMs runs out, either shows the next slide or ends a pause. Each slide shown triggers the
 * choice of the following one, so next_ holds the entry being prepared while the current one is on
 * view.
 */
#include "show/slide_show.h"

#include <cmath>

#include "settings/slide_show_record.h"

namespace ovshow {

using Record = ovsettings::SlideShowRecord;

SlideShow::SlideShow(SlideStage& stage, const ShowClock& clock) : stage_(stage), clock_(clock) {}

int SlideShow::refusal(const ShowSettings& settings, int count, int startEntry) {
  const bool random = settings.flags & Record::kRandomOrder;
  const bool continuous = settings.flags & Record::kContinuous;
  // The empty list is checked first, so 0 entries gives 101 whatever the start entry.
  if (count == 0) return 101;
  // For example, 5 entries in list order, once through, starting at entry 4, give 102.
  if (!random && !continuous && startEntry == count - 1) return 102;
  return 0;
}

int SlideShow::start(const ShowSettings& settings, std::vector<ShowEntry> entries, int startEntry,
                     bool fullScreen, uint32_t seed) {
  if (const int error = refusal(settings, static_cast<int>(entries.size()), startEntry))
    return error;

  settings_ = settings;
  full_screen_ = fullScreen;
  // A delay of 2.5 gives 2500 ms; 0 or less gives kShortestDelayMs.
  delay_ms_ = settings.delay > 0 ? static_cast<int>(std::lround(settings.delay * 1000))
                                 : kShortestDelayMs;
  order_ = std::make_unique<ShowOrder>(std::move(entries), startEntry,
                                       settings.flags & Record::kRandomOrder, seed);
  // Reset even when the new settings want no transitions, so nothing carries over from an earlier
  // show.
  wipes_.reset();
  if (settings.flags & Record::kUseTransitions)
    wipes_ = std::make_unique<WipeChooser>(settings.transitions,
                                           settings.flags & Record::kRandomTransitions, seed + 1);
  colours_.reset();
  colour_.reset();
  if (settings.flags & Record::kChangeBackground) {
    colours_ = std::make_unique<BackgroundColours>(seed + 2);
    // One colour is drawn ahead; each slide then takes colour_ and draws its successor.
    colour_ = colours_->draw();
  }
  state_ = State::kRunning;
  error_ = 0;
  last_shown_ = -1;
  pause_requested_ = false;
  unusable_in_a_row_ = 0;
  chooseNext();
  showChosen();
  return 0;
}

void SlideShow::chooseNext() {
  next_.reset();
  const auto readable = [this](int entry) { return stage_.readable(entry); };
  // Repeats over passes until an entry is found, a once-through show runs out, or a whole round
  // proves unusable.
  for (;;) {
    int skipped = 0;
    const std::optional<int> entry = order_->next(readable, &skipped);
    unusable_in_a_row_ += skipped;
    if (entry) {
      next_ = entry;
      stage_.prepare(*entry);
      return;
    }
    // The pass has ended.
    if (!(settings_.flags & Record::kContinuous)) return;
    // Skips add up across passes. For example, with 3 entries all unreadable, one pass skips 3,
    // reaching the count, and gives 101 instead of looping forever.
    if (unusable_in_a_row_ >= order_->count()) {  // a whole round had nothing to show
      error_ = 101;
      return;
    }
    order_->newPass();
  }
}

void SlideShow::showChosen() {
  // The loop goes round again only after a failed show, trying the next entry at once.
  while (state_ == State::kRunning) {
    if (!next_) {
      end();
      return;
    }
    // The pause is taken before showing, so the chosen slide stays in next_ for the resume.
    if (pause_requested_) {
      state_ = State::kPaused;
      paused_at_ = clock_.nowMs();
      return;
    }
    const int entry = *next_;
    // -1, a plain show, when there is no chooser or its any() is false.
    const int code = wipes_ && wipes_->any() ? wipes_->next() : -1;
    // Drawn colours are for the full screen only.
    std::optional<uint32_t> background;
    // In the main window colour_ is not advanced, so the next full-screen slide gets the colour
    // drawn before.
    if (colours_ && full_screen_) {
      background = colour_;
      colour_ = colours_->draw();
    }
    if (stage_.show(entry, code, settings_.granularity, settings_.transitionTime, background)) {
      last_shown_ = entry;
      shown_at_ = clock_.nowMs();  // the delay runs from the end of the transition
      unusable_in_a_row_ = 0;
      chooseNext();
      if (error_) end();
      return;
    }
    // A slide that could not be loaded is left out and the next one comes at once.
    if (++unusable_in_a_row_ >= order_->count()) {
      error_ = 101;
      end();
      return;
    }
    chooseNext();
    if (error_) end();
  }
}

std::optional<int64_t> SlideShow::dueInMs() const {
  const int64_t now = clock_.nowMs();
  switch (state_) {
    // For example, a slide shown at 10000 with a 2500 ms delay is due in 1500 at 11000; once
    // overdue the answer is 0.
    case State::kRunning: return std::max<int64_t>(0, shown_at_ + delay_ms_ - now);
    case State::kPaused: return std::max<int64_t>(0, paused_at_ + kPauseMs - now);
    default: return std::nullopt;
  }
}

void SlideShow::step() {
  const int64_t now = clock_.nowMs();
  if (state_ == State::kPaused && now >= paused_at_ + kPauseMs) {
    // The pause ran out: it is resumed exactly as a key would resume it.
    keyPressed();
  } else if (state_ == State::kRunning && now >= shown_at_ + delay_ms_) {
    showChosen();
  }
}

void SlideShow::keyPressed() {
  pause_requested_ = false;
  if (state_ != State::kPaused) return;
  state_ = State::kRunning;
  showChosen();
}

void SlideShow::stop() {
  // An idle or ended show keeps its state.
  if (running()) end();
}

}  // namespace ovshow
