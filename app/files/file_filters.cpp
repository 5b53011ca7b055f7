/*
 * Holds the 23 file types as fixed caption and pattern strings and builds filters from them.
 * BuildDefaultFilter joins the patterns of the switched-on types, and filterForEntry picks the
 * filter of a filter box index. filterPatterns splits a filter into usable patterns, and
 * NameFilter compiles them into one case-insensitive expression that is tested against each file
 * name.
 */
#include "files/file_filters.h"

#include <QRegularExpression>
#include <array>

namespace ovfiles {
namespace {

struct FileType {
  const char* caption;     // the filter box's entry, without its leading blank
  // Each ends in ";", so concatenating them needs no separator.
  const char* patterns;    // what the type adds to the default filter
  const char* oneType;     // the filter of its own entry
};

// Position i is bit i of the switches and filter box entry i + 1.
constexpr std::array<FileType, kFileTypes> kTypes{{
    {"Windows Bitmap file (*.BMP)", "*.bmp;*.rle;*.dib;", "*.BMP;*.DIB;*.RLE"},
    {"Windows Clipboard (*.CLP)", "*.clp;", "*.CLP"},
    {"DCX (Multi Page PCX) (*.DCX)", "*.dcx;", "*.DCX"},
    {"Encapsulated Postscript (*.EPS)", "*.eps;", "*.EPS"},
    {"GEM Raster (*.IMG)", "*.img;", "*.IMG"},
    {"GIF (*.GIF)", "*.gif;", "*.GIF"},
    {"Windows icons(*.IC0)", "*.ico;", "*.ICO"},
    {"JPEG (*.JPG)", "*.jpg;*.jpeg;*.jif;*.jiff;", "*.JPG;*.JPEG;*.JIF;*.JIFF"},
    {"Photo CD (*.PCD)", "*.pcd;", "*.PCD"},
    {"PICT (*.PCT)", "*.pct;", "*.PCT"},
    {"PCX (*.PCX)", "*.pcx;", "*.PCX"},
    {"PNG (*.PNG)", "*.png;", "*.PNG"},
    {"Photo Shop (*.PSD)", "*.psd;", "*.PSD"},
    {"Sun Raster (*.RAS)", "*.ras;", "*.RAS"},
    {"Silicon Graphics (*.SGI)", "*.sgi;", "*.SGI"},
    {"Text Files (*.TXT)", "*.txt;", "*.TXT"},
    {"Targa (*.TGA)", "*.tga;", "*.TGA"},
    {"Tagged Image Format (*.TIF)", "*.tif;*.tiff;", "*.TIF;*.TIFF"},
    {"Windows metafile (*.WMF)", "*.wmf;", "*.WMF"},
    {"WPG (*.WPG)", "*.wpg;", "*.WPG"},
    {"XBM (*.XBM)", "*.xbm;", "*.XBM"},
    {"XPM (*.XPM)", "*.xpm;", "*.XPM"},
    {"X Windows Dump (*.XWD)", "*.xwd;", "*.XWD"},
}};

// A pattern no file name can match or that would not mean what it says.
bool malformed(const QString& pattern) {
  if (pattern.contains(QLatin1Char('/'))) return true;
  int open = 0;
  for (QChar c : pattern) {
    // A "]" with no "[" before it is ignored: "*.[jp" stays open and is left out, while "*.[jp]g"
    // is kept.
    if (c == QLatin1Char('[')) ++open;
    if (c == QLatin1Char(']') && open > 0) --open;
  }
  return open != 0;
}

}  // namespace

QStringList filterBoxEntries() {
  // Index 0 is the default filter, 1 to 23 the types and 24 all files, matching filterForEntry.
  QStringList entries{QStringLiteral(" Default File Types")};
  for (const FileType& t : kTypes) entries << QLatin1Char(' ') + QString::fromLatin1(t.caption);
  entries << QStringLiteral(" All Files (*.*)");
  return entries;
}

QString BuildDefaultFilter(std::bitset<kFileTypes> switches, bool useCustom,
                           const QString& customFilters) {
  QString filter;
  for (size_t i = 0; i < kTypes.size(); ++i)
    if (switches.test(i)) filter += QString::fromLatin1(kTypes[i].patterns);
  // Appended as given: "*.gif;" followed by "*.foo" gives "*.gif;*.foo".
  if (useCustom) filter += customFilters;
  return filter;
}

QString filterForEntry(int entry, const QString& defaultFilter) {
  if (entry == 0) return defaultFilter;
  if (entry >= 1 && entry <= kFileTypes)
    return QString::fromLatin1(kTypes[static_cast<size_t>(entry - 1)].oneType);
  // Negative and too-large entries alike show every file.
  return QStringLiteral("*.*");
}

QStringList filterPatterns(const QString& filter) {
  QStringList patterns;
  for (const QString& part : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString pattern = part.trimmed();
    if (pattern.isEmpty() || malformed(pattern)) continue;
    // "*.*" is the old way of saying every file, and a dotless name is one too.
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
      return {QStringLiteral("*")};
    patterns << pattern;
  }
  // A filter made only of left-out patterns, such as "a/b", shows every file.
  if (patterns.isEmpty()) return {QStringLiteral("*")};
  return patterns;
}

namespace {

QRegularExpression patternsExpression(const QStringList& patterns) {
  QStringList alternatives;
  for (const QString& pattern : patterns)
    alternatives << QRegularExpression::wildcardToRegularExpression(pattern);
  QRegularExpression expression(alternatives.join(QLatin1Char('|')),
                                QRegularExpression::CaseInsensitiveOption);
  expression.optimize();
  return expression;
}

}  // namespace

NameFilter::NameFilter(const QString& filter) {
  const QStringList patterns = filterPatterns(filter);
  // The expression is built only when the filter is not every file; otherwise matches answers true
  // without it.
  everyFile_ = patterns == QStringList{QStringLiteral("*")};
  if (!everyFile_) expression_ = patternsExpression(patterns);
}

bool NameFilter::matches(const QString& fileName) const {
  return everyFile_ || expression_.match(fileName).hasMatch();
}

bool hiddenByDefault(const QString& fileName) {
  // Exact, case-sensitive comparisons besides the leading dot.
  return fileName.startsWith(QLatin1Char('.')) || fileName == QLatin1String("descript.ion") ||
         fileName == QLatin1String("Orvix2_Thumbs");
}

}  // namespace ovfiles
