// Where the program's read-only data lies (help pages, sample files): $ORVIX_DATA_DIR when
// set; else <executable>/../share/orvixview when it exists, as after installation; else the
// source tree's data folder, so that programs run from the build tree find it.
#pragma once

#include <QString>

namespace ovplatform {

QString readOnlyDataFolder();

}  // namespace ovplatform
