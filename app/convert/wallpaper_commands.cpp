/*
 * Wires the wallpaper menu commands to a Wallpaper that saves through an ImageSaver. The saver's
 * long work runs under a SaveRunner, so the window keeps painting and Escape can cancel. The two
 * setting commands act on the active slot, while update() enables them from the shared enabling
 * state.
 */
#include "convert/wallpaper_commands.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

#include "convert/save_commands.h"
#include "convert/save_runner.h"
#include "documents/image_slots.h"

namespace ovconvert {

WallpaperCommands::WallpaperCommands(QWidget* window, ovdocs::ImageSlots& slots,
                                     ovsettings::RegStore& store)
    : QObject(window),
      slots_(slots),
      runner_(new SaveRunner(this)),
      saver_(slots, hooks()),
      wallpaper_(store, desktop_, [] { QApplication::beep(); }) {}

SaveHooks WallpaperCommands::hooks() {
  SaveHooks hooks;
  hooks.busy = busyCursor;
  // The lambda reads runner_ when a save runs, not while hooks() builds the hooks.
  hooks.run = [this](const std::function<bool()>& work) { return runner_->run(work); };
  return hooks;
}

void WallpaperCommands::bindTo(ovcommands::CommandSet& commands) {
  using enum ovcommands::CommandId;
  // Only the two setting actions are kept, for update() to enable; Clear stays as bound.
  center_ = commands.bind(act_tools_wallpaper_center,
                          [this] { wallpaper_.SetAsWallpaper(saver_, slots_.activeSlot, false); });
  tiled_ = commands.bind(act_tools_wallpaper_tiled,
                         [this] { wallpaper_.SetAsWallpaper(saver_, slots_.activeSlot, true); });
  commands.bind(act_tools_wallpaper_clear, [this] { wallpaper_.ClearWallpaper(); });
}

void WallpaperCommands::update(const ovcommands::EnablingState& state) {
  // Before bindTo() there are no actions to enable.
  if (!center_) return;
  // Both setting actions are enabled only while the main view is active and slot 0 holds an image.
  const bool shown = state.mainViewActive && state.slot0HasImage;
  center_->setEnabled(shown);
  tiled_->setEnabled(shown);
}

}  // namespace ovconvert
