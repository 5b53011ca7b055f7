/*
 * Lists the file patterns of every format the engine's format table marks as readable.
 */
#include "platform/readable_files.h"

#include "ovengine/ovengine.h"

namespace ovplatform {

QStringList readableFilePatterns() {
  const OV_FORMAT_INFO* table = nullptr;
  const int count = OV_format_table(&table);
  QStringList patterns;
  for (int i = 0; i < count; ++i) {
    if (!table[i].can_read) continue;
    // The ';'-separated list is split with empty pieces dropped, so "jpg;jpeg;" gives "*.jpg" and
    // "*.jpeg".
    for (const QString& ext :
         QString::fromLatin1(table[i].extensions).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      patterns << QStringLiteral("*.") + ext;
  }
  return patterns;
}

}  // namespace ovplatform
