#include "shell/help_commands.h"

#include <QWidget>

#include "commands/command_set.h"
#include "shell/about_box.h"
#include "shell/help_system.h"

namespace ovshell {

HelpCommands::HelpCommands(QWidget* window, HelpSystem& help)
    : QObject(window), help_(help) {}

void HelpCommands::bindTo(ovcommands::CommandSet& commands) {
  using enum ovcommands::CommandId;
  // The contents only when the help is there; a missing help file is no error.
  commands.bind(act_help_topics, [this] {
    if (help_.exists()) help_.showContents();
  });
  commands.bind(act_help_vorn_home, [] { openMakerPage(kHomePage); });
  commands.bind(act_help_orv_update, [] { openMakerPage(kUpdatePage); });
  commands.bind(act_help_about, [] { aboutCommand(); });
}

}  // namespace ovshell
