/*
 * Moves a file into the freedesktop trash under the user's data folder through QFile::moveToTrash.
 */
#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace ovplatform {

bool moveToTrash(const QString& file) {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty() || !QDir().mkpath(data + QStringLiteral("/Trash/files")) ||
      !QDir().mkpath(data + QStringLiteral("/Trash/info")))
    return false;
  QString trashed;
  // Success needs both Qt's report of the move and an absolute path for the trashed copy.
  return QFile::moveToTrash(file, &trashed) && QDir::isAbsolutePath(trashed);
}

}  // namespace ovplatform
