// One id per command of the command list; menus, toolbars, icons and binders name these, so a
// misspelt command does not compile.
#pragma once

#include "commands/command_list.h"

namespace ovcommands {

enum class CommandId : int {
#define OV_COMMAND_ID(name, ...) name,
  OV_COMMANDS(OV_COMMAND_ID)
#undef OV_COMMAND_ID
};

inline constexpr int kCommandCount = 0
#define OV_COMMAND_COUNT(name, ...) +1
    OV_COMMANDS(OV_COMMAND_COUNT)
#undef OV_COMMAND_COUNT
    ;

constexpr int index(CommandId id) {
  return static_cast<int>(id);
}

}  // namespace ovcommands
