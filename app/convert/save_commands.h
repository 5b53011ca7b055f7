// "&Save" (enabled while the active slot's picture holds changes and no slide show runs),
// "Save File &As..." and "Quick Convert..." (enabled while the active slot holds a picture).
#pragma once

#include <QObject>

#include "commands/command_group.h"
#include "convert/image_saver.h"

class QAction;
class QWidget;

namespace ovsettings {
class AppMode;
class RegStore;
}  // namespace ovsettings

namespace ovconvert {

class FileListLink;

// The hourglass of a save, on or off.
void busyCursor(bool on);

class SaveCommands : public QObject, public ovcommands::CommandGroup {
 public:
  // The dialogs open over `window`; `appMode` says whether Save As starts in the default
  // folder (0x2000).
  SaveCommands(QWidget* window, ovdocs::ImageSlots& slots, ovsettings::RegStore& store,
               FileListLink& list, const ovsettings::AppMode& appMode);
  void bindTo(ovcommands::CommandSet& commands) override;
  void update(const ovcommands::EnablingState& state) override;

  // SaveImageAs of `slot`, as the "File Modified" question's Yes asks for it; the old file's
  // description goes with the picture to its new name.
  bool saveAs(int slot);
  // SaveCurrentImageAs: saveAs of the active slot; the new file is then selected in the list.
  bool saveCurrentImageAs();
  void quickConvert();

 private:
  QWidget* window_;
  ovdocs::ImageSlots& slots_;
  ovsettings::RegStore& store_;
  FileListLink& list_;
  class SaveRunner* runner_;
  ImageSaver saver_;
  QAction* save_ = nullptr;
  QAction* save_as_ = nullptr;
  QAction* quick_convert_ = nullptr;
};

}  // namespace ovconvert
