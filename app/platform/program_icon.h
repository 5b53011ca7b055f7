// The program's own icon (the one its menu entry shows), for its windows, the splash and the
// About box.
#pragma once

#include <QIcon>

namespace ovplatform {

// Every size drawn for it, built into the program.
QIcon programIcon();

}  // namespace ovplatform
