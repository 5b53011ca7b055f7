// The Help menu: "&Help Topics", "Vorn Home &Page", "Orvix Viewer 3 &Update", "&About".
#pragma once

#include <QObject>

#include "commands/command_group.h"

class QWidget;

namespace ovshell {

class HelpSystem;

class HelpCommands : public QObject, public ovcommands::CommandGroup {
 public:
  // `help` outlives this object, which `window` owns.
  HelpCommands(QWidget* window, HelpSystem& help);

  // Binds act_help_topics, act_help_vorn_home, act_help_orv_update and act_help_about.
  void bindTo(ovcommands::CommandSet& commands) override;

 private:
  HelpSystem& help_;
};

}  // namespace ovshell
