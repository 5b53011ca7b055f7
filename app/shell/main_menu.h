// The menu bar built from the command set: the nine menus with their available commands,
// rebuilt whenever a command becomes available or goes away. A menu with nothing in it is
// hidden.
#pragma once

#include <QObject>

#include <string_view>
#include <vector>

class QMenu;
class QMenuBar;

namespace ovshell {

class CommandSet;

class MainMenu : public QObject {
  Q_OBJECT

 public:
  MainMenu(CommandSet& commands, QMenuBar* bar);

  // The menu of a menu-bar command, e.g. "act_menu_view_"; nullptr for other names.
  QMenu* menu(std::string_view menuCommand) const;
  QMenuBar* bar() const { return bar_; }
  void rebuild();

 private:
  CommandSet& commands_;
  QMenuBar* bar_;
  std::vector<QMenu*> menus_;
};

}  // namespace ovshell
