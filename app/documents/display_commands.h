// The display and animation commands of the View menu: display settings on and off, the
// "Display Settings" dialog, playing a GIF animation and its frame delay.
#pragma once

#include <QObject>
#include <functional>

#include "commands/command_group.h"
#include "documents/display_settings.h"
#include "documents/slot_loader.h"

class QAction;
class QWidget;

namespace ovdocs {

class DisplayCommands : public QObject, public ovcommands::CommandGroup {
 public:
  // `settings` is what later loads use: it follows every change made here. `page` is the
  // dialog's stored page; `repaint` shows the main view again.
  DisplayCommands(QWidget* window, ImageSlots& table, ovsettings::RegStore& store,
                  LoadSettings& settings, int page, std::function<void()> repaint);

  // Binds act_view_display_settings_on, act_view_customize_display, act_view_animate_gif and
  // act_view_delay_time.
  void bindTo(ovcommands::CommandSet& commands) override;
  // The commands' enabling and check marks after slot 0 changed.
  void update(const ovcommands::EnablingState& state) override;

 private:
  void keepForLoads();

  QWidget* window_;
  ImageSlots& slots_;
  ovsettings::RegStore& store_;
  LoadSettings& settings_;
  DisplaySettings display_;
  std::function<void()> repaint_;
  QAction* on_ = nullptr;
  QAction* customize_ = nullptr;
  QAction* animate_ = nullptr;
  QAction* delay_ = nullptr;
};

}  // namespace ovdocs
