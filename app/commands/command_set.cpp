/*
 * Builds one QAction per table entry, parented to the set, and keeps three vectors in table order:
 * the actions, whether each is available and whether each is bound. `bind` and `claim` mark a
 * command bound and make it available through `setAvailable`. That call reassigns shortcuts and
 * emits `availabilityChanged` at once, or, between `beginChanges` and the last `endChanges`,
 * defers both to that final call. `apply` sets enabling only for commands with a shared rule.
 */
#include "commands/command_set.h"

#include <QAction>
#include <QKeySequence>
#include <QSet>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <utility>

#include "commands/command_icons.h"

namespace ovcommands {

CommandSet::CommandSet(QObject* parent) : QObject(parent) {
  const auto table = commandTable();
  actions_.reserve(table.size());
  for (const CommandEntry& e : table) {
    auto* a = new QAction(QString::fromUtf8(e.caption), this);
    a->setObjectName(QLatin1String(e.name));
    a->setIcon(commandIcon(e.id));
    actions_.push_back(a);
    // Only menu-bar commands start available; every other command waits for an owner or for
    // `setAvailable`.
    available_.push_back(e.rule == EnablingRule::kMenuBar);
  }
  // Filled after the loop with the same size, so `actions_`, `available_` and `bound_` share one
  // index per table entry.
  bound_.assign(table.size(), false);
  // Gives the menu-bar commands their shortcuts before anything is bound.
  assignShortcuts();
}

const CommandEntry* CommandSet::entry(const QAction* action) const {
  // An action's position in `actions_` is its table index, so a pointer match gives the entry
  // directly.
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i] == action) return &commandTable()[i];
  return nullptr;
}

QAction* CommandSet::claim(CommandId id) {
  const int i = index(id);
  // The range check comes before `bound_[i]` is read; `action`, `isAvailable` and `setAvailable`
  // index without checking.
  if (i < 0 || i >= kCommandCount) throw std::logic_error("no such command: " + std::to_string(i));
  if (bound_[i])
    throw std::logic_error(std::string("command bound twice: ") + commandTable()[i].name);
  bound_[i] = true;
  // Availability goes through `setAvailable` so the shortcut pass and the signal follow the
  // batching rule.
  return setAvailable(id, true);
}

QAction* CommandSet::bind(CommandId id, std::function<void()> handler) {
  QAction* a = claim(id);
  // The lambda owns the moved handler and ignores triggered's checked flag; with `this` as
  // context, Qt drops the connection when the set is destroyed.
  connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
  return a;
}

QAction* CommandSet::setAvailable(CommandId id, bool available) {
  const int i = index(id);
  // An unchanged value does nothing: no shortcut pass, no signal, and no mark inside a batch.
  if (available_[i] != available) {
    available_[i] = available;
    if (batching_ > 0) {
      changed_in_batch_ = true;
    } else {
      assignShortcuts();
      Q_EMIT availabilityChanged();
    }
  }
  return actions_[i];
}

void CommandSet::endChanges() {
  // Decrements first; work happens only at count zero with a change marked, and `std::exchange`
  // clears the mark for the next batch. Example: begin, begin, a change, end (count 1, returns),
  // end (count 0, mark set): one shortcut pass and one signal.
  if (--batching_ > 0 || !std::exchange(changed_in_batch_, false)) return;
  assignShortcuts();
  Q_EMIT availabilityChanged();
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
  // Kept for `state()`; `kOwn` entries are skipped below and keep whatever enabling their owners
  // set.
  state_ = state;
  const auto table = commandTable();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].rule != EnablingRule::kOwn)
      actions_[i]->setEnabled(ruleAllows(table[i].rule, state));
}

void CommandSet::attachTo(QWidget* window) const {
  for (QAction* a : actions_) window->addAction(a);
}

void CommandSet::assignShortcuts() {
  const auto table = commandTable();
  QSet<QString> taken;
  // In table order, the first available entry with a given key text claims it; a later one with
  // the same text gets none. If the first is unavailable, the second gets the keys.
  for (size_t i = 0; i < table.size(); ++i) {
    const QString keys = QString::fromLatin1(table[i].shortcut);
    const bool gets = available_[i] && !keys.isEmpty() && !taken.contains(keys);
    if (gets) taken.insert(keys);
    // An empty sequence also clears a shortcut given by an earlier pass, e.g. when a command
    // becomes unavailable.
    actions_[i]->setShortcut(gets ? QKeySequence::fromString(keys, QKeySequence::PortableText)
                                  : QKeySequence());
  }
}

}  // namespace ovcommands
