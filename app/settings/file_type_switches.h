// The 23 default file types of the file list, each switched on or off by a boolean in the
// section "File Types" named "ORVFT" and the type's extension.
#pragma once

#include <array>
#include <bitset>

namespace ovsettings {

class RegStore;

class FileTypeSwitches {
 public:
  static constexpr int kCount = 23;
  static constexpr char kSection[] = "File Types";
  static constexpr char kPrefix[] = "ORVFT";
  // In the file list's order. EPS is stored as ".esp", and stays so, as existing settings
  // use that name.
  static constexpr std::array<const char*, kCount> kSuffixes = {
      ".bmp", ".clp", ".dcx", ".esp", ".img", ".gif", ".ico", ".jpg",
      ".pcd", ".pct", ".pcx", ".png", ".psd", ".ras", ".sgi", ".txt",
      ".tga", ".tif", ".wmf", ".wpg", ".xbm", ".xpm", ".xwd"};

  // Bit i is type i+1 of the list; a missing value (or key) means on.
  static std::bitset<kCount> load(const RegStore& store);
  // True when every switch was written.
  static bool save(RegStore& store, std::bitset<kCount> switches);
};

}  // namespace ovsettings
