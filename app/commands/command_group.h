// The one contract between the main window and a subsystem's commands: a group binds only
// its own commands and keeps their enabling and check marks when the program's state changes.
#pragma once

#include "commands/command_set.h"

namespace ovcommands {

class CommandGroup {
 public:
  virtual ~CommandGroup() = default;
  virtual void bindTo(CommandSet& commands) = 0;
  virtual void update(const EnablingState& state) { (void)state; }
};

}  // namespace ovcommands
