/*
 * Binds the four View commands to DisplaySettings, the display dialog and the animation functions,
 * all acting on slot 0. After any display change, keepForLoads copies the on-state and stored tone
 * into the shared LoadSettings so later loads start from them. It then refreshes the check mark
 * and enabling.
 */
#include "documents/display_commands.h"

#include <QAction>

#include "commands/command_set.h"
#include "documents/animation_commands.h"
#include "documents/animation_delay_dialog.h"
#include "documents/display_settings_dialog.h"
#include "documents/gif_animation_window.h"

namespace ovdocs {

DisplayCommands::DisplayCommands(QWidget* window, ImageSlots& table, ovsettings::RegStore& store,
                                 LoadSettings& settings, int page, std::function<void()> repaint)
    : QObject(window),
      window_(window),
      slots_(table),
      store_(store),
      settings_(settings),
      display_(table, store, settings.displaySettingsOn,
               {settings.contrast, settings.brightness, settings.gamma}, page),
      repaint_(std::move(repaint)) {}

void DisplayCommands::bindTo(ovcommands::CommandSet& commands) {
  // toggle applies the new state to every slot and writes it; the repaint makes the main view show
  // it.
  on_ = commands.bind(ovcommands::CommandId::act_view_display_settings_on, [this] {
    display_.toggle();
    keepForLoads();
    repaint_();
  });
  on_->setCheckable(true);
  customize_ = commands.bind(ovcommands::CommandId::act_view_customize_display, [this] {
    customizeImageDisplay(display_, store_, repaint_, window_);
    keepForLoads();
  });
  animate_ = commands.bind(ovcommands::CommandId::act_view_animate_gif,
                           [this] { playGifAnimation(slots_, window_); });
  delay_ = commands.bind(ovcommands::CommandId::act_view_delay_time,
                         [this] { editAnimationDelay(slots_[0].image, store_, window_); });
  // Sets the first check mark and enabling at once; update ignores its argument and reads slot 0
  // directly.
  update({});
}

void DisplayCommands::update(const ovcommands::EnablingState&) {
  on_->setChecked(display_.on());
  animate_->setEnabled(canPlayGifAnimation(slots_[0].image, slots_[0].info));
  // Passing true as "main view active" leaves it to slot 0 holding an image whether the delay
  // command is enabled.
  delay_->setEnabled(canSetAnimationDelay(true, slots_[0].image));
}

void DisplayCommands::keepForLoads() {
  settings_.displaySettingsOn = display_.on();
  const DisplayTone& tone = display_.stored();
  settings_.contrast = tone.contrast;
  settings_.brightness = tone.brightness;
  settings_.gamma = tone.gamma;
  update({});
}

}  // namespace ovdocs
