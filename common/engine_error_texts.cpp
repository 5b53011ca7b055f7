/*
 * Turns engine error codes into the texts the program shows, and drains the calling thread's
 * engine error list into those texts, oldest first, through the same mapping.
 */
#include "engine_error_texts.h"

#include "ovengine/ovengine.h"

namespace ovcommon {

std::string engineErrorText(int32_t code) {
  switch (code) {
    case -4043: return "Scan operation canceled by user.";
    case -4031: return "Cannot open Twain source";
    case IGE_FILE_EXISTS: return "The file exists and was kept";
    case IGE_CANNOT_OPEN_FILE: return "Cannot open file for operation";
    case IGE_INVALID_BIT_DEPTH: return "Invalid bit depth cannot write file to this format";
    case IGE_FILE_READ_ONLY: return "File is Read Only";
    case IGE_INVALID_FILE_HEADER: return "Invalid File Header";
    case IGE_COULD_NOT_CREATE_DDB: return "Could not create a DDB";
    case IGE_OUT_OF_MEMORY: return "Out of memory";
    case IGE_PAGE_NOT_FOUND: return "No such page in the file";
    case IGE_FORMAT_NOT_WRITABLE: return "The image cannot be saved in this format";
    case IGE_FILE_READ_ERROR: return "Cannot read the file";
    case IGE_FILE_WRITE_ERROR: return "Cannot write the file";
    case IGE_CANCELLED: return "Cancelled";
    // Codes without a case of their own fall through here; IGE_INVALID_IMAGE (-1100), for example,
    // gives "ORV Error #-1100".
    default: return "ORV Error #" + std::to_string(code);
  }
}

std::vector<std::string> takeEngineErrorTexts(int32_t count) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < count; ++i) {
    char module[256] = {};
    int32_t line = 0, code = 0;
    // Index 0 every time: IG_error_get removes the entry it returns, so the next oldest moves to
    // 0. A nonzero return means the list ran dry, so fewer than `count` texts may come back; a
    // count of 0 or below returns none.
    if (IG_error_get(0, module, sizeof module, &line, &code, nullptr, nullptr) != 0) break;
    texts.push_back(engineErrorText(code));
  }
  return texts;
}

}  // namespace ovcommon
