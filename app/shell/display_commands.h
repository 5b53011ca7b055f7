// The display and animation commands of the View menu: display settings on and off, the
// "Display Settings" dialog, playing a GIF animation and its frame delay.
#pragma once

#include <QObject>

#include <functional>

#include "documents/display_settings.h"
#include "documents/slot_loader.h"

class QAction;
class QWidget;

namespace ovshell {

class CommandSet;

class DisplayCommands : public QObject {
 public:
  // `settings` is what later loads use: it follows every change made here. `page` is the
  // dialog's stored page; `repaint` shows the main view again.
  DisplayCommands(QWidget* window, ovdocs::ImageSlots& table, ovsettings::RegStore& store,
                  ovdocs::LoadSettings& settings, int page, std::function<void()> repaint);

  // Binds act_view_display_settings_on, act_view_customize_display, act_view_animate_gif and
  // act_view_delay_time.
  void bindTo(CommandSet& commands);
  // The commands' enabling and check marks after slot 0 changed.
  void update();

 private:
  void keepForLoads();

  QWidget* window_;
  ovdocs::ImageSlots& slots_;
  ovsettings::RegStore& store_;
  ovdocs::LoadSettings& settings_;
  ovdocs::DisplaySettings display_;
  std::function<void()> repaint_;
  QAction* on_ = nullptr;
  QAction* customize_ = nullptr;
  QAction* animate_ = nullptr;
  QAction* delay_ = nullptr;
};

}  // namespace ovshell
