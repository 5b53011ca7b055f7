// The main window's actions: one QAction per command of the table, found by id. A command is
// available once the program has something to run for it; only available commands appear in
// menus and toolbars and only they get their shortcut. Each command is bound by exactly one
// owner: binding a bound command is a programming error and throws.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "commands/command_table.h"

class QAction;
class QWidget;

namespace ovcommands {

class CommandSet : public QObject {
  Q_OBJECT

 public:
  // The menu-bar commands ("Menus") are available from the start: the menus are their command.
  explicit CommandSet(QObject* parent = nullptr);

  QAction* action(CommandId id) const { return actions_[index(id)]; }
  // The table entry of one of this set's actions; nullptr for any other action.
  const CommandEntry* entry(const QAction* action) const;

  // Runs `handler` on every trigger and makes the command available. Returns the action.
  // Throws std::logic_error when the command is bound already (or the id is out of range).
  QAction* bind(CommandId id, std::function<void()> handler);
  // The same for a command whose owner connects the action itself.
  QAction* claim(CommandId id);
  bool isBound(CommandId id) const { return bound_[index(id)]; }
  // Shows or hides a command in menus and bars without binding it.
  QAction* setAvailable(CommandId id, bool available = true);
  bool isAvailable(CommandId id) const { return available_[index(id)]; }
  // Many commands made available at once (the window binding its groups): shortcuts and
  // the availability announcement come once, at the end.
  void beginChanges() { ++batching_; }
  void endChanges();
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
  // Two commands share Ctrl+Shift+F3; the first available one in table order keeps it.
  void assignShortcuts();

  std::vector<QAction*> actions_;
  std::vector<bool> available_;
  std::vector<bool> bound_;
  EnablingState state_;
  int batching_ = 0;
  bool changed_in_batch_ = false;
};

}  // namespace ovcommands
