// "&Center Wall Paper" and "&Tiled Wall Paper" (the picture of the main view, while the main
// view shows one) and "Clear Wall Paper".
#pragma once

#include <QObject>

#include "commands/command_group.h"
#include "convert/image_saver.h"
#include "convert/wallpaper.h"

class QAction;
class QWidget;

namespace ovconvert {

class WallpaperCommands : public QObject, public ovcommands::CommandGroup {
 public:
  WallpaperCommands(QWidget* window, ovdocs::ImageSlots& slots, ovsettings::RegStore& store);
  void bindTo(ovcommands::CommandSet& commands) override;
  void update(const ovcommands::EnablingState& state) override;

 private:
  SaveHooks hooks();

  ovdocs::ImageSlots& slots_;
  class SaveRunner* runner_;
  ImageSaver saver_;
  GnomeBackground desktop_;
  Wallpaper wallpaper_;
  QAction* center_ = nullptr;
  QAction* tiled_ = nullptr;
};

}  // namespace ovconvert
