// Which files the file list shows: the default filter made of the switched-on file types
// (and the custom patterns when they are in use), the filter box's one-type filters, and the
// matching of names against a filter, which ignores case.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <bitset>

namespace ovfiles {

inline constexpr int kFileTypes = 23;

// The filter box's entries: " Default File Types", the 23 types, " All Files (*.*)".
QStringList filterBoxEntries();

// BuildDefaultFilter: the patterns of the switched-on types in their order ("*.bmp;*.rle;
// *.dib;*.clp;..."), then `customFilters` when `useCustom` (App_Mode 0x800000).
QString BuildDefaultFilter(std::bitset<kFileTypes> switches, bool useCustom,
                           const QString& customFilters);

// The filter of a filter box entry: 0 the default one, 1..23 that type alone ("*.BMP;*.DIB;
// *.RLE"), anything else "*.*".
QString filterForEntry(int entry, const QString& defaultFilter);

// A filter as the patterns to match: split at ";", blanks trimmed. A pattern that cannot be a
// file name's (a "/" in it, an unclosed "[") is left out. "*.*" or no pattern at all means
// every file, names without a dot too: then the list is {"*"}.
QStringList filterPatterns(const QString& filter);

// A filter made ready to match names, ignoring case: its patterns (see filterPatterns) as one
// expression.
class NameFilter {
 public:
  NameFilter() = default;  // every file
  explicit NameFilter(const QString& filter);
  bool matches(const QString& fileName) const;

 private:
  bool everyFile_ = true;
  QRegularExpression expression_;
};

// Entries the list hides as it hides dot files, unless hidden objects are shown: the
// folder's description file and the thumbnail folder.
bool hiddenByDefault(const QString& fileName);

}  // namespace ovfiles
