/*
 * Converts between QSettings maps and REGEDIT4-style hive text, and registers that conversion as a
 * QSettings format. Reading passes through isHive as a gate and then parse. parse splits the text
 * into lines, tracks the current section, reads each value name with readQuoted and hands the data
 * to parseData, which picks the type by prefix. During a parse, one SpellingTable keeps a single
 * spelling per case-folded section path and value key. Writing goes through serialize, which
 * groups keys by folded section, sorts them, and writes each value quoted through escaped, as a
 * dword or as wrapped hex.
 */
#include "settings/reg_file_format.h"

#include <QHash>
#include <QIODevice>
#include <QMap>
#include <QStringList>
#include <algorithm>

namespace ovsettings {

namespace {

constexpr QStringView kHeader = u"REGEDIT4";
constexpr QStringView kDwordPrefix = u"dword:";
constexpr QStringView kHexPrefix = u"hex:";
// Binary values wrap like regedit's, so a toolbar layout does not become one huge line.
constexpr qsizetype kBytesPerLine = 25;

// The escapes are the ones readQuoted undoes, so a value reads back unchanged: a tab becomes \x09
// and a quote becomes \".
QString escaped(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'\\':
        out += u"\\\\";
        break;
      case u'"':
        out += u"\\\"";
        break;
      case u'\n':
        out += u"\\n";
        break;
      case u'\r':
        out += u"\\r";
        break;
      default:
        // Other control characters would break the one-line-per-value layout.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
          // Two lowercase hex digits, zero padded, so 0x7f becomes \x7f.
          out += QStringLiteral("\\x%1").arg(uint(c.unicode()), 2, 16, QLatin1Char('0'));
        } else {
          out += c;
        }
    }
  }
  return out;
}

// A quoted string starting at line[pos]; pos ends after the closing quote. Escapes other than
// ours keep their backslash, so a hand-written "C:\dir" survives.
std::optional<QString> readQuoted(QStringView line, qsizetype& pos) {
  // Gives nullopt when pos is not on a quote, or when the line ends before the closing quote, as
  // with an unterminated name.
  if (pos >= line.size() || line[pos] != u'"') return std::nullopt;
  QString out;
  for (++pos; pos < line.size(); ++pos) {
    const QChar c = line[pos];
    if (c == u'"') {
      ++pos;
      return out;
    }
    // A plain character, or a backslash that ends the line, is copied as it is.
    if (c != u'\\' || pos + 1 >= line.size()) {
      out += c;
      continue;
    }
    const QChar e = line[pos + 1];
    if (e == u'\\' || e == u'"') {
      out += e;
      ++pos;
    } else if (e == u'n') {
      out += u'\n';
      ++pos;
    } else if (e == u'r') {
      out += u'\r';
      ++pos;
    } else if (e == u'x' && pos + 3 < line.size()) {
      bool ok = false;
      const int code = line.mid(pos + 2, 2).toInt(&ok, 16);
      if (ok) {
        out += QChar(code);
        pos += 3;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return std::nullopt;
}

// Splits on commas and takes each token as one byte; blank data gives an empty array. For example,
// " 20, 0a," gives the two bytes 0x20 and 0x0a.
std::optional<QByteArray> parseHex(QStringView data) {
  QByteArray bytes;
  const QStringView trimmed = data.trimmed();
  if (trimmed.isEmpty()) return bytes;
  const auto tokens = trimmed.split(u',');
  bytes.reserve(tokens.size());
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    const QStringView token = tokens[i].trimmed();
    // Only the last token may be empty. An empty token anywhere else fails toUInt and rejects the
    // whole value, as does a lone ",".
    if (token.isEmpty() && i == tokens.size() - 1 && i > 0) break;  // a trailing comma
    bool ok = false;
    const uint byte = token.toUInt(&ok, 16);
    // The size check is on the token, not the value, so both "100" and "0020" are refused.
    if (!ok || token.size() > 2) return std::nullopt;
    bytes.append(static_cast<char>(byte));
  }
  return bytes;
}

// The prefix picks the type: a quote gives a QString, "dword:" a quint32 and "hex:" a QByteArray.
// Anything else is rejected.
std::optional<QVariant> parseData(QStringView data) {
  if (data.startsWith(u'"')) {
    qsizetype pos = 0;
    auto text = readQuoted(data, pos);
    // Anything but blanks after the closing quote rejects the value.
    if (!text || !data.mid(pos).trimmed().isEmpty()) return std::nullopt;
    return QVariant(*text);
  }
  if (data.startsWith(kDwordPrefix, Qt::CaseInsensitive)) {
    const QStringView digits = data.mid(kDwordPrefix.size()).trimmed();
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // At most eight hex digits, so the value fits in 32 bits; "dword:" with no digits is refused.
    if (!ok || digits.isEmpty() || digits.size() > 8) return std::nullopt;
    return QVariant::fromValue<quint32>(value);
  }
  if (data.startsWith(kHexPrefix, Qt::CaseInsensitive)) {
    auto bytes = parseHex(data.mid(kHexPrefix.size()));
    if (!bytes) return std::nullopt;
    return QVariant(*bytes);
  }
  return std::nullopt;
}

// Keeps one spelling per section and per value, so that names differing in case meet.
class SpellingTable {
 public:
  // Builds the path one part at a time, so every prefix gets its own entry. Once "Software/Vorn"
  // has been seen, a later "SOFTWARE/vorn/X" becomes "Software/Vorn/X".
  QString section(const QStringList& parts) {
    QString spelled;
    for (const QString& part : parts) {
      const QString candidate = spelled.isEmpty() ? part : spelled + u'/' + part;
      const QString folded = candidate.toCaseFolded();
      auto it = sections_.constFind(folded);
      spelled = it != sections_.constEnd() ? *it : *sections_.insert(folded, candidate);
    }
    return spelled;
  }
  // The key is the whole section-and-name string, so it only meets a name under the same stored
  // section spelling.
  QString value(const QString& key) {
    const QString folded = key.toCaseFolded();
    auto it = values_.constFind(folded);
    return it != values_.constEnd() ? *it : *values_.insert(folded, key);
  }

 private:
  // Maps a case-folded path to the first spelling seen for it.
  QHash<QString, QString> sections_;
  QHash<QString, QString> values_;
};

}  // namespace

// The function-local static registers the format once, on the first call; every later call returns
// the same handle.
QSettings::Format RegFileFormat::format() {
  // Outside Windows QSettings compares keys case-sensitively whatever the flag says, so
  // RegStore folds case itself and the flag states what QSettings really does.
  static const QSettings::Format registered =
      QSettings::registerFormat(QStringLiteral("reg"), read, write, Qt::CaseSensitive);
  return registered;
}

// Lines are split on \n only, and trimmed() drops the \r of CRLF endings. The BOM is removed first
// so that it does not hide the header.
bool RegFileFormat::isHive(const QByteArray& text) {
  QString content = QString::fromUtf8(text);
  if (content.startsWith(QChar(0xfeff))) content.remove(0, 1);
  for (const QStringView line : QStringView(content).split(u'\n')) {
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';')) continue;
    return trimmed == kHeader;
  }
  return true;
}

// Every line is trimmed, so indented continuation lines and CRLF endings read alike.
QSettings::SettingsMap RegFileFormat::parse(const QByteArray& text) {
  QSettings::SettingsMap map;
  SpellingTable spelling;
  QString content = QString::fromUtf8(text);
  if (content.startsWith(QChar(0xfeff))) content.remove(0, 1);
  const QStringList lines = content.split(u'\n');

  QString section;  // empty while outside a section we understand
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines[i].trimmed();
    // The header line is skipped wherever it appears, not only at the top.
    if (line.isEmpty() || line.startsWith(u';') || line == kHeader) continue;

    if (line.startsWith(u'[')) {
      section.clear();
      // "[-Key]" is regedit's deletion; a hive file holds no such thing.
      if (!line.endsWith(u']') || line.startsWith(u"[-")) continue;
      // Slashes and backslashes both split the path, and empty parts are dropped, so
      // "[\Software\\Vorn]" is the section "Software/Vorn". "[]" leaves no section, and the values
      // under it are skipped.
      const QStringList parts =
          line.mid(1, line.size() - 2).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
      if (!parts.isEmpty()) section = spelling.section(parts);
      continue;
    }
    if (section.isEmpty()) continue;

    QString name;
    qsizetype pos = 0;
    // A quoted "@" name lands on the same key as the default value.
    if (line.startsWith(u'@')) {
      name = QLatin1StringView(kDefaultValueName);
      pos = 1;
    } else if (auto quoted = readQuoted(line, pos)) {
      name = *quoted;
    } else {
      continue;
    }
    while (pos < line.size() && line[pos].isSpace()) ++pos;
    // A '/' in the name would add a section level to the QSettings key, so such lines are skipped.
    // Empty names and lines without '=' are skipped too.
    if (pos >= line.size() || line[pos] != u'=' || name.isEmpty() || name.contains(u'/')) {
      continue;
    }
    QString data = line.mid(pos + 1).trimmed();
    // A binary value goes on over the next lines while a line ends in a backslash.
    if (data.startsWith(kHexPrefix, Qt::CaseInsensitive)) {
      // Each trailing backslash is chopped and the next trimmed line is appended, so "hex:20,\"
      // followed by "  00" gives "hex:20,00". A backslash on the last line stays and makes
      // parseHex fail.
      while (data.endsWith(u'\\') && i + 1 < lines.size()) {
        data.chop(1);
        data += lines[++i].trimmed();
      }
    }
    // Bad data drops only this value. A repeated name replaces the earlier value under the first
    // spelling.
    if (auto value = parseData(data)) map.insert(spelling.value(section + u'/' + name), *value);
  }
  return map;
}

// A QMap keyed by folded path sorts the sections and merges two spellings of one path under the
// first spelling met.
std::optional<QByteArray> RegFileFormat::serialize(const QSettings::SettingsMap& map) {
  struct Section {
    QString path;
    QList<std::pair<QString, QVariant>> values;
  };
  QMap<QString, Section> sections;  // by folded path
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    const qsizetype slash = it.key().lastIndexOf(u'/');
    // Every key needs a section before its last '/' and a name after it. "Name", "/Name" or "Sec/"
    // rejects the whole map.
    if (slash <= 0 || slash == it.key().size() - 1) return std::nullopt;
    const QString path = it.key().left(slash);
    Section& section = sections[path.toCaseFolded()];
    if (section.path.isEmpty()) section.path = path;
    section.values.append({it.key().mid(slash + 1), it.value()});
  }

  QString out = kHeader.toString() + QStringLiteral("\n\n");
  for (Section& section : sections) {
    std::sort(section.values.begin(), section.values.end(), [](const auto& a, const auto& b) {
      const bool aDefault = a.first == QLatin1StringView(kDefaultValueName);
      const bool bDefault = b.first == QLatin1StringView(kDefaultValueName);
      if (aDefault != bDefault) return aDefault;
      return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    // Slashes turn back into backslashes, so "Software/Vorn" is written as [Software\Vorn].
    out += u'[' + QString(section.path).replace(u'/', u'\\') + QStringLiteral("]\n");
    for (const auto& [name, value] : section.values) {
      out += name == QLatin1StringView(kDefaultValueName) ? QStringLiteral("@")
                                                          : u'"' + escaped(name) + u'"';
      out += u'=';
      switch (value.typeId()) {
        case QMetaType::UInt:
          out += kDwordPrefix;
          // Padded to eight hex digits: 1 is written as dword:00000001.
          out += QStringLiteral("%1").arg(value.toUInt(), 8, 16, QLatin1Char('0'));
          break;
        case QMetaType::QString:
          out += u'"' + escaped(value.toString()) + u'"';
          break;
        case QMetaType::QByteArray: {
          out += kHexPrefix;
          const QByteArray bytes = value.toByteArray();
          for (qsizetype i = 0; i < bytes.size(); ++i) {
            // Every 25th byte starts an indented line after a trailing backslash, which parse
            // joins back. 30 bytes give 25 on the first line and 5 on the next.
            if (i > 0)
              out += i % kBytesPerLine == 0 ? QStringLiteral(",\\\n  ") : QStringLiteral(",");
            out += QStringLiteral("%1").arg(uint(static_cast<uchar>(bytes[i])), 2, 16,
                                            QLatin1Char('0'));
          }
          break;
        }
        // Any other type, such as int, cannot be kept, so nothing at all is written.
        default:
          return std::nullopt;
      }
      out += u'\n';
    }
    out += u'\n';
  }
  return out.toUtf8();
}

bool RegFileFormat::read(QIODevice& device, QSettings::SettingsMap& map) {
  const QByteArray text = device.readAll();
  // The map is replaced, never merged with what it held before.
  map = isHive(text) ? parse(text) : QSettings::SettingsMap();
  return true;
}

bool RegFileFormat::write(QIODevice& device, const QSettings::SettingsMap& map) {
  const auto text = serialize(map);
  // A short write counts as a failure, just like a map that serialize rejects.
  return text && device.write(*text) == text->size();
}

}  // namespace ovsettings
