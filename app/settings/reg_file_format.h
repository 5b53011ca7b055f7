// The text form of a registry hive file, registered with QSettings. REGEDIT4-like, in UTF-8:
//
//   REGEDIT4
//
//   [Software\Vorn Software\OrvixViewer_3.0\AppMode]
//   "App_Mode"=dword:126d4fc3
//   "Name"="text with \"quotes\" and \\ backslashes"
//   "Layout"=hex:20,00
//   @="the key's default value"
//
// In memory a hive is a QSettings map from "Key/Path/ValueName" to a quint32 (DWORD), a QString
// (string) or a QByteArray (binary). A key's default value has the name "@".
#pragma once

#include <QByteArray>
#include <QSettings>
#include <optional>

namespace ovsettings {

class RegFileFormat {
 public:
  static constexpr char kDefaultValueName[] = "@";

  // The QSettings format for hive files, registered on first use.
  static QSettings::Format format();

  // True for text a hive file may hold: blanks only, or "REGEDIT4" as the first line that is
  // neither blank nor a comment. Anything else is some other file, whose lines are not
  // trusted: it reads as an empty hive.
  static bool isHive(const QByteArray& text);

  // Parses what it understands and skips every other line, so a damaged file still gives its
  // good values. Names that differ only in case are one name: the first spelling is kept and
  // the last value wins.
  static QSettings::SettingsMap parse(const QByteArray& text);

  // Sections sorted by path ignoring case, a key's default value first, then the values by
  // name. Empty when the map holds a value of another type or a name outside a key, which
  // the file could not keep.
  static std::optional<QByteArray> serialize(const QSettings::SettingsMap& map);

  // The two QSettings callbacks. Reading never fails: text that is not a hive gives an empty
  // map (a failed read would mark only the QSettings that happened to read the file first,
  // since QSettings shares one parsed copy per file).
  static bool read(QIODevice& device, QSettings::SettingsMap& map);
  static bool write(QIODevice& device, const QSettings::SettingsMap& map);
};

}  // namespace ovsettings
