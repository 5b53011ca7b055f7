/*
 * Expands the shared command list into a constexpr array in `CommandId` order and checks its
 * length against `kCommandCount` at compile time. Lookups by id, by name and by enabling rule all
 * read that one array.
 */
#include "commands/command_table.h"

#include <algorithm>

namespace ovcommands {
namespace {

constexpr EnablingRule O = EnablingRule::kOwn;
constexpr EnablingRule I = EnablingRule::kImage;
constexpr EnablingRule M = EnablingRule::kMainView;
constexpr EnablingRule B = EnablingRule::kMenuBar;

// Each macro row becomes one entry; `#name` makes the object name the enumerator's own spelling.
constexpr CommandEntry kTable[] = {
#define OV_COMMAND_ENTRY(name, caption, shortcut, category, rule, theme, glyph) \
  {CommandId::name, #name, caption, shortcut, category, rule, theme, Glyph::glyph},
    OV_COMMANDS(OV_COMMAND_ENTRY)
#undef OV_COMMAND_ENTRY
};
// A list and enum of different lengths fails the build, which keeps `kTable[index(id)]` in range
// for every id.
static_assert(std::size(kTable) == kCommandCount);

}  // namespace

std::span<const CommandEntry> commandTable() {
  return kTable;
}

const CommandEntry& command(CommandId id) {
  return kTable[index(id)];
}

bool ruleAllows(EnablingRule rule, const EnablingState& state) {
  switch (rule) {
    case EnablingRule::kImage:
      return !state.slideShowRunning && state.activeSlotHasImage;
    case EnablingRule::kMainView:
      return state.mainViewActive && state.slot0HasImage;
    case EnablingRule::kMenuBar:
      return !state.slideShowRunning;
    case EnablingRule::kOwn:
      break;
  }
  // `kOwn` breaks out to here and so gives true; its owner decides, and `CommandSet::apply` skips
  // it anyway.
  return true;
}

const CommandEntry* findCommand(std::string_view name) {
  // Linear scan; the first entry whose name equals `name` wins, and `nullptr` comes back when none
  // does.
  const auto it = std::find_if(std::begin(kTable), std::end(kTable),
                               [name](const CommandEntry& e) { return name == e.name; });
  return it == std::end(kTable) ? nullptr : it;
}

}  // namespace ovcommands
