// The commands' icons: the desktop theme's icon by its freedesktop name when the theme has
// one, otherwise a flat glyph this program draws itself, so every button has a picture.
#pragma once

#include <QIcon>

#include <string_view>

namespace ovshell {

// Buttons on the large toolbars.
constexpr int kLargeIconSize = 24;

// A null icon for a command that has no picture.
QIcon commandIcon(std::string_view name);

// The glyph alone, without asking the theme (for windows that want the program's own look).
QIcon commandGlyph(std::string_view name);

// The freedesktop icon name used for a command; empty when there is none.
const char* commandThemeName(std::string_view name);

}  // namespace ovshell
