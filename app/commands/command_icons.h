// The commands' icons: the desktop theme's icon by its freedesktop name when the theme has
// one, otherwise a flat glyph this program draws itself, so every button has a picture. Both
// come from the command table's icon columns.
#pragma once

#include <QIcon>

#include "commands/command_table.h"

namespace ovcommands {

// A null icon for a command that has no picture.
QIcon commandIcon(CommandId id);

// The glyph alone, without asking the theme (for windows that want the program's own look).
QIcon commandGlyph(CommandId id);

}  // namespace ovcommands
