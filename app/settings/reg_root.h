// The two hives and the product key every section of the program lives under.
#pragma once

#include <QtGlobal>

namespace ovsettings {

// Handle values as the program stores them in a VORN_REG_SECTION.
enum class RegRoot : quint32 {
  kCurrentUser = 0x80000001u,
  kLocalMachine = 0x80000002u,
};

inline constexpr char kOrvixRegistryRoot[] = "\\Software\\Vorn Software\\OrvixViewer_3.0";

}  // namespace ovsettings
