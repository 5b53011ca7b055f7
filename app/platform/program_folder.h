// Where the program keeps its own writable files (logs, the colour list, textures, the
// preview store): $ORVIX_PROGRAM_DIR, else $XDG_DATA_HOME/orvixview.
#pragma once

#include <QString>

namespace ovplatform {

// The folder, created when missing.
QString writableProgramFolder();

}  // namespace ovplatform
