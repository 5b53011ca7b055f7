// "Full Screen View" (`act_view_full_screen_`, also Space): the active slot's picture in the
// full-screen window while the main window hides; the main window comes back as it was.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "commands/command_group.h"

class QWidget;

namespace ovdocs {
class ImageSlots;
}
namespace ovplatform {
class QtHost;
}
namespace ovsettings {
class RegStore;
}

namespace ovshow {

class TFullScreen;

class FullScreenCommands : public QObject, public ovcommands::CommandGroup {
 public:
  struct Hooks {
    std::function<bool()> mayOpen;       // no mouse tool is on
    // The main view shows its picture again; `refit` when it is another picture than the
    // one the full screen opened on.
    std::function<void(bool refit)> mainViewBack;
  };

  FullScreenCommands(QWidget* window, ovdocs::ImageSlots& slots, ovplatform::QtHost& host,
                     ovsettings::RegStore& store, Hooks hooks);
  // Writes the full screen's title settings, as the program ends.
  ~FullScreenCommands() override;
  void bindTo(ovcommands::CommandSet& commands) override;

  // Opens the window on the active slot; false when it holds no picture or a tool is on.
  bool open();
  // Made on first use.
  TFullScreen& fullScreen();

 private:
  QWidget* window_;
  ovdocs::ImageSlots& slots_;
  ovplatform::QtHost& host_;
  ovsettings::RegStore& store_;
  Hooks hooks_;
  ovcommands::CommandSet* commands_ = nullptr;
  std::unique_ptr<TFullScreen> full_;
};

}  // namespace ovshow
