// "&Save" (enabled while the active slot's picture holds changes and no slide show runs) and
// "Save File &As..." (enabled while the active slot holds a picture).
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

// Where Save As looks: the folder the file list shows, and the program's options.
struct SaveAsPlaces {
  std::function<QString()> shownFolder;
  const ovsettings::AppMode* appMode = nullptr;  // "Use" the default folder (0x2000)
};

class SaveCommands : public QObject, public ovcommands::CommandGroup {
 public:
  // The dialogs open over `window`; `saved` is told each file written.
  SaveCommands(QWidget* window, ovdocs::ImageSlots& slots, ovsettings::RegStore& store,
               SaveAsPlaces places, std::function<void(const QString& file)> saved = {});
  void bindTo(ovcommands::CommandSet& commands) override;
  void update(const ovcommands::EnablingState& state) override;

  // SaveImageAs of `slot`, as the "File Modified" question's Yes asks for it.
  bool saveAs(int slot);

 private:
  ovdocs::ImageSlots& slots_;
  ImageSaver saver_;
  QAction* save_ = nullptr;
  QAction* save_as_ = nullptr;
};

}  // namespace ovconvert
