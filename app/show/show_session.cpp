/*
 * Wraps a SlideShow in the program's start and stop steps. start() checks the refusal and asks the
 * host to close the multi-view and slots before it enters the show, starts the sound and sets the
 * screen saver. Each call into the show's course runs under a Busy guard. Afterwards settle()
 * carries out a pending view switch or, once the show has stopped, calls finish() to give
 * everything back. Requests made while busy_ is nonzero only leave flags for the outer settle().
 */
#include "show/show_session.h"

#include "platform/screen_saver_inhibit.h"

namespace ovshow {

using Record = ovsettings::SlideShowRecord;

namespace {

// Counts the show's course in progress on the stack.
class Busy {
 public:
  // Raises busy_ for its scope, so a nested step() or settle() returns at once and leaves the work
  // to the outer call.
  explicit Busy(int& depth) : depth_(depth) { ++depth_; }
  ~Busy() { --depth_; }

 private:
  int& depth_;
};

}  // namespace

ShowSettings showSettings(const Record& record) {
  ShowSettings s;
  s.flags = record.flags;
  s.transitions = record.transitions;
  s.granularity = record.granularity;
  s.transitionTime = record.transitionTime;
  s.delay = record.delay;
  return s;
}

ovdocs::FitSettings showFit(const Record& record) {
  return {bool(record.flags & Record::kShrinkFit), bool(record.flags & Record::kFitAll)};
}

ShowSession::ShowSession(ShowHost& host, SlideStage& stage, const ShowClock& clock,
                         ShowSound& sound, ovplatform::ScreenSaverInhibit& screenSaver)
    : host_(host), stage_(stage), sound_(sound), screen_saver_(screenSaver), show_(stage, clock) {}

ShowSession::~ShowSession() { screen_saver_.release(); }

bool ShowSession::start(const Record& record, ShowList list, uint32_t seed) {
  // A second start while a show runs is refused.
  if (started_) return false;
  const ShowSettings settings = showSettings(record);
  // What refuses the show comes before anything is closed.
  const int count = static_cast<int>(list.entries.size());
  if (const int error = SlideShow::refusal(settings, count, list.startEntry)) {
    host_.showError(error);
    return false;
  }
  if (host_.multiViewHasImages() && !host_.askCloseMultiView()) return false;
  // Slots from 1 close first, then slot 0; a refusal at either stops start() before the show's
  // look changes.
  if (!host_.closeSlotsFrom(1) || !host_.closeSlot(0)) return false;

  host_.setBusy(true);
  const bool fullScreen = record.flags & Record::kFullScreen;
  flags_ = record.flags;
  quitting_ = false;
  switch_pending_ = false;
  // Set before enterShow(), so stop or switch requests made during the host's and the show's start
  // are taken.
  started_ = true;
  host_.enterShow(showFit(record), fullScreen);
  sound_.StartShowSound(flags_, list.folder);
  setScreenSaver(fullScreen);
  {
    const Busy busy(busy_);
    show_.start(settings, std::move(list.entries), list.startEntry, fullScreen, seed);
  }
  host_.setBusy(false);
  // Carries out a stop or switch asked for during show_.start(); start() returns false if the show
  // already ended there.
  settle();
  return started_;
}

void ShowSession::setScreenSaver(bool fullScreen) {
  if (fullScreen && (flags_ & Record::kDisableScreenSaver)) {
    screen_saver_.inhibit(QStringLiteral("Slide show"));
  } else {
    screen_saver_.release();
  }
}

void ShowSession::step() {
  if (!started_ || busy_) return;  // never a slide inside a slide
  {
    const Busy busy(busy_);
    show_.step();
  }
  settle();
}

void ShowSession::requestPause() {
  if (started_) show_.requestPause();
}

void ShowSession::keyPressed() {
  if (!started_) return;
  {
    const Busy busy(busy_);
    show_.keyPressed();
  }
  settle();
}

void ShowSession::requestSwitch() {
  if (!started_) return;
  switch_pending_ = true;
  settle();
}

void ShowSession::stop() {
  if (!started_) return;
  show_.stop();
  settle();
}

void ShowSession::quit() {
  if (!started_) return;
  quitting_ = true;
  stop();
}

void ShowSession::settle() {
  if (busy_ || !started_) return;
  if (!show_.running()) return finish();
  if (switch_pending_) {
    switch_pending_ = false;
    // The new view comes from the show's own state, so two requests before one settle() switch
    // only once.
    const bool fullScreen = !show_.fullScreen();
    show_.setFullScreen(fullScreen);
    host_.switchView(fullScreen);
    setScreenSaver(fullScreen);
    // The next slide is made again for the other window's size.
    if (const std::optional<int> next = show_.next()) stage_.prepare(*next);
  }
}

void ShowSession::finish() {
  started_ = false;
  switch_pending_ = false;
  screen_saver_.release();
  sound_.StopShowSound(flags_);
  host_.leaveShow(!quitting_, show_.lastShown());
  // The error box comes after the windows are given back, and never while quitting.
  if (show_.error() && !quitting_) host_.showError(show_.error());
}

}  // namespace ovshow
