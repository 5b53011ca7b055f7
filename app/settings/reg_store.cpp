#include "settings/reg_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstring>
#include <mutex>

#include "settings/reg_file_format.h"

namespace ovsettings {

namespace {

// "\Software\Vorn Software" → {"Software", "Vorn Software"}: QSettings joins names with "/".
QStringList keyParts(const QString& keyPath) {
  return QString(keyPath).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
}

// The sections and the name of one value, joined as QSettings keys them; empty when the
// value has no key or a name the hive cannot keep.
std::optional<QString> valueKey(const QString& keyPath, const QString& name) {
  QStringList parts = keyParts(keyPath);
  if (parts.isEmpty() || name.contains(u'/')) return std::nullopt;
  parts.append(name.isEmpty() ? QString(RegFileFormat::kDefaultValueName) : name);
  return parts.join(u'/');
}

std::optional<QString> findKey(const QStringList& keys, const QString& key) {
  for (const QString& stored : keys) {
    if (stored.compare(key, Qt::CaseInsensitive) == 0) return stored;
  }
  return std::nullopt;
}

QStringList keysBelow(const QStringList& keys, const QString& keyPath) {
  const QString prefix = keyParts(keyPath).join(u'/') + u'/';
  QStringList below;
  if (prefix.size() == 1) return below;
  for (const QString& stored : keys) {
    if (stored.startsWith(prefix, Qt::CaseInsensitive)) below.append(stored);
  }
  return below;
}

// The spelling the hive already uses for a value or, for a new value, for the longest run of
// its sections, so that names differing only in case stay one entry.
QString storedSpelling(const QStringList& keys, const QString& key) {
  if (auto stored = findKey(keys, key)) return *stored;
  QStringList parts = key.split(u'/');
  const qsizetype sections = parts.size() - 1;
  qsizetype best = 0;
  QStringList bestParts;
  for (const QString& stored : keys) {
    const QStringList storedParts = stored.split(u'/');
    qsizetype same = 0;
    while (same < sections && same < storedParts.size() - 1 &&
           storedParts[same].compare(parts[same], Qt::CaseInsensitive) == 0) {
      ++same;
    }
    if (same > best) {
      best = same;
      bestParts = storedParts;
    }
  }
  for (qsizetype i = 0; i < best; ++i) parts[i] = bestParts[i];
  return parts.join(u'/');
}

struct WriteFailureReport {
  std::mutex mutex;
  std::function<void(const QString&)> reporter;
  bool reported = false;
};

WriteFailureReport& writeFailureReport() {
  static WriteFailureReport report;
  return report;
}

// Every write to an unwritable folder fails alike; the first one says so.
void reportUnwritableFolder(const QString& folder) {
  std::function<void(const QString&)> reporter;
  {
    WriteFailureReport& report = writeFailureReport();
    const std::lock_guard lock(report.mutex);
    if (report.reported || !report.reporter) return;
    report.reported = true;
    reporter = report.reporter;
  }
  // Outside the lock: the reporter may well use the settings itself.
  reporter(QStringLiteral("The settings cannot be saved: the folder %1 cannot be written.")
               .arg(QDir::toNativeSeparators(folder)));
}

// QSettings keeps a change whose sync failed and shows it to later reads, so a change is
// only made where the file can really be replaced: a writable file, or none yet, in a
// writable folder (the atomic replace writes a new file beside it).
bool canReplace(const QString& file) {
  const QFileInfo info(file);
  const QString folder = info.absolutePath();
  if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
    reportUnwritableFolder(folder);
    return false;
  }
  return !info.exists() || (info.isFile() && info.isWritable());
}

// A file that is no hive reads as an empty one and the next write would replace it; it may
// be the user's only copy of the settings, or not ours at all, so it is moved aside first.
// False when it is in the way and cannot be moved.
bool setAsideUnlessHive(const QString& file) {
  QFile input(file);
  // A file that cannot be opened is refused by QSettings later and stays as it is.
  if (!input.exists() || !input.open(QIODevice::ReadOnly)) return true;
  if (RegFileFormat::isHive(input.readAll())) return true;
  input.close();
  const QString kept = file + QStringLiteral(".bad");
  QFile::remove(kept);
  return QFile::rename(file, kept);
}

// The value as it stands in the file now, read without QSettings' cache.
std::optional<QVariant> valueOnDisk(const QString& file, const QString& key) {
  QFile input(file);
  if (!input.open(QIODevice::ReadOnly)) return std::nullopt;
  const QSettings::SettingsMap map = RegFileFormat::parse(input.readAll());
  const auto stored = findKey(map.keys(), key);
  if (!stored) return std::nullopt;
  return map.value(*stored);
}

// Removes the keys that `select` picks from the hive file in one atomic rewrite. True when
// nothing had to go or the rewrite succeeded.
template <class Select>
bool removeKeys(const QString& file, Select select) {
  if (!QFileInfo::exists(file)) return true;
  QSettings settings(file, RegFileFormat::format());
  settings.setAtomicSyncRequired(true);
  if (settings.status() != QSettings::NoError) return false;  // unreadable: keep it as it is
  const QStringList all = settings.allKeys();
  const QStringList doomed = select(all);
  if (doomed.isEmpty()) return true;
  if (!canReplace(file)) return false;
  // remove() also takes every key below the name, but a value and a subkey of the same name
  // are different things here: whatever was not picked is put back.
  QSettings::SettingsMap kept;
  for (const QString& key : all) {
    if (!doomed.contains(key)) kept.insert(key, settings.value(key));
  }
  for (const QString& key : doomed) settings.remove(key);
  for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) {
    if (!settings.contains(it.key())) settings.setValue(it.key(), it.value());
  }
  settings.sync();
  return settings.status() == QSettings::NoError;
}

std::optional<RegRoot> rootOf(quint32 handle) {
  switch (static_cast<RegRoot>(handle)) {
    case RegRoot::kCurrentUser:
    case RegRoot::kLocalMachine:
      return static_cast<RegRoot>(handle);
  }
  return std::nullopt;
}

}  // namespace

RegStore::RegStore(RegPaths paths) : paths_(std::move(paths)) {}

void RegStore::setWriteFailureReporter(std::function<void(const QString& message)> reporter) {
  WriteFailureReport& report = writeFailureReport();
  const std::lock_guard lock(report.mutex);
  report.reporter = std::move(reporter);
  report.reported = false;
}

QString RegStore::sectionPath(const QString& section) {
  return QString(kOrvixRegistryRoot) + u'\\' + section;
}

QStringList RegStore::readFiles(RegRoot root) const {
  switch (root) {
    case RegRoot::kCurrentUser:
      return {paths_.currentUser};
    case RegRoot::kLocalMachine:
      return {paths_.localMachineOverlay, paths_.localMachinePackage};
  }
  return {};
}

QString RegStore::writeFile(RegRoot root) const {
  switch (root) {
    case RegRoot::kCurrentUser:
      return paths_.currentUser;
    case RegRoot::kLocalMachine:
      return paths_.localMachineOverlay;
  }
  return {};
}

std::optional<QVariant> RegStore::value(RegRoot root, const QString& keyPath,
                                        const QString& name) const {
  const auto key = valueKey(keyPath, name);
  if (!key) return std::nullopt;
  for (const QString& file : readFiles(root)) {
    const QSettings settings(file, RegFileFormat::format());
    if (const auto stored = findKey(settings.allKeys(), *key)) return settings.value(*stored);
  }
  return std::nullopt;
}

bool RegStore::writeValue(RegRoot root, const QString& keyPath, const QString& name,
                          const QVariant& value) {
  const auto key = valueKey(keyPath, name);
  const QString file = writeFile(root);
  if (!key || file.isEmpty() || !canReplace(file) || !setAsideUnlessHive(file)) return false;
  {
    QSettings settings(file, RegFileFormat::format());
    settings.setAtomicSyncRequired(true);
    // A file that could not be read would lose its content to the rewrite.
    if (settings.status() != QSettings::NoError) return false;
    settings.setValue(storedSpelling(settings.allKeys(), *key), value);
    settings.sync();
    if (settings.status() != QSettings::NoError) return false;
  }
  const auto stored = valueOnDisk(file, *key);
  return stored && stored->typeId() == value.typeId() && *stored == value;
}

quint32 RegStore::readDword(const QString& keyPath, const QString& name, quint32 defaultValue,
                            RegRoot root) const {
  const auto stored = value(root, keyPath, name);
  return stored && stored->typeId() == QMetaType::UInt ? stored->toUInt() : defaultValue;
}

qint32 RegStore::readInteger(const QString& keyPath, const QString& name, qint32 defaultValue,
                             RegRoot root) const {
  return static_cast<qint32>(readDword(keyPath, name, static_cast<quint32>(defaultValue), root));
}

bool RegStore::readBoolean(const QString& keyPath, const QString& name, bool defaultValue,
                           RegRoot root) const {
  return readDword(keyPath, name, defaultValue ? 1 : 0, root) != 0;
}

QString RegStore::readString(const QString& keyPath, const QString& name,
                             const QString& defaultValue, RegRoot root) const {
  const auto stored = value(root, keyPath, name);
  return stored && stored->typeId() == QMetaType::QString ? stored->toString() : defaultValue;
}

std::optional<QByteArray> RegStore::readBytes(const QString& keyPath, const QString& name,
                                              RegRoot root) const {
  const auto stored = value(root, keyPath, name);
  if (!stored || stored->typeId() != QMetaType::QByteArray) return std::nullopt;
  return stored->toByteArray();
}

bool RegStore::readBinary(const QString& keyPath, const QString& name, void* buffer,
                          qsizetype length, RegRoot root) const {
  const auto bytes = readBytes(keyPath, name, root);
  if (!bytes || length < 0 || bytes->size() != length) return false;
  if (length > 0) std::memcpy(buffer, bytes->constData(), static_cast<size_t>(length));
  return true;
}

bool RegStore::writeDword(const QString& keyPath, const QString& name, quint32 value,
                          RegRoot root) {
  return writeValue(root, keyPath, name, QVariant::fromValue(value));
}

bool RegStore::writeInteger(const QString& keyPath, const QString& name, qint32 value,
                            RegRoot root) {
  return writeDword(keyPath, name, static_cast<quint32>(value), root);
}

bool RegStore::writeBoolean(const QString& keyPath, const QString& name, bool value, RegRoot root) {
  return writeDword(keyPath, name, value ? 1 : 0, root);
}

bool RegStore::writeString(const QString& keyPath, const QString& name, const QString& value,
                           RegRoot root) {
  return writeValue(root, keyPath, name, QVariant(value));
}

bool RegStore::writeBinary(const QString& keyPath, const QString& name, const QByteArray& value,
                           RegRoot root) {
  return writeValue(root, keyPath, name, QVariant(value));
}

bool RegStore::valueExists(const QString& keyPath, const QString& name, RegRoot root) const {
  return value(root, keyPath, name).has_value();
}

bool RegStore::keyExists(const QString& keyPath, RegRoot root) const {
  for (const QString& file : readFiles(root)) {
    const QSettings settings(file, RegFileFormat::format());
    if (!keysBelow(settings.allKeys(), keyPath).isEmpty()) return true;
  }
  return false;
}

QStringList RegStore::subkeys(const QString& keyPath, RegRoot root) const {
  QStringList names;
  const qsizetype depth = keyParts(keyPath).size();
  for (const QString& file : readFiles(root)) {
    const QSettings settings(file, RegFileFormat::format());
    for (const QString& key : keysBelow(settings.allKeys(), keyPath)) {
      const QStringList parts = key.split(u'/');
      // Below the key: the subkey's name, then at least a value name.
      if (parts.size() > depth + 1 && !names.contains(parts[depth], Qt::CaseInsensitive))
        names.append(parts[depth]);
    }
  }
  return names;
}

bool RegStore::deleteValue(const QString& keyPath, const QString& name, RegRoot root) {
  const auto key = valueKey(keyPath, name);
  const QString file = writeFile(root);
  if (!key || file.isEmpty()) return false;
  const bool removed = removeKeys(file, [&](const QStringList& keys) {
    const auto stored = findKey(keys, *key);
    return stored ? QStringList{*stored} : QStringList{};
  });
  return removed && !valueExists(keyPath, name, root);
}

bool RegStore::deleteKeyTree(const QString& parentPath, const QString& subkey, RegRoot root) {
  const QStringList subkeyParts = keyParts(subkey);
  const QString file = writeFile(root);
  if (subkeyParts.isEmpty() || file.isEmpty()) return false;
  const QString path = (keyParts(parentPath) + subkeyParts).join(u'\\');
  const bool removed =
      removeKeys(file, [&](const QStringList& keys) { return keysBelow(keys, path); });
  return removed && !keyExists(path, root);
}

bool RegStore::readRecord(const VORN_REG_SECTION& at, void* buffer, qsizetype length) const {
  const auto root = rootOf(at.rootKey);
  return root && readBinary(at.keyPathText(), at.valueNameText(), buffer, length, *root);
}

bool RegStore::writeRecord(const VORN_REG_SECTION& at, const void* data, qsizetype length) {
  const auto root = rootOf(at.rootKey);
  if (!root || length < 0) return false;
  return writeBinary(at.keyPathText(), at.valueNameText(),
                     QByteArray(static_cast<const char*>(data), length), *root);
}

bool RegStore::deleteRecord(const VORN_REG_SECTION& at) {
  const auto root = rootOf(at.rootKey);
  return root && deleteValue(at.keyPathText(), at.valueNameText(), *root);
}

}  // namespace ovsettings
