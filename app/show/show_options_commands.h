// "Show Options..." (`act_ss_show_options`): the options on their "Slide Show" page only.
// "Export Slide Show" (`act_ss_export`) has nothing to run and stays unbound, so it is not
// offered.
#pragma once

#include <QObject>

#include "commands/command_group.h"

class QWidget;

namespace ovsettings {
class RegStore;
}

namespace ovshow {

class ShowOptionsCommands : public QObject, public ovcommands::CommandGroup {
 public:
  // The options open over `window` and write to `store`.
  ShowOptionsCommands(QWidget* window, ovsettings::RegStore& store);
  void bindTo(ovcommands::CommandSet& commands) override;

 private:
  QWidget* window_;
  ovsettings::RegStore& store_;
};

}  // namespace ovshow
