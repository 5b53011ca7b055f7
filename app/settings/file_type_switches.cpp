/*
 * Reads and writes the file-type switches as one boolean per extension, all in the same section.
 * Bit i belongs to kSuffixes[i], and each value name is the prefix followed by that suffix.
 */
#include "settings/file_type_switches.h"

#include "settings/reg_store.h"

namespace ovsettings {

std::bitset<FileTypeSwitches::kCount> FileTypeSwitches::load(const RegStore& store) {
  const QString path = RegStore::sectionPath(kSection);
  std::bitset<kCount> switches;
  for (size_t i = 0; i < kSuffixes.size(); ++i) {
    switches[i] = store.readBoolean(path, QString(kPrefix) + kSuffixes[i], true);
  }
  return switches;
}

bool FileTypeSwitches::save(RegStore& store, std::bitset<kCount> switches) {
  const QString path = RegStore::sectionPath(kSection);
  bool written = true;
  for (size_t i = 0; i < kSuffixes.size(); ++i) {
    // The write comes before && so that one failure does not skip the remaining switches, and the
    // result stays false once any write fails.
    written = store.writeBoolean(path, QString(kPrefix) + kSuffixes[i], switches[i]) && written;
  }
  return written;
}

}  // namespace ovsettings
