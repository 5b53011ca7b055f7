// The picture of a slot as the desktop's wallpaper: saved as a Windows bitmap under one fixed
// name in the program's folder, recorded where Windows keeps its wallpaper
// (HKEY_CURRENT_USER "\Control Panel\Desktop") and handed to the desktop when it can be told.
#pragma once

#include <QString>
#include <functional>

namespace ovsettings {
class RegStore;
}

namespace ovconvert {

class ImageSaver;

// The desktop's own background setting, behind one small interface so that the wallpaper
// logic does not depend on which desktop runs.
class DesktopBackground {
 public:
  virtual ~DesktopBackground() = default;
  // False when this desktop has no background setting the program can change.
  virtual bool available() const = 0;
  // The picture in `file` (an absolute path), centred or tiled.
  virtual void show(const QString& file, bool tiled) = 0;
  // No picture: the desktop's plain colour.
  virtual void clear() = 0;
};

// GNOME's background (and that of the desktops sharing its settings) through GSettings,
// schema "org.gnome.desktop.background". Available only when the schema is installed with
// the keys "picture-uri" and "picture-options"; "picture-uri-dark" is set when it exists.
class GnomeBackground final : public DesktopBackground {
 public:
  bool available() const override;
  void show(const QString& file, bool tiled) override;
  void clear() override;
};

class Wallpaper {
 public:
  // `beep` sounds before the question (the caller's, as beeping is a window call).
  Wallpaper(ovsettings::RegStore& store, DesktopBackground& desktop,
            std::function<void()> beep = {})
      : store_(store), desktop_(desktop), beep_(std::move(beep)) {}

  // "<writable program folder>/OrvixView Wallpaper.bmp", the same every time.
  static QString file();

  // SetAsWallpaper: asks first; on Yes the slot's picture is saved as a bitmap to file() (a
  // failed save shows the engine's error and gives false), "wallpaper" and "TileWallpaper"
  // (1 tiled, 0 centred) are written and the desktop shows it; a desktop that cannot be
  // told gets an information box naming the file. True when the bitmap exists afterwards.
  bool SetAsWallpaper(ImageSaver& saver, int slot, bool tiled);

  // ClearWallpaper: "wallpaper" emptied and the desktop's picture removed. The bitmap stays.
  void ClearWallpaper();

 private:
  ovsettings::RegStore& store_;
  DesktopBackground& desktop_;
  std::function<void()> beep_;
};

}  // namespace ovconvert
