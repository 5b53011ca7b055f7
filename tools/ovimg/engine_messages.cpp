/*
 * Collects the engine's error texts, for the count IG_error_check gives, into one "; "-joined
 * line.
 */
#include "engine_messages.h"

#include "ovengine/ovengine.h"

namespace ovimg {

std::string takeEngineErrors() {
  std::string text;
  for (const std::string& error : ovcommon::takeEngineErrorTexts(IG_error_check())) {
    if (!text.empty()) text += "; ";
    text += error;
  }
  return text.empty() ? "unknown error" : text;
}

}  // namespace ovimg
