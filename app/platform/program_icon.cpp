#include "platform/program_icon.h"

// Resources of a static library are registered by hand, from the global namespace.
static void registerProgramIcon() { Q_INIT_RESOURCE(program_icon); }

namespace ovplatform {

QIcon programIcon() {
  static const bool registered = (registerProgramIcon(), true);
  (void)registered;
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/program/%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace ovplatform
