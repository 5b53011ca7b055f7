// "&Save": the active slot's picture to its own file in its own format, enabled while it holds
// changes (and no slide show runs).
#pragma once

#include <QObject>

#include "commands/command_group.h"
#include "convert/image_saver.h"

class QAction;
class QWidget;

namespace ovsettings {
class RegStore;
}

namespace ovconvert {

class SaveCommands : public QObject, public ovcommands::CommandGroup {
 public:
  // The option dialogs open over `window`; `saved` is told each file written.
  SaveCommands(QWidget* window, ovdocs::ImageSlots& slots, ovsettings::RegStore& store,
               std::function<void(const QString& file)> saved = {});
  void bindTo(ovcommands::CommandSet& commands) override;
  void update(const ovcommands::EnablingState& state) override;

  ImageSaver& saver() { return saver_; }

 private:
  ovdocs::ImageSlots& slots_;
  ImageSaver saver_;
  QAction* save_ = nullptr;
};

}  // namespace ovconvert
