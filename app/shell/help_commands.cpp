#include "shell/help_commands.h"

#include <QAction>
#include <QMenu>

#include "shell/about_box.h"
#include "shell/help_system.h"

namespace ovshell {

HelpCommands::HelpCommands(QWidget* window, HelpSystem& help)
    : QObject(window), window_(window), help_(help) {}

QAction* HelpCommands::add(QMenu* menu, const char* name, const char* caption) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

void HelpCommands::addTo(QMenu* menu) {
  // The contents only when the help is there; a missing help file is no error.
  connect(add(menu, "act_help_topics", "&Help Topics"), &QAction::triggered, this, [this] {
    if (help_.exists()) help_.showContents();
  });
  menu->addSeparator();
  connect(add(menu, "act_help_vorn_home", "Vorn Home &Page"), &QAction::triggered, this,
          [] { openMakerPage(kHomePage); });
  connect(add(menu, "act_help_orv_update", "Orvix Viewer 3 &Update"), &QAction::triggered, this,
          [] { openMakerPage(kUpdatePage); });
  menu->addSeparator();
  connect(add(menu, "act_help_about", "&About"), &QAction::triggered, this,
          [this] { aboutCommand(window_); });
}

}  // namespace ovshell
