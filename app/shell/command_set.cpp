/*
 * Owns one QAction per entry of the command table, in the parallel vectors actions_ and available_
 * kept in table order, so a table index is also an action index. Binding a handler or changing
 * availability reassigns every shortcut and signals availabilityChanged. apply() separately sets
 * the enabled state from the shared rules and the last EnablingState.
 */
#include "shell/command_set.h"

#include <QAction>
#include <QKeySequence>
#include <QSet>
#include <QWidget>

#include "shell/command_icons.h"

namespace ovshell {

CommandSet::CommandSet(QObject* parent) : QObject(parent) {
  const auto table = commandTable();
  actions_.reserve(table.size());
  for (const CommandEntry& e : table) {
    auto* a = new QAction(QString::fromUtf8(e.caption), this);
    a->setObjectName(QLatin1String(e.name));
    a->setIcon(commandIcon(e.name));
    actions_.push_back(a);
    // Only menu-bar commands start available; every other command waits for bind or setAvailable.
    available_.push_back(e.rule == EnablingRule::kMenuBar);
  }
  assignShortcuts();
}

// This is a linear scan, so a name listed twice resolves to its first entry.
int CommandSet::indexOf(std::string_view name) const {
  const auto table = commandTable();
  for (size_t i = 0; i < table.size(); ++i)
    if (name == table[i].name) return int(i);
  return -1;
}

QAction* CommandSet::action(std::string_view name) const {
  const int i = indexOf(name);
  return i < 0 ? nullptr : actions_[i];
}

const CommandEntry* CommandSet::entry(const QAction* action) const {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i] == action) return &commandTable()[i];
  return nullptr;
}

QAction* CommandSet::bind(std::string_view name, std::function<void()> handler) {
  QAction* a = action(name);
  if (!a) return nullptr;
  // The handler is moved into the lambda. This set is the connection's context, so the connection
  // ends when the set is destroyed.
  connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
  // Marking the command available may reassign shortcuts and emit availabilityChanged.
  return setAvailable(name, true);
}

QAction* CommandSet::setAvailable(std::string_view name, bool available) {
  const int i = indexOf(name);
  if (i < 0) return nullptr;
  // Only a real change reassigns shortcuts and emits the signal, so repeated calls with the same
  // value do nothing.
  if (available_[i] != available) {
    available_[i] = available;
    assignShortcuts();
    Q_EMIT availabilityChanged();
  }
  return actions_[i];
}

bool CommandSet::isAvailable(std::string_view name) const {
  const int i = indexOf(name);
  return i >= 0 && available_[i];
}

bool CommandSet::isAvailable(const QAction* action) const {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i] == action) return available_[i];
  return false;
}

std::vector<QAction*> CommandSet::availableActions() const {
  std::vector<QAction*> out;
  for (size_t i = 0; i < actions_.size(); ++i)
    if (available_[i]) out.push_back(actions_[i]);
  return out;
}

void CommandSet::apply(const EnablingState& state) {
  state_ = state;
  const auto table = commandTable();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].rule != EnablingRule::kOwn) actions_[i]->setEnabled(ruleAllows(table[i].rule, state));
}

void CommandSet::attachTo(QWidget* window) const {
  for (QAction* a : actions_) window->addAction(a);
}

void CommandSet::assignShortcuts() {
  const auto table = commandTable();
  QSet<QString> taken;
  for (size_t i = 0; i < table.size(); ++i) {
    const QString keys = QString::fromLatin1(table[i].shortcut);
    // The first available command in table order claims a key. For example, if two commands share
    // Ctrl+Shift+F3 and only the second is available, the second gets it; once the first becomes
    // available, the key moves to the first.
    const bool gets = available_[i] && !keys.isEmpty() && !taken.contains(keys);
    if (gets) taken.insert(keys);
    // Unavailable commands and commands that lost a key get an empty sequence, so a key taken away
    // during reassignment does not stay on its old action.
    actions_[i]->setShortcut(gets ? QKeySequence::fromString(keys, QKeySequence::PortableText)
                                  : QKeySequence());
  }
}

}  // namespace ovshell
