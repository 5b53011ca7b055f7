/*
 * Loads and saves the 16 custom colours as "ColorX=hex" lines of a text file. load starts from all
 * white and overwrites only the colours named by well-formed lines; save writes every colour from
 * A to P through QSaveFile.
 */
#include "settings/color_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace ovsettings {

namespace {
constexpr QStringView kNamePrefix = u"Color";
constexpr char kFileName[] = "color.lst";
}  // namespace

QString ColorList::filePath() {
  const QString programDir = qEnvironmentVariable("ORVIX_PROGRAM_DIR");
  const QString folder =
      !programDir.isEmpty()
          ? programDir
          : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/orvixview";
  return folder + u'/' + kFileName;
}

ColorList ColorList::load(const QString& path) {
  ColorList list;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return list;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    // Name and value are trimmed, so "  colorb = ff00 " sets colour 1 to 0xFF00.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) continue;
    const QStringView name = QStringView(line).left(equals).trimmed();
    const QStringView hex = QStringView(line).mid(equals + 1).trimmed();
    // The name must be "Color", in any case, followed by exactly one character.
    if (name.size() != kNamePrefix.size() + 1 ||
        !name.startsWith(kNamePrefix, Qt::CaseInsensitive)) {
      continue;
    }
    // The letter gives the index: 'a' or 'A' is 0, 'P' is 15. A later line for the same colour
    // overwrites an earlier one.
    const int index = name.back().toUpper().unicode() - u'A';
    bool ok = false;
    const uint colour = hex.toUInt(&ok, 16);
    // An index outside 0 to 15, a value that is not hexadecimal, an empty value or more than 8
    // digits skips the line.
    if (index < 0 || index >= kCount || !ok || hex.isEmpty() || hex.size() > 8) continue;
    list.colours_[static_cast<size_t>(index)] = colour;
  }
  return list;
}

bool ColorList::save(const QString& path) const {
  // The folder is made before QSaveFile opens the file.
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QString text;
  for (int i = 0; i < kCount; ++i) {
    const uint colour = colours_[static_cast<size_t>(i)];
    // At least six uppercase digits, padded with zeros: 0xFF is written "0000FF", and wider values
    // keep all their digits.
    text += kNamePrefix.toString() + QChar(u'A' + i) + u'=' +
            QStringLiteral("%1").arg(colour, 6, 16, QLatin1Char('0')).toUpper() + u'\n';
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = text.toUtf8();
  return file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace ovsettings
