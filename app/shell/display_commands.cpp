/*
 * Wires four View menu commands to a DisplaySettings object built from the shared load settings.
 * Toggling display settings and customizing them both go through keepForLoads, which copies the
 * on-flag and tone back into LoadSettings so later loads use them, then refreshes the check mark
 * and enabling. update dereferences the actions, so bindTo must run before any call to it.
 */
#include "shell/display_commands.h"

#include <QAction>

#include "documents/animation_commands.h"
#include "documents/animation_delay_dialog.h"
#include "documents/display_settings_dialog.h"
#include "documents/gif_animation_window.h"
#include "shell/command_set.h"

namespace ovshell {

// display_ starts from the load settings' on-flag, their contrast, brightness and gamma, and the
// dialog page passed in.
DisplayCommands::DisplayCommands(QWidget* window, ovdocs::ImageSlots& table,
                                 ovsettings::RegStore& store, ovdocs::LoadSettings& settings,
                                 int page, std::function<void()> repaint)
    : QObject(window),
      window_(window),
      slots_(table),
      store_(store),
      settings_(settings),
      display_(table, store, settings.displaySettingsOn,
               {settings.contrast, settings.brightness, settings.gamma}, page),
      repaint_(std::move(repaint)) {}

void DisplayCommands::bindTo(CommandSet& commands) {
  // The state is toggled first, so keepForLoads copies the new value before the view repaints.
  on_ = commands.bind("act_view_display_settings_on", [this] {
    display_.toggle();
    keepForLoads();
    repaint_();
  });
  on_->setCheckable(true);
  customize_ = commands.bind("act_view_customize_display", [this] {
    // The dialog gets repaint_ to redraw the view itself; the tone it leaves is copied for loads
    // only after it returns.
    ovdocs::customizeImageDisplay(display_, store_, repaint_, window_);
    keepForLoads();
  });
  animate_ = commands.bind("act_view_animate_gif", [this] { ovdocs::playGifAnimation(slots_, window_); });
  delay_ = commands.bind("act_view_delay_time",
                         [this] { ovdocs::editAnimationDelay(slots_[0].image, store_, window_); });
  // Sets the first check mark and enabling right after the actions exist.
  update();
}

void DisplayCommands::update() {
  on_->setChecked(display_.on());
  // Both enabling tests look only at slot 0's image.
  animate_->setEnabled(ovdocs::canPlayGifAnimation(slots_[0].image, slots_[0].info));
  delay_->setEnabled(ovdocs::canSetAnimationDelay(true, slots_[0].image));
}

void DisplayCommands::keepForLoads() {
  settings_.displaySettingsOn = display_.on();
  // The tone copied is the one display_ reports as stored.
  const ovdocs::DisplayTone& tone = display_.stored();
  settings_.contrast = tone.contrast;
  settings_.brightness = tone.brightness;
  settings_.gamma = tone.gamma;
  update();
}

}  // namespace ovshell
