// A slide show's surroundings for tests: a clock moved by hand, a stage that records the
// slides it is asked to show, and windows that record what the show does to them.
#pragma once

#include <QString>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "show/show_host.h"
#include "show/show_sound.h"
#include "show/slide_show.h"

namespace ovshow {

// Time moves only when a test or FakeStage assigns `now`.
class FakeClock : public ShowClock {
 public:
  int64_t nowMs() const override { return now; }
  int64_t now = 1000;
};

// One record per slide shown. `at` is the clock after its transition.
struct Shown {
  int entry;
  int code;
  int granularity;
  int64_t at;
  std::optional<uint32_t> background;
};

class FakeStage : public SlideStage {
 public:
  explicit FakeStage(FakeClock& clock) : clock_(clock) {}
  // Only entries placed in `unreadable` answer false.
  bool readable(int entry) override { return !unreadable.count(entry); }
  // A slide is decoded ahead in `decodeMs`, beside the show; showing it waits for the rest.
  void prepare(int entry) override {
    prepared.push_back(entry);
    readyAt[entry] = clock_.now + decodeMs;
  }
  // A broken entry fails at once and leaves the clock alone. Otherwise the clock first waits for
  // the decode, then adds the transition. Example: prepared at 1000 with decodeMs 300, shown at
  // 1100 with transitionMs 50, the clock goes to 1300 and then 1350, and the slide is recorded at
  // 1350.
  bool show(int entry, int code, int granularity, int, std::optional<uint32_t> background) override {
    if (broken.count(entry)) return false;
    if (readyAt.count(entry)) clock_.now = std::max(clock_.now, readyAt[entry]);
    clock_.now += transitionMs;
    shown.push_back({entry, code, granularity, clock_.now, background});
    // The callback runs while show() is still on the stack, so tests can act on the session
    // mid-transition.
    if (duringShow) duringShow();
    return true;
  }
  std::vector<int> entries() const {
    std::vector<int> e;
    for (const Shown& s : shown) e.push_back(s.entry);
    return e;
  }

  std::set<int> unreadable, broken;
  std::vector<int> prepared;
  std::vector<Shown> shown;
  int transitionMs = 0;
  int decodeMs = 0;
  // Entries are never erased, so preparing an entry again only moves its ready time.
  std::map<int, int64_t> readyAt;
  std::function<void()> duringShow;

 private:
  FakeClock& clock_;
};

// Records every call, in order, as a short line.
class RecordingHost : public ShowHost, public ShowSound {
 public:
  bool multiViewHasImages() override { return multiView; }
  bool askCloseMultiView() override {
    log.push_back("ask multi-view");
    return answerYes;
  }
  bool closeSlotsFrom(int slot) override {
    log.push_back("close from " + std::to_string(slot));
    // Refuses only the slot named by refuseSlot. The default of -1 matches no slot these tests
    // close.
    return slot != refuseSlot;
  }
  bool closeSlot(int slot) override {
    log.push_back("close " + std::to_string(slot));
    return slot != refuseSlot;
  }
  void showError(int number) override { log.push_back("error " + std::to_string(number)); }
  void setBusy(bool busy) override { log.push_back(busy ? "busy" : "not busy"); }
  void enterShow(ovdocs::FitSettings fit, bool fullScreen) override {
    log.push_back(std::string("enter ") + (fullScreen ? "full screen" : "main window") +
                  (fit.fitAll ? " fit all" : fit.shrinkLarge ? " shrink" : " actual size"));
  }
  void switchView(bool fullScreen) override {
    log.push_back(fullScreen ? "to full screen" : "to main window");
  }
  void leaveShow(bool restore, int lastShown) override {
    log.push_back(std::string(restore ? "leave" : "leave quitting") + " last " +
                  std::to_string(lastShown));
  }
  void StartShowSound(uint32_t flags, const QString& folder) override {
    // Only the flag bits under 0xE00 are logged, so the log shows just the part the show passes on
    // for sound.
    log.push_back("sound " + std::to_string(flags & 0xE00) + " " + folder.toStdString());
  }
  void StopShowSound(uint32_t) override { log.push_back("sound off"); }

  std::vector<std::string> log;
  bool multiView = false;
  bool answerYes = true;
  int refuseSlot = -1;
};

}  // namespace ovshow
