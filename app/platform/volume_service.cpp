/*
 * Lists the mounted volumes and finds the one holding a path, from QStorageInfo or, when
 * ORVIX_FAKE_VOLUMES is set, only from the JSON it holds. fromStorage turns a real mount into a
 * Volume, and typeOf classifies it by file system type, mount point and the kernel's removable
 * flag. fakeVolumes reads the fake array, and volumeOf picks the longest fake root that contains
 * the path, tested with contains.
 */
#include "platform/volume_service.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStorageInfo>

namespace ovplatform {
namespace {

int typeOf(const QStorageInfo& storage) {
  const QByteArray fs = storage.fileSystemType();
  // The tests run in order and the first match wins, so a tmpfs mounted under /media counts as
  // RAM, not removable.
  if (fs == "iso9660" || fs == "udf") return Volume::kOptical;
  if (fs == "nfs" || fs == "nfs4" || fs == "cifs" || fs == "smb3" || fs == "fuse.sshfs" ||
      fs == "fuse.gvfsd-fuse")
    return Volume::kNetwork;
  if (fs == "tmpfs" || fs == "ramfs") return Volume::kRam;
  const QString root = storage.rootPath();
  if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")))
    return Volume::kRemovable;
  // A device the kernel calls removable (a USB stick, a card).
  const QString device = QString::fromLocal8Bit(storage.device()).section(u'/', -1);
  // Characters are cut from the end until /sys/block has an entry of that name: for "sdb1", when
  // /sys/block/sdb1 does not exist but /sys/block/sdb does, the loop stops at "sdb". When no
  // prefix matches, disk ends empty and the volume is fixed.
  QString disk = device;
  while (!disk.isEmpty() && !QFile::exists(QStringLiteral("/sys/block/%1").arg(disk))) disk.chop(1);
  QFile removable(QStringLiteral("/sys/block/%1/removable").arg(disk));
  if (!disk.isEmpty() && removable.open(QIODevice::ReadOnly) && removable.read(1) == "1")
    return Volume::kRemovable;
  return Volume::kFixed;
}

// Root "/" contains every path, and the '/' test keeps "/mnt/a" from containing "/mnt/ab".
bool contains(const QString& root, const QString& path) {
  return root == QLatin1String("/") || path == root || path.startsWith(root + u'/');
}

Volume fromStorage(const QStorageInfo& storage) {
  Volume v;
  v.root = storage.rootPath();
  v.type = typeOf(storage);
  // The label is cut to 40 characters; serial and labelWritable keep their defaults for real
  // mounts.
  v.label = storage.name().left(40);
  v.freeBytes = storage.bytesAvailable();
  return v;
}

QList<Volume> fakeVolumes(const QByteArray& description) {
  QList<Volume> found;
  for (const QJsonValue& value : QJsonDocument::fromJson(description).array()) {
    const QJsonObject o = value.toObject();
    Volume v;
    v.root = QDir::cleanPath(o.value(QLatin1String("root")).toString());
    v.type = o.value(QLatin1String("type")).toInt(Volume::kFixed);
    // JSON numbers are doubles. A missing "type" gives fixed, a missing "free" gives -1 (not
    // known) and a missing "serial" gives 0.
    v.serial = static_cast<quint32>(o.value(QLatin1String("serial")).toDouble());
    v.label = o.value(QLatin1String("label")).toString();
    v.freeBytes = static_cast<qint64>(o.value(QLatin1String("free")).toDouble(-1));
    v.labelWritable = o.value(QLatin1String("labelWritable")).toBool();
    found << v;
  }
  return found;
}

}  // namespace

QList<Volume> VolumeService::volumes() {
  const QByteArray fake = qgetenv("ORVIX_FAKE_VOLUMES");
  // Any non-empty value switches to the fake list; one that is not a JSON array gives no volumes.
  if (!fake.isEmpty()) return fakeVolumes(fake);
  QList<Volume> found;
  for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
    if (storage.isValid() && storage.isReady()) found << fromStorage(storage);
  return found;
}

Volume VolumeService::volumeOf(const QString& path) {
  const QString clean = QDir::cleanPath(QDir(path).absolutePath());
  const QByteArray fake = qgetenv("ORVIX_FAKE_VOLUMES");
  // Among the fake volumes the longest containing root wins: for "/data/x", "/data" beats "/".
  // When none contains the path, the result is a default Volume with an empty root.
  if (fake.isEmpty()) return fromStorage(QStorageInfo(clean));
  Volume best;
  best.root.clear();
  for (const Volume& v : fakeVolumes(fake))
    if (contains(v.root, clean) && v.root.size() > best.root.size()) best = v;
  return best;
}

}  // namespace ovplatform
