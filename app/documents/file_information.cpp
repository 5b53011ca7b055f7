/*
 * Turns a TIMAGEINFO and the mask into the rows of the file information list, and formats the
 * status bar's zoom text. The number helpers copy the caller's locale and change only its
 * group-separator option, so every other option of that locale still applies.
 */
#include "documents/file_information.h"

#include <QDir>
#include <QFileInfo>

namespace ovdocs {
namespace {

QString grouped(qint64 value, const QLocale& locale) {
  QLocale l = locale;
  // Clearing OmitGroupSeparator forces grouping, so 1234567 becomes 1,234,567 in an English
  // locale.
  l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
  return l.toString(value);
}

// group chooses thousands separators; the digits after the point are fixed, so 8.5 with 2 decimals
// gives 8.50.
QString fixed(double value, int decimals, bool group, const QLocale& locale) {
  QLocale l = locale;
  QLocale::NumberOptions options = l.numberOptions();
  if (group) {
    options &= ~QLocale::OmitGroupSeparator;
  } else {
    options |= QLocale::OmitGroupSeparator;
  }
  l.setNumberOptions(options);
  return l.toString(value, 'f', decimals);
}

QString dateLine(const QDateTime& date) {
  if (!date.isValid()) return QStringLiteral("File Date: Invalid File Date");
  // Month, day and two-digit year, two spaces, then 12-hour time with AM or PM.
  return QStringLiteral("File Date: ") + date.toString(QStringLiteral("MM-dd-yy  h:mm:ss AP"));
}

QString loadTimeLine(qint64 ms) {
  // Example: 3723456 ms gives 2 min, 3 sec and 456 msec.
  const qint64 minutes = ms / 60000 % 60;  // hours are not shown
  return QStringLiteral("Load Time: %1 min : %2 sec.: %3 msec")
      .arg(minutes)
      .arg(ms / 1000 % 60)
      .arg(ms % 1000);
}

}  // namespace

QStringList fileInformationLines(const TIMAGEINFO& info, quint32 mask, const QLocale& locale) {
  // An empty record wins over the mask: even with bit 0x1 clear, the list shows this one row.
  if (info.empty()) return {QStringLiteral("No Information Available.")};
  QStringList lines;
  if (!(mask & kInfoShown)) return lines;
  const QFileInfo file(info.fileName);
  auto add = [&](FileInfoBit bit, const QString& line) {
    // Rows appear in the order of the add calls below, not in bit order; for example, the depth
    // row (0x400) comes before the image size row (0x20).
    if (mask & bit) lines << line;
  };
  // The folder row is the absolute folder in native separators with a trailing separator.
  add(kInfoFolder, QDir::toNativeSeparators(file.absolutePath()) + QDir::separator());
  add(kInfoName, file.fileName());
  add(kInfoType, QStringLiteral("File Type: \"%1\"").arg(info.formatName));
  add(kInfoCompression, QStringLiteral("Compression Type: \"%1\"").arg(info.compressionName));
  add(kInfoBits, QStringLiteral("%1 Bit(s) Per Pixel").arg(info.bitsPerPixel));
  add(kInfoImageSize, QStringLiteral("Image Size (pixels w x h) %1 x %2").arg(info.width).arg(info.height));
  add(kInfoResolution,
      QStringLiteral("Resolution (dpi): x: %1, y: %2").arg(info.resolutionX).arg(info.resolutionY));
  // Print sizes never group thousands and always show two decimals, for example 8.50" x 11.00".
  add(kInfoPrintSize, QStringLiteral("Print Size (inch): %1\" x %2\"")
                          .arg(fixed(info.printWidth, 2, false, locale),
                               fixed(info.printHeight, 2, false, locale)));
  add(kInfoDate, dateLine(info.fileDate));
  add(kInfoDiskSize, QStringLiteral("File Size (Disk): %1 bytes").arg(grouped(info.fileSize, locale)));
  add(kInfoMemorySize,
      QStringLiteral("DIB Size (Memory): %1 bytes").arg(grouped(info.imageSize, locale)));
  add(kInfoPage, QStringLiteral("Page: %1 of %2").arg(info.page).arg(info.pageCount));
  add(kInfoLoadTime, loadTimeLine(info.loadTimeMs));
  return lines;
}

QString zoomText(double zoom, const QLocale& locale) {
  return QStringLiteral("Zoom: %1%").arg(fixed(zoom, 2, true, locale));
}

}  // namespace ovdocs
