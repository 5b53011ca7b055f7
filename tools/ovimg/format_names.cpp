/*
 * Maps command-line names to engine codes. formatForExtension searches the engine's format table
 * for a writable format listing an extension, which extensionOf takes from an output path. TIFF
 * compression names map through a fixed table, and formatList prints the whole format table for
 * help.
 */
#include "format_names.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include "ovengine/ovengine.h"

namespace ovimg {
namespace {

// Casts to unsigned char first, because std::tolower on a negative char is undefined.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

int formatForExtension(std::string extension) {
  // Strips one leading dot after lowering, so ".PNG" and "png" match alike; table text is compared
  // as stored.
  extension = lower(extension);
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  if (extension.empty()) return 0;
  const OV_FORMAT_INFO* formats = nullptr;
  const int32_t count = OV_format_table(&formats);
  for (int32_t i = 0; i < count; ++i) {
    // Read-only formats are skipped, and the first writable entry listing the extension wins.
    if (!formats[i].can_write) continue;
    std::string_view list = formats[i].extensions;
    while (!list.empty()) {
      // find gives npos when no ';' remains; min clamps it to the size for the last piece, and
      // remove_prefix below drops the piece plus its ';'.
      const size_t end = std::min(list.find(';'), list.size());
      if (list.substr(0, end) == extension) return formats[i].format;
      list.remove_prefix(std::min(end + 1, list.size()));
    }
  }
  return 0;
}

std::string extensionOf(const std::string& path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // A dot before the last slash belongs to a directory: "v1.2/readme" gives empty, "a/b.tar.gz"
  // gives "gz", and "file." gives empty.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

int tiffCompressionForName(const std::string& name) {
  static const std::map<std::string, int> kNames = {{"none", IG_COMPRESSION_NONE},
                                                    {"lzw", IG_COMPRESSION_LZW},
                                                    {"jpeg", IG_COMPRESSION_JPEG},
                                                    {"packbits", IG_COMPRESSION_PACKED_BITS},
                                                    {"huffman", IG_COMPRESSION_CCITT_G3_RLE},
                                                    {"ccitt3", IG_COMPRESSION_CCITT_G3},
                                                    {"ccitt3-2d", IG_COMPRESSION_CCITT_G3_2D},
                                                    {"ccitt4", IG_COMPRESSION_CCITT_G4}};
  const auto it = kNames.find(lower(name));
  return it == kNames.end() ? -1 : it->second;
}

std::string formatList() {
  const OV_FORMAT_INFO* formats = nullptr;
  const int32_t count = OV_format_table(&formats);
  std::string list;
  for (int32_t i = 0; i < count; ++i) {
    std::string extensions = formats[i].extensions;
    std::replace(extensions.begin(), extensions.end(), ';', ' ');
    list += "  " + std::string(formats[i].name) + (extensions.empty() ? "" : " (" + extensions + ")") +
            (formats[i].can_write ? "" : ", read only") + "\n";
  }
  return list;
}

// Must match the keys of kNames by hand, since convert prints it as the accepted set.
const char* tiffCompressionNames() {
  return "none, lzw, jpeg, packbits, huffman, ccitt3, ccitt3-2d, ccitt4";
}

}  // namespace ovimg
