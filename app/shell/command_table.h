// Every named command of the main window: its name, caption, shortcut, category and which
// enabling rule drives it. Plain data, so menus, toolbars and tests share one source.
#pragma once

#include <span>
#include <string_view>

namespace ovshell {

// Who decides whether a command is enabled.
enum class EnablingRule {
  kOwn,       // the command's owner
  kImage,     // no slide show running and the active slot holds an image
  kMainView,  // the main view is the active view and slot 0 holds an image
  kMenuBar,   // no slide show running
};

struct CommandEntry {
  const char* name;      // objectName of the action, e.g. "act_view_actual_size"
  const char* caption;   // UTF-8, with "&" marking the mnemonic; empty for helper actions
  const char* shortcut;  // QKeySequence::PortableText ("Ctrl+Shift+F9"); empty for none
  const char* category;  // "FileMenu", "ViewMenu", ...; empty for the uncategorised group
  EnablingRule rule;
};

// What the shared rules look at.
struct EnablingState {
  bool slideShowRunning = false;
  bool activeSlotHasImage = false;
  bool mainViewActive = true;  // false while a multi-view cell is the active view
  bool slot0HasImage = false;
};

// Whether a shared rule enables its commands; kOwn gives true (its owner decides).
bool ruleAllows(EnablingRule rule, const EnablingState& state);

// In the order menus list them within a category.
std::span<const CommandEntry> commandTable();

// nullptr for a name that is not in the table.
const CommandEntry* findCommand(std::string_view name);

}  // namespace ovshell
