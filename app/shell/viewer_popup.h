// The pop-up menu of the image display window: the commands that exist, in their order, with
// the "Fitting" and "Color Options" sub-menus.
#pragma once

class QMenu;
class QWidget;

namespace ovshell {

class CommandSet;
class ViewColour;

// The mouse tool modes in which a right click belongs to the tool, not to the menu.
bool viewerMenuAllowed(int mode);

// A new menu (the caller owns it) with the available commands only; empty sub-menus are left
// out.
QMenu* buildViewerPopup(const CommandSet& commands, ViewColour& colour, QWidget* parent);

}  // namespace ovshell
