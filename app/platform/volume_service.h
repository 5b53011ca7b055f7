// The mounted volumes the program stores files on: where each is mounted, what kind of
// medium it is, its label and its free space. Tests and machines without real media describe
// them in ORVIX_FAKE_VOLUMES, a JSON array of {root, type, serial, label, free,
// labelWritable}.
#pragma once

#include <QList>
#include <QString>

namespace ovplatform {

struct Volume {
  // The kinds the program tells apart: 2 removable, 3 fixed, 4 network, 5 CD or DVD, 6 RAM.
  enum Type { kRemovable = 2, kFixed = 3, kNetwork = 4, kOptical = 5, kRam = 6 };
  QString root;  // the mount point, which stands for the drive in messages
  int type = kFixed;
  quint32 serial = 0;  // only from the fake description so far
  QString label;
  qint64 freeBytes = -1;  // -1: not known
  bool labelWritable = false;
};

class VolumeService {
 public:
  // The mounted volumes, or the fake ones.
  static QList<Volume> volumes();
  // The volume holding `path` (the one with the longest mount point that contains it).
  static Volume volumeOf(const QString& path);
};

}  // namespace ovplatform
