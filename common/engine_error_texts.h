// The texts the program shows for the engine's error codes, one table for the windows, the
// batch library and the command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ovcommon {

// The text of an engine error code; "ORV Error #<code>" for codes without their own.
std::string engineErrorText(int32_t code);

// Takes up to `count` errors off the calling thread's engine list (oldest first), as texts.
std::vector<std::string> takeEngineErrorTexts(int32_t count);

}  // namespace ovcommon
