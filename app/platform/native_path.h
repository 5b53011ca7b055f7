// Windows path forms where they enter the program (the command line, stored values, play
// lists) become native paths: drive letters through the drive map, "\\server\share" through
// the mounted network shares, "\" becomes "/".
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace ovplatform {

// Drive letters and the folders they stand for: C: is the home folder, mounted removable
// volumes take D:, E:, ... in mount order; ORVIX_DRIVES="C=/home/u;D=/media/u/CD" replaces
// the whole map.
class DriveMap {
 public:
  static DriveMap fromSystem();
  explicit DriveMap(QMap<QChar, QString> roots = {}) : roots_(std::move(roots)) {}
  // The folder of a drive letter (either case); empty when it is not mapped.
  QString root(QChar letter) const { return roots_.value(letter.toUpper()); }

 private:
  QMap<QChar, QString> roots_;
};

// "X:\a\b" through the drive map, "\\server\share\rest" through the network shares, native
// paths as they are; empty when the drive or share is not there.
QString toNative(const QString& path, const DriveMap& drives);

// The file named on the command line: the arguments joined by blanks (a path with blanks
// needs no quotes), one pair of double quotes removed. An absolute path, a "file://" URL, a
// Windows form, or a name relative to `workingFolder` (the caller's working folder), made
// absolute; empty when nothing is named. When the joined words name nothing that exists but
// one of the arguments alone does (a file manager's several files), the first such one.
QString commandLineFile(const QStringList& arguments, const DriveMap& drives,
                        const QString& workingFolder);

}  // namespace ovplatform
