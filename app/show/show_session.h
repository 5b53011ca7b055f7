// StartSlideShow and StopSlideShow around the show's course: the refusals and questions
// before anything changes, the show's look while it runs (through a ShowHost), the screen
// saver and the music, view switches and pauses asked for while a slide comes in, and the
// ending that gives everything back.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "settings/slide_show_record.h"
#include "show/show_host.h"
#include "show/show_sound.h"
#include "show/slide_show.h"

namespace ovplatform {
class ScreenSaverInhibit;
}

namespace ovshow {

// The file list as the show copies it at its start.
struct ShowList {
  std::vector<ShowEntry> entries;
  int startEntry = 0;  // the selected entry (the first of several), else 0
  QString folder;      // where the music's play list is looked for
};

ShowSettings showSettings(const ovsettings::SlideShowRecord& record);
// The fit both windows take during the show: fit all (0x1), shrink (0x4), else actual size.
ovdocs::FitSettings showFit(const ovsettings::SlideShowRecord& record);

class ShowSession {
 public:
  ShowSession(ShowHost& host, SlideStage& stage, const ShowClock& clock, ShowSound& sound,
              ovplatform::ScreenSaverInhibit& screenSaver);
  ~ShowSession();

  // True when the show runs; false after a refusal (its error box shown), a "No" or a
  // refused save question, with nothing changed.
  bool start(const ovsettings::SlideShowRecord& record, ShowList list, uint32_t seed);
  bool running() const { return started_; }
  bool fullScreen() const { return show_.fullScreen(); }
  bool paused() const { return show_.state() == SlideShow::State::kPaused; }
  // A view switch was asked for and waits for the slide coming in.
  bool switchPending() const { return switch_pending_; }
  const SlideShow& show() const { return show_; }

  // How long until step() has something to do.
  std::optional<int64_t> dueInMs() const { return started_ ? show_.dueInMs() : std::nullopt; }
  void step();
  // The Pause key, and any key (which first ends a pause).
  void requestPause();
  void keyPressed();
  // F9, or a click on the main view: the show moves to the other window once the slide
  // coming in is shown.
  void requestSwitch();
  // StopSlideShow: at once, ending a transition under way; the end comes when the slide
  // being shown returns.
  void stop();
  // The program quits: the show ends and gives no window back.
  void quit();

 private:
  // What was asked for while a slide came in is carried out; a show that stopped ends.
  void settle();
  void finish();
  void setScreenSaver(bool fullScreen);

  ShowHost& host_;
  SlideStage& stage_;
  ShowSound& sound_;
  ovplatform::ScreenSaverInhibit& screen_saver_;
  SlideShow show_;
  uint32_t flags_ = 0;
  bool started_ = false;
  bool quitting_ = false;
  bool switch_pending_ = false;
  int busy_ = 0;  // inside the show's course: a slide may be coming in
};

}  // namespace ovshow
