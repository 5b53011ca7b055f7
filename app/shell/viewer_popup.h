// The pop-up menu of the image display window: the commands that exist, in their order, with
// the "Fitting" and "Color Options" sub-menus.
#pragma once

#include "commands/command_set.h"

class QMenu;
class QWidget;

namespace ovshell {

// A new menu (the caller owns it) with the available commands only; empty sub-menus are left
// out.
QMenu* buildViewerPopup(const ovcommands::CommandSet& commands, QWidget* parent);

}  // namespace ovshell
