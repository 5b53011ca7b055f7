// The menu bar built from the command set: the nine menus with their available commands (a
// few gathered in submenus), rebuilt whenever a command becomes available or goes away. A menu
// with nothing in it is hidden. The menus can carry the gradient side bar.
#pragma once

#include <QObject>
#include <string_view>
#include <vector>

#include "commands/command_set.h"

class QMenu;
class QMenuBar;

namespace ovshell {

class SideBarMenu;
struct SubMenuLayout;

class MainMenu : public QObject {
  Q_OBJECT

 public:
  MainMenu(ovcommands::CommandSet& commands, QMenuBar* bar);

  // The menu of a menu-bar command, e.g. act_menu_view_; nullptr for other commands.
  QMenu* menu(ovcommands::CommandId menuCommand) const;
  QMenuBar* bar() const { return bar_; }
  void rebuild();
  // The gradient side bar on every drop-down menu (App_Mode bit 0x10000000).
  void setSideBar(bool on);

 private:
  // The submenu of `layout` under `parent` with its available commands; nullptr when none is.
  QAction* subMenu(const SubMenuLayout& layout, QMenu* parent);

  ovcommands::CommandSet& commands_;
  QMenuBar* bar_;
  std::vector<SideBarMenu*> menus_;
};

}  // namespace ovshell
