// "Start Slide Show" and "Stop Slide Show": the show's session over the program's windows.
// While a show runs every other command and the explorer rest, keys and clicks go to the
// show (Pause, F9 and a click on the main view switch windows, any key ends a pause) and a
// timer wakes the show when its next slide is due.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "commands/command_group.h"
#include "documents/fit_rules.h"
#include "platform/screen_saver_inhibit.h"
#include "show/show_host.h"
#include "show/show_session.h"
#include "show/show_sound.h"
#include "show/show_stage.h"

class QAction;
class QWidget;

namespace ovdocs {
class ImageSlots;
class ImageView;
class SlotLoader;
}  // namespace ovdocs
namespace ovfiles {
class Explorer;
}
namespace ovtools {
class MouseTools;
}
namespace ovsettings {
class RegStore;
}

namespace ovshow {

class FullScreenCommands;

class SlideShowCommands : public QObject, public ovcommands::CommandGroup, private ShowHost {
 public:
  // The parts of the main window a show works with.
  struct Window {
    QWidget* window;
    ovdocs::ImageView* view;
    QWidget* explorerPanel;
    ovfiles::Explorer* explorer;
    ovdocs::FitSettings* fit;  // the main window's
    std::function<void()> refitMainView;
    std::function<void(bool)> setBusy;
    std::function<void()> updateCommands;
  };

  SlideShowCommands(Window window, ovdocs::ImageSlots& slots, ovdocs::SlotLoader& loader,
                    ovtools::MouseTools& tools, FullScreenCommands& fullScreen,
                    ovsettings::RegStore& store);
  ~SlideShowCommands() override;
  void bindTo(ovcommands::CommandSet& commands) override;
  // While the show runs every command but "Stop Slide Show" rests.
  void update(const ovcommands::EnablingState& state) override;

  bool running() const { return session_.running(); }
  ShowSession& session() { return session_; }
  // StartSlideShow over the file list.
  bool start();
  // The program quits: the show ends without giving windows back.
  void quit() { session_.quit(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ShowHost
  bool multiViewHasImages() override;
  bool askCloseMultiView() override;
  bool closeSlotsFrom(int slot) override;
  bool closeSlot(int slot) override;
  void showError(int number) override;
  void setBusy(bool busy) override;
  void enterShow(ovdocs::FitSettings fit, bool fullScreen) override;
  void switchView(bool fullScreen) override;
  void leaveShow(bool restore, int lastShown) override;

  ovdocs::ImageView* showView() const;
  void schedule();
  // Keys while the show runs; true when the show used the key.
  bool keyDuringShow(int key);

  class SteadyClock : public ShowClock {
   public:
    SteadyClock() { clock_.start(); }
    int64_t nowMs() const override { return clock_.elapsed(); }

   private:
    QElapsedTimer clock_;
  };

  Window window_;
  ovdocs::ImageSlots& slots_;
  ovdocs::SlotLoader& loader_;
  ovtools::MouseTools& tools_;
  FullScreenCommands& full_screen_;
  ovsettings::RegStore& store_;
  ovcommands::CommandSet* commands_ = nullptr;
  SteadyClock clock_;
  SilentShowSound sound_;
  ovplatform::ScreenSaverInhibit screen_saver_;
  ShowStage stage_;
  ShowSession session_;
  QTimer timer_;
  QStringList files_;
  // Kept while the show runs and given back after it.
  ovdocs::FitSettings main_fit_, full_fit_;
  QColor main_colour_, full_colour_;
  std::vector<std::pair<QAction*, bool>> enabled_;
  bool switching_ = false;  // the full screen closes for a view switch, not to stop the show
  bool full_screen_watched_ = false;
  const QEvent* last_key_ = nullptr;
  quint64 last_key_time_ = 0;
  QPointer<QWidget> last_key_widget_;
};

}  // namespace ovshow
