// The check at start that clears the user's settings after a new installation.
#pragma once

namespace ovsettings {

class RegStore;

// When the machine's "Update" key has a value "CDROM" and its "ID" is 17 characters long and
// differs from the user's "ID" under the same path, deletes the user's whole product key and
// stores the machine's ID as the user's. True when the settings were reset.
bool resetSettingsAfterInstall(RegStore& store);

}  // namespace ovsettings
