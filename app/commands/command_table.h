// The command table: every named command with its caption, shortcut, category, enabling rule
// and icon, in the order menus list them within a category. Plain data, generated from the
// one command list, so menus, toolbars, icons and tests share one source.
#pragma once

#include <span>
#include <string_view>

#include "commands/command_id.h"
#include "commands/glyph.h"

namespace ovcommands {

// Who decides whether a command is enabled.
enum class EnablingRule {
  kOwn,       // the command's owner
  kImage,     // no slide show running and the active slot holds an image
  kMainView,  // the main view is the active view and slot 0 holds an image
  kMenuBar,   // no slide show running
};

struct CommandEntry {
  CommandId id;
  const char* name;      // objectName of the action, e.g. "act_view_actual_size"
  const char* caption;   // UTF-8, with "&" marking the mnemonic; empty for helper actions
  const char* shortcut;  // QKeySequence::PortableText ("Ctrl+Shift+F9"); empty for none
  const char* category;  // "FileMenu", "ViewMenu", ...; empty for the uncategorised group
  EnablingRule rule;
  const char* theme;  // freedesktop icon name; empty: always the glyph
  Glyph glyph;        // kNone: no picture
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

// Indexed by CommandId.
std::span<const CommandEntry> commandTable();
const CommandEntry& command(CommandId id);

// nullptr for a name that is not in the table (names read from stored layouts).
const CommandEntry* findCommand(std::string_view name);

}  // namespace ovcommands
