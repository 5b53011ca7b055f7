// Typed access to the registry hives: DWORD, string and binary values under key paths such as
// "\Software\Vorn Software\OrvixViewer_3.0\Default". Every operation opens the hive file,
// acts and closes it, so values written by another copy of the program are seen at once.
//
// Key paths use "\" (or "/"); key and value names ignore case. The empty value name is the
// key's default value. HKEY_LOCAL_MACHINE reads the user's overlay first, then the package
// file; its writes and deletions go to the overlay only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <type_traits>

#include "settings/reg_paths.h"
#include "settings/reg_root.h"
#include "settings/vorn_reg_section.h"

namespace ovsettings {

class RegStore {
 public:
  explicit RegStore(RegPaths paths = RegPaths::fromEnvironment());

  const RegPaths& paths() const { return paths_; }

  // Reads never fail: a missing key or value, a value of another type or a hive file that
  // cannot be read gives the default.
  quint32 readDword(const QString& keyPath, const QString& name, quint32 defaultValue,
                    RegRoot root = RegRoot::kCurrentUser) const;
  qint32 readInteger(const QString& keyPath, const QString& name, qint32 defaultValue,
                     RegRoot root = RegRoot::kCurrentUser) const;
  // Any non-zero DWORD is true.
  bool readBoolean(const QString& keyPath, const QString& name, bool defaultValue,
                   RegRoot root = RegRoot::kCurrentUser) const;
  QString readString(const QString& keyPath, const QString& name, const QString& defaultValue,
                     RegRoot root = RegRoot::kCurrentUser) const;
  // True, with the bytes copied to `buffer`, only when the value is binary and exactly
  // `length` bytes long; the buffer is left alone otherwise.
  bool readBinary(const QString& keyPath, const QString& name, void* buffer, qsizetype length,
                  RegRoot root = RegRoot::kCurrentUser) const;
  // A binary value of any length.
  std::optional<QByteArray> readBytes(const QString& keyPath, const QString& name,
                                      RegRoot root = RegRoot::kCurrentUser) const;

  // Writes create the key when needed and replace the hive file atomically. True when the
  // value read back from the file equals what was written; false when the file or its
  // folder cannot be written, and then nothing is kept in memory either. A file that is not
  // a hive at all is first kept beside it as "<file>.bad" (replacing an older one) and the
  // write starts a new hive.
  bool writeDword(const QString& keyPath, const QString& name, quint32 value,
                  RegRoot root = RegRoot::kCurrentUser);
  bool writeInteger(const QString& keyPath, const QString& name, qint32 value,
                    RegRoot root = RegRoot::kCurrentUser);
  // Stored as the DWORD 1 or 0.
  bool writeBoolean(const QString& keyPath, const QString& name, bool value,
                    RegRoot root = RegRoot::kCurrentUser);
  bool writeString(const QString& keyPath, const QString& name, const QString& value,
                   RegRoot root = RegRoot::kCurrentUser);
  bool writeBinary(const QString& keyPath, const QString& name, const QByteArray& value,
                   RegRoot root = RegRoot::kCurrentUser);

  bool valueExists(const QString& keyPath, const QString& name,
                   RegRoot root = RegRoot::kCurrentUser) const;
  // A key exists while it holds a value, itself or in a subkey.
  bool keyExists(const QString& keyPath, RegRoot root = RegRoot::kCurrentUser) const;
  // The names of the key's direct subkeys, each once whatever its case.
  QStringList subkeys(const QString& keyPath, RegRoot root = RegRoot::kCurrentUser) const;

  // Both are true when the value or key is gone afterwards (also when it never existed). A
  // value of the read-only package file cannot be deleted and gives false.
  bool deleteValue(const QString& keyPath, const QString& name,
                   RegRoot root = RegRoot::kCurrentUser);
  // Deletes `subkey` of `parentPath` with every value and subkey below it.
  bool deleteKeyTree(const QString& parentPath, const QString& subkey,
                     RegRoot root = RegRoot::kCurrentUser);

  // Binary records at a location; an unknown root handle reads nothing and writes nothing.
  bool readRecord(const VORN_REG_SECTION& at, void* buffer, qsizetype length) const;
  bool writeRecord(const VORN_REG_SECTION& at, const void* data, qsizetype length);
  // Deletes the record's value; the other values of its key stay.
  bool deleteRecord(const VORN_REG_SECTION& at);

  template <class Record>
  bool readRecord(const VORN_REG_SECTION& at, Record& out) const {
    static_assert(std::is_trivially_copyable_v<Record>);
    return readRecord(at, &out, sizeof out);
  }
  template <class Record>
  bool writeRecord(const VORN_REG_SECTION& at, const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    return writeRecord(at, &record, sizeof record);
  }

  // Called with a one-line message naming the folder the first time a write finds the
  // settings folder unwritable, so that the program can log it once instead of at every
  // write. Installing a reporter arms it again; null reports nothing. Any thread.
  static void setWriteFailureReporter(std::function<void(const QString& message)> reporter);

  // The key path of a section of the product key: "Default\Folders" →
  // "\Software\Vorn Software\OrvixViewer_3.0\Default\Folders".
  static QString sectionPath(const QString& section);

 private:
  std::optional<QVariant> value(RegRoot root, const QString& keyPath, const QString& name) const;
  bool writeValue(RegRoot root, const QString& keyPath, const QString& name, const QVariant& value);
  QStringList readFiles(RegRoot root) const;
  QString writeFile(RegRoot root) const;

  RegPaths paths_;
};

// A section of the product key, for the program's many reads and writes in one section.
class RegSection {
 public:
  RegSection(RegStore& store, const QString& section)
      : store_(store), path_(RegStore::sectionPath(section)) {}

  const QString& path() const { return path_; }

  qint32 readInteger(const QString& name, qint32 defaultValue) const {
    return store_.readInteger(path_, name, defaultValue);
  }
  bool readBoolean(const QString& name, bool defaultValue) const {
    return store_.readBoolean(path_, name, defaultValue);
  }
  QString readString(const QString& name, const QString& defaultValue) const {
    return store_.readString(path_, name, defaultValue);
  }
  bool readBinary(const QString& name, void* buffer, qsizetype length) const {
    return store_.readBinary(path_, name, buffer, length);
  }
  bool writeInteger(const QString& name, qint32 value) {
    return store_.writeInteger(path_, name, value);
  }
  bool writeBoolean(const QString& name, bool value) {
    return store_.writeBoolean(path_, name, value);
  }
  bool writeString(const QString& name, const QString& value) {
    return store_.writeString(path_, name, value);
  }
  bool writeBinary(const QString& name, const QByteArray& value) {
    return store_.writeBinary(path_, name, value);
  }
  bool valueExists(const QString& name) const { return store_.valueExists(path_, name); }

 private:
  RegStore& store_;
  QString path_;
};

}  // namespace ovsettings
