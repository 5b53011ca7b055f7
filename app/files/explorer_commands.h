// The FileSystem commands, "Prev"/"Next", "&Restore File List" and "&Open...": what they do
// to the explorer, their enabling and check marks, and the list's right-click menus.
#pragma once

#include <QObject>
#include <functional>

#include "commands/command_group.h"

class QAction;
class QWidget;

namespace ovfiles {

class Explorer;

class ExplorerCommands : public QObject, public ovcommands::CommandGroup {
  Q_OBJECT

 public:
  // `restoreWidth` gives the explorer its default width back.
  ExplorerCommands(QWidget* window, Explorer& explorer, std::function<void()> restoreWidth);
  void bindTo(ovcommands::CommandSet& commands) override;
  void update(const ovcommands::EnablingState& state) override;

  // "Use Custom File List": files dropped on the viewer open (off at start, not stored).
  bool customListOn() const;
  // "Default File Filters...": the check list; OK stores it and returns to entry 0.
  bool editDefaultFilters();

 private:
  void bindViews();
  void bindSwitches();
  void bindFileCommands();
  void chooseFont();
  void transferSelection(bool move);
  void openWithDialog();
  void showMenu(const QPoint& global, bool onEntry);
  void refreshChecks();

  QWidget* window_;
  Explorer& explorer_;
  std::function<void()> restore_width_;
  ovcommands::CommandSet* commands_ = nullptr;
  ovcommands::EnablingState state_;
};

}  // namespace ovfiles
