// A registry location: hive, key path and value name. Plain bytes (fixed UTF-8 arrays, no
// pointers), so locations sit in tables of constants and copy like any record.
#pragma once

#include <QString>
#include <bit>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "settings/reg_root.h"

namespace ovsettings {

// Records are stored as the structs lie in memory, which is the stored little-endian order.
static_assert(std::endian::native == std::endian::little);

#pragma pack(push, 1)
struct VORN_REG_SECTION {
  static constexpr int kTextSize = 256;  // bytes, with the terminating NUL

  quint32 rootKey;
  char keyPath[kTextSize];
  char valueName[kTextSize];

  QString keyPathText() const { return QString::fromUtf8(keyPath, strnlen(keyPath, kTextSize)); }
  QString valueNameText() const {
    return QString::fromUtf8(valueName, strnlen(valueName, kTextSize));
  }
};
#pragma pack(pop)
static_assert(sizeof(VORN_REG_SECTION) == 4 + 2 * VORN_REG_SECTION::kTextSize);
static_assert(std::is_trivially_copyable_v<VORN_REG_SECTION>);

// The value `name` in `section` of the product key in HKEY_CURRENT_USER. Evaluated while
// compiling, so a name that does not fit stops the build.
consteval VORN_REG_SECTION productValue(std::string_view section, std::string_view name) {
  VORN_REG_SECTION location{};
  location.rootKey = static_cast<quint32>(RegRoot::kCurrentUser);
  const std::string_view root = kOrvixRegistryRoot;
  if (root.size() + 1 + section.size() >= VORN_REG_SECTION::kTextSize ||
      name.size() >= VORN_REG_SECTION::kTextSize) {
    throw "registry location too long";
  }
  std::size_t at = 0;
  for (char c : root) location.keyPath[at++] = c;
  location.keyPath[at++] = '\\';
  for (char c : section) location.keyPath[at++] = c;
  at = 0;
  for (char c : name) location.valueName[at++] = c;
  return location;
}

}  // namespace ovsettings
