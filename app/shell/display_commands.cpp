#include "shell/display_commands.h"

#include <QAction>
#include <QMenu>

#include "documents/animation_commands.h"
#include "documents/animation_delay_dialog.h"
#include "documents/display_settings_dialog.h"
#include "documents/gif_animation_window.h"

namespace ovshell {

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

void DisplayCommands::addTo(QMenu* menu) {
  on_ = menu->addAction(QStringLiteral("Display Settings &On"), this, [this] {
    display_.toggle();
    keepForLoads();
    repaint_();
  });
  on_->setCheckable(true);
  customize_ = menu->addAction(QStringLiteral("Customize Image &Display"), this, [this] {
    ovdocs::customizeImageDisplay(display_, store_, repaint_, window_);
    keepForLoads();
  });
  menu->addSeparator();
  animate_ = menu->addAction(QStringLiteral("Play GIF &Animation"), this,
                             [this] { ovdocs::playGifAnimation(slots_, window_); });
  delay_ = menu->addAction(QStringLiteral("Animation Delay"), this,
                           [this] { ovdocs::editAnimationDelay(slots_[0].image, store_, window_); });
  update();
}

void DisplayCommands::update() {
  on_->setChecked(display_.on());
  animate_->setEnabled(ovdocs::canPlayGifAnimation(slots_[0].image, slots_[0].info));
  delay_->setEnabled(ovdocs::canSetAnimationDelay(true, slots_[0].image));
}

void DisplayCommands::keepForLoads() {
  settings_.displaySettingsOn = display_.on();
  const ovdocs::DisplayTone& tone = display_.stored();
  settings_.contrast = tone.contrast;
  settings_.brightness = tone.brightness;
  settings_.gamma = tone.gamma;
  update();
}

}  // namespace ovshell
