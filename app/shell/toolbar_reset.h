// After an update that asks for it, the toolbars go back to their defaults once per build:
// the machine's "Update" key says so, and the user's "Update" key remembers the builds done.
#pragma once

#include <QString>

namespace ovsettings {
class RegStore;
}

namespace ovshell {

inline constexpr char kToolbarResetQuestion[] =
    "This update needs to reset the original Orvix Viewer Toolbars.\r\n"
    "This is required to have new or updated changes to the bars activated.\r\n"
    "This will not affect any custom toolbars that you may hve created.\r\n"
    "If you choose No, you will have to reset the toolbars manually using the Customize "
    "Toolbar Dialog,\r\n\r\nDo you want to update the toolbars now?";

// The machine's "Update" value "Build", else the part of the program's version after its last
// "." (590 when that is not a number).
QString buildNumber(const ovsettings::RegStore& store, const QString& fileVersion);

// True once for each build when the machine's "Update" value "Toolbars" is set: the user's
// "Update" key then keeps only a subkey for this build, with "Toolbars" = false.
bool toolbarResetDue(ovsettings::RegStore& store, const QString& build);

}  // namespace ovshell
