/*
 * Builds, once, the table of save targets from the engine's format table. Each target sits at its
 * 1-based save index, and its extension is the first one the format lists. Lookups go by index or
 * by extension.
 */
#include "batch/target_formats.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "ovengine/ovengine.h"

namespace ovbatch {
namespace {

std::vector<TargetFormat> readTable() {
  std::vector<TargetFormat> formats(kTargetFormatCount);
  const OV_FORMAT_INFO* table = nullptr;
  const int32_t count = OV_format_table(&table);
  for (int32_t i = 0; i < count; ++i) {
    const OV_FORMAT_INFO& f = table[i];
    // Entries without a save index in range are skipped, and their slots keep default values.
    if (f.save_index < 1 || f.save_index > kTargetFormatCount) continue;
    const std::string_view extensions = f.extensions;
    std::string extension(1, '.');
    extension.append(extensions.substr(0, extensions.find(';')));
    formats[static_cast<size_t>(f.save_index - 1)] = {f.save_index, f.save_caption, extension,
                                                     f.format};
  }
  return formats;
}

}  // namespace

const TargetFormat* targetFormat(int index) {
  // Read once, on first call. Static initialisation is thread-safe in C++11.
  static const std::vector<TargetFormat> formats = readTable();
  if (index < 1 || index > kTargetFormatCount) return nullptr;
  return &formats[static_cast<size_t>(index - 1)];
}

int targetFormatForExtension(const std::string& extension) {
  std::string wanted(1, '.');
  // A leading dot is optional and case is ignored, so "JPG" and ".jpg" both search for ".jpg". The
  // result is 0 when no target matches.
  wanted.append(!extension.empty() && extension[0] == '.' ? extension.substr(1) : extension);
  std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (int i = 1; i <= kTargetFormatCount; ++i)
    if (targetFormat(i)->extension == wanted) return i;
  return 0;
}

}  // namespace ovbatch
