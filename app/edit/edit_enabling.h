// When the edit commands are enabled: seven rules over the active slot's picture, each
// command with its rule and tag. A command is never enabled without a valid picture.
#pragma once

#include <optional>
#include <span>

#include "commands/command_id.h"

namespace ovdocs {
class ImageSlots;
}

namespace ovedit {

enum class EditRule {
  kNoShow,       // E0: no slide show runs
  kAbove3Bits,   // E1: more than 3 bits per pixel
  kFilterable,   // E2: no slide show, and 24 bits or an 8-bit grey picture
  kSmoothable,   // E3 (Smooth): 24 bits or an 8-bit grey picture
  kSharpenable,  // E3 (Sharpen): 24 bits, or an 8- or 16-bit grey picture
  kTrueColour,   // E4: no slide show, and exactly 24 bits
  kPromote,      // E5: fewer bits than the tag
  kReduce,       // E5: more bits than the tag
  kMainView,     // E6: slot 0 is the active slot
};

struct EditState {
  bool slideShow = false;
  bool hasImage = false;  // the active slot holds a valid engine image
  int depth = 0;          // the engine's bits per pixel
  bool gray = false;      // the engine's grey test
  bool mainView = true;   // the active slot is slot 0
};

// The active slot's picture as the engine sees it now.
EditState editState(const ovdocs::ImageSlots& slots, bool slideShow);

bool ruleAllows(EditRule rule, int tag, const EditState& state);

struct EditCommandRule {
  ovcommands::CommandId command;
  EditRule rule;
  int tag;
};

// Every edit command with its rule, also those whose commands come from other parts of the
// program (crop, borders, text, tiles, colour balance, oil paint, resample, the ten effects).
std::span<const EditCommandRule> editCommandRules();
std::optional<EditCommandRule> editRuleOf(ovcommands::CommandId command);

// Whether `command` is enabled by its rule; false for commands without one.
bool editCommandEnabled(ovcommands::CommandId command, const EditState& state);

}  // namespace ovedit
