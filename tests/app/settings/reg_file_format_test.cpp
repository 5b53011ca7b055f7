/*
 * Checks the text format of the settings files, a REGEDIT4 header followed by bracketed sections
 * of string, dword and hex values. Serialize turns a QSettings map keyed by slash-separated key
 * path and value name into that text, or gives no result for a value it cannot hold; parse reads
 * text back into such a map, skipping lines it cannot read; isHive and read decide whether text
 * counts as such a file at all.
 */
#include "settings/reg_file_format.h"

#include <gtest/gtest.h>

#include <QBuffer>

using ovsettings::RegFileFormat;
using Map = QSettings::SettingsMap;

namespace {

// A quint32 variant is what serialize writes as a dword; a plain int is refused.
QVariant dword(quint32 value) {
  return QVariant::fromValue(value);
}

// Same keys, same types, same values: QVariant's == alone would take 1u for 1.
void expectSameMap(const Map& actual, const Map& expected) {
  // Comparing the key lists also catches keys that are present but not expected.
  EXPECT_EQ(actual.keys(), expected.keys());
  for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    ASSERT_TRUE(actual.contains(it.key()));
    EXPECT_EQ(actual.value(it.key()).typeId(), it.value().typeId());
    EXPECT_EQ(actual.value(it.key()), it.value());
  }
}

}  // namespace

TEST(RegFileFormat, WritesSortedSectionsOfTypedValues) {
  Map map;
  // The name @ is the key's default value and is written as a bare @, without quotes.
  map["Software/B/Name"] = QString("say \"hi\" C:\\dir");
  map["Software/B/@"] = QString("default");
  map["Software/A/Mode"] = dword(0x126D4FC3);
  map["Software/A/blob"] = QByteArray("\x20\x00", 2);
  map["Software/A/Empty"] = QByteArray();
  const auto text = RegFileFormat::serialize(map);
  ASSERT_TRUE(text);
  // Sections and names come out sorted without regard to case, so blob precedes Empty; strings
  // escape quote and backslash, dwords use eight lower-case hex digits and an empty binary is a
  // bare hex:.
  EXPECT_EQ(*text, QByteArray("REGEDIT4\n\n"
                              "[Software\\A]\n"
                              "\"blob\"=hex:20,00\n"
                              "\"Empty\"=hex:\n"
                              "\"Mode\"=dword:126d4fc3\n"
                              "\n"
                              "[Software\\B]\n"
                              "@=\"default\"\n"
                              "\"Name\"=\"say \\\"hi\\\" C:\\\\dir\"\n"
                              "\n"));
}

TEST(RegFileFormat, WrapsLongBinaryValues) {
  QByteArray bytes;
  // 27 bytes: the first line ends after the 25th byte with a backslash, and the last two bytes
  // follow on a line indented by two spaces.
  for (int i = 0; i < 27; ++i) bytes.append(static_cast<char>(i));
  const Map map{{"K/Layout", bytes}};
  const auto text = RegFileFormat::serialize(map);
  ASSERT_TRUE(text);
  EXPECT_TRUE(
      text->contains("\"Layout\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,"
                     "11,12,13,14,15,16,17,18,\\\n  19,1a\n"));
  expectSameMap(RegFileFormat::parse(*text), map);
}

TEST(RegFileFormat, KeepsOneSectionForPathsDifferingInCase) {
  // The two paths differ only in case and share one section, named with the spelling that comes
  // first in the map's order.
  const Map map{{"Software/Default/A", dword(1)}, {"software/DEFAULT/B", dword(2)}};
  const auto text = RegFileFormat::serialize(map);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->count('['), 1);
  EXPECT_TRUE(text->contains("[Software\\Default]\n\"A\"=dword:00000001\n\"B\"=dword:00000002\n"));
}

TEST(RegFileFormat, RefusesWhatTheFileCannotHold) {
  // A plain int, a double and a key without a slash, which leaves no section for the value, are
  // all refused.
  const Map cases[] = {
      {{"K/Int", QVariant(5)}},
      {{"K/Real", QVariant(2.5)}},
      {{"NoKey", dword(1)}},
  };
  for (const Map& map : cases) {
    SCOPED_TRACE(map.firstKey().toStdString());
    EXPECT_FALSE(RegFileFormat::serialize(map));
  }
}

TEST(RegFileFormat, RoundTripsOddNamesAndStrings) {
  const QString odd[] = {
      "",
      "\"",
      "\\",
      "\\\"",
      "C:\\",
      "\\x41 stays text",
      "two\nlines\r\n",
      "tab\tbell\x07"
      "del\x7f",
      QString(QChar(0)) + "after nul",
      QString::fromUtf8("ünïcödé ✓ 画像"),
      "  blanks at both ends  ",
      "=[Section]@;comment",
  };
  for (const QString& text : odd) {
    SCOPED_TRACE(text.toStdString());
    // Each text is used as both the value name and the value; the empty text stays the value but
    // gets a name of its own.
    const Map map{{"Key/" + (text.isEmpty() ? QString("empty") : text), text}};
    const auto serialized = RegFileFormat::serialize(map);
    ASSERT_TRUE(serialized);
    expectSameMap(RegFileFormat::parse(*serialized), map);
  }
}

TEST(RegFileFormat, ParsesWhatItCanAndSkipsTheRest) {
  struct Case {
    const char* what;
    QByteArray text;
    Map expected;
  };
  // Values before any section or under a deletion header [-A], an unclosed header or [] are
  // dropped; within a section each unreadable value is dropped alone, so Good is still read after
  // six bad ones.
  const Case cases[] = {
      {"byte order mark and CR LF",
       "\xEF\xBB\xBFREGEDIT4\r\n\r\n[A\\B]\r\n\"N\"=dword:1\r\n",
       {{"A/B/N", dword(1)}}},
      {"comments, indents and blanks around =",
       "; note\n  [A]  \n  \"N\" = \"x\"  \n",
       {{"A/N", QString("x")}}},
      {"continued binary with a trailing comma",
       "[A]\n\"N\"=HEX:01,02,\\\n  03,\n",
       {{"A/N", QByteArray("\x01\x02\x03")}}},
      {"empty binary and default value",
       "[A]\n@=\"d\"\n\"E\"=hex:\n",
       {{"A/@", QString("d")}, {"A/E", QByteArray()}}},
      {"bad values",
       "[A]\n\"Bad\"=dword:xyz\n\"Long\"=dword:123456789\n\"Open\"=\"no end\n"
       "\"Hex\"=hex:1,zz\n\"Typed\"=hex(2):41,00\n\"Tail\"=\"x\" y\n\"Good\"=dword:FF\n",
       {{"A/Good", dword(255)}}},
      {"values outside a section we understand",
       "\"N\"=dword:1\n[-A]\n\"M\"=dword:2\n[A\n\"K\"=dword:3\n[]\n\"L\"=dword:4\n",
       {}},
      {"a slash in a value name", "[A]\n\"x/y\"=dword:1\n", {}},
      {"names differing in case: first spelling, last value",
       "[Key]\n\"Name\"=dword:1\n[KEY]\n\"NAME\"=dword:2\n\"other\"=dword:3\n",
       {{"Key/Name", dword(2)}, {"Key/other", dword(3)}}},
      {"binary garbage", QByteArray("\x00\xff\xfe[[[\n\"\"\"=\n\x01\x02", 14), {}},
  };
  // Names that differ only in case merge, keeping the first spelling and the last value; a name
  // holding a slash is dropped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectSameMap(RegFileFormat::parse(c.text), c.expected);
  }
}

// isHive accepts empty or blank text and text whose first line that is neither blank nor a comment
// is REGEDIT4, after an optional byte order mark and with blanks around it; REGEDIT4 appearing
// later does not count.
TEST(RegFileFormat, TextWithoutTheHeaderIsNoHiveAndReadsAsEmpty) {
  struct Case {
    const char* what;
    QByteArray text;
    bool hive;
  };
  const Case cases[] = {
      {"an empty file", "", true},
      {"blank lines", "\n  \r\n", true},
      {"the header", "REGEDIT4\n[A]\n\"N\"=dword:1\n", true},
      {"byte order mark, comment and CR LF before the header",
       "\xEF\xBB\xBF; note\r\n\r\n  REGEDIT4  \r\n[A]\r\n\"N\"=dword:1\r\n", true},
      {"values without the header", "[A]\n\"N\"=dword:1\n", false},
      {"another program's header", "Windows Registry Editor Version 5.00\n[A]\n", false},
      {"binary garbage",
       QByteArray("\x7f"
                  "ELF\x02\x01\0\0\xff\xfe\nREGEDIT4\n",
                  19),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RegFileFormat::isHive(c.text), c.hive);
    QByteArray text = c.text;
    QBuffer device(&text);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    Map map;
    EXPECT_TRUE(RegFileFormat::read(device, map));
    // read succeeds on every input but keeps values only from hive text.
    EXPECT_EQ(map.size(), c.text.contains("\"N\"") && c.hive ? 1 : 0);
  }
}
