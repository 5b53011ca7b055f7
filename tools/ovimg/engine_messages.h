// The engine's pending errors as one line for the command line's messages.
#pragma once

#include <string>

#include "engine_error_texts.h"

namespace ovimg {

using ovcommon::engineErrorText;
// All pending engine errors as "text; text", or "unknown error" when none are pending.
std::string takeEngineErrors();

}  // namespace ovimg
