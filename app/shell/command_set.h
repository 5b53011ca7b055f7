// The main window's actions: one QAction per command of the table, found by name. A command is
// available once the program has something to run for it; only available commands appear in
// menus and toolbars and only they get their shortcut.
#pragma once

#include <QObject>

#include <functional>
#include <string_view>
#include <vector>

#include "shell/command_table.h"

class QAction;
class QWidget;

namespace ovshell {

class CommandSet : public QObject {
  Q_OBJECT

 public:
  // The menu-bar commands ("Menus") are available from the start: the menus are their command.
  explicit CommandSet(QObject* parent = nullptr);

  // nullptr for a name that is not in the table.
  QAction* action(std::string_view name) const;
  // The table entry of one of this set's actions; nullptr for any other action.
  const CommandEntry* entry(const QAction* action) const;

  // Runs `handler` on every trigger and makes the command available. Returns the action
  // (nullptr for an unknown name). Checkable actions are set up by the caller afterwards.
  QAction* bind(std::string_view name, std::function<void()> handler);
  // For a command whose owner connects the action itself.
  QAction* setAvailable(std::string_view name, bool available = true);
  bool isAvailable(std::string_view name) const;
  bool isAvailable(const QAction* action) const;
  // Available actions in table order.
  std::vector<QAction*> availableActions() const;
  const std::vector<QAction*>& allActions() const { return actions_; }

  // Enabling by the shared rules; actions with their own rule are left to their owners.
  void apply(const EnablingState& state);
  EnablingState state() const { return state_; }

  // Adds every action to `window`, so a shortcut works whether or not its command is on a
  // visible menu or bar.
  void attachTo(QWidget* window) const;

 Q_SIGNALS:
  void availabilityChanged();

 private:
  int indexOf(std::string_view name) const;
  // Two commands share Ctrl+Shift+F3; the first available one in table order keeps it.
  void assignShortcuts();

  std::vector<QAction*> actions_;
  std::vector<bool> available_;
  EnablingState state_;
};

}  // namespace ovshell
