/*
 * Picks the read-only data folder in this order: the environment variable, then the installed
 * share folder beside the executable, then the compiled-in source path.
 */
#include "platform/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ovplatform {

QString readOnlyDataFolder() {
  const QString forced = qEnvironmentVariable("ORVIX_DATA_DIR");
  if (!forced.isEmpty()) return forced;
  if (QCoreApplication::instance()) {
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../share/orvixview");
    if (QFileInfo(installed).isDir()) return QDir::cleanPath(installed);
  }
  return QStringLiteral(ORVIX_SOURCE_DATA_DIR);
}

}  // namespace ovplatform
