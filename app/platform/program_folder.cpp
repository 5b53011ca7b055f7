/*
 * Picks the program's writable folder, from ORVIX_PROGRAM_DIR or the generic data location, and
 * creates it when missing.
 */
#include "platform/program_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace ovplatform {

QString writableProgramFolder() {
  QString folder = qEnvironmentVariable("ORVIX_PROGRAM_DIR");
  if (folder.isEmpty())
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
             QStringLiteral("/orvixview");
  QDir().mkpath(folder);
  return folder;
}

}  // namespace ovplatform
