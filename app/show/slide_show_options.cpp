/*
 * Converts between the stored slide-show record and an editable model of the page's controls. The
 * constructor splits the record's flag word: the fit and sound bits become enums, and the
 * remaining bits stay in flags_. record() reverses this by OR-ing back exactly one fit bit and one
 * sound bit, and turning seconds back into milliseconds. TransitionChoice edits a transition bit
 * set that is limited to bits 0..28.
 */
#include "show/slide_show_options.h"

#include <cmath>

#include "show/transitions.h"

namespace ovshow {

using Record = ovsettings::SlideShowRecord;

namespace {

// These bits are stripped from flags_ so that only fit_ and sound_ carry them. This prevents a
// stale fit or sound bit from surviving next to the one record() writes.
constexpr uint32_t kFitFlags = Record::kFitAll | Record::kActualSize | Record::kShrinkFit;
constexpr uint32_t kSoundFlags = Record::kNoSound | Record::kPlayMidi | Record::kPlayMp3;

}  // namespace

// If several bits are set, kFitAll beats kShrinkFit, and with neither set the fit is kActualSize.
// Likewise kPlayMidi beats kPlayMp3, and with neither the sound is kNone. A transitionTime of 1500
// becomes 1.5 seconds.
SlideShowOptions::SlideShowOptions(const Record& record)
    : flags_(record.flags & ~(kFitFlags | kSoundFlags)),
      fit_(record.flags & Record::kFitAll      ? Fit::kFitAll
           : record.flags & Record::kShrinkFit ? Fit::kShrinkFit
                                               : Fit::kActualSize),
      sound_(record.flags & Record::kPlayMidi  ? Sound::kMidi
             : record.flags & Record::kPlayMp3 ? Sound::kMp3
                                               : Sound::kNone),
      transitions_(record.transitions),
      granularity_(record.granularity),
      transition_seconds_(record.transitionTime / 1000.0),
      delay_(record.delay) {}

void SlideShowOptions::setFlag(uint32_t flag, bool on) {
  flags_ = on ? flags_ | flag : flags_ & ~flag;
  // The page is marked changed even when the bit already had that value.
  changed_ = true;
}

Record SlideShowOptions::record() const {
  Record r;
  r.flags = flags_;
  r.flags |= fit_ == Fit::kFitAll ? Record::kFitAll
             : fit_ == Fit::kShrinkFit ? Record::kShrinkFit
                                       : Record::kActualSize;
  r.flags |= sound_ == Sound::kMidi ? Record::kPlayMidi
             : sound_ == Sound::kMp3 ? Record::kPlayMp3
                                     : Record::kNoSound;
  r.transitions = transitions_;
  r.granularity = granularity_;
  // The time is rounded to the nearest whole millisecond, so 0.25 s is stored as 250.
  r.transitionTime = static_cast<int32_t>(std::lround(transition_seconds_ * 1000));
  r.delay = delay_;
  return r;
}

void TransitionChoice::setChecked(int bit, bool on) {
  // Bits outside 0..28 are ignored, so the set never gains a bit outside kAll.
  if (bit < 0 || bit >= kTransitionCount) return;
  set_ = on ? set_ | (1u << bit) : set_ & ~(1u << bit);
}

void TransitionChoice::restoreDefault() { set_ = kDefaultTransitions; }

}  // namespace ovshow
