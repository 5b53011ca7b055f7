/*
 * Tests StartupSettings::load from a RegStore through a table. The table pairs each stored value's
 * section and name with its default, a non-default value of the same type, and an accessor for the
 * field it fills. The same table drives three checks: an empty store gives every default, storing
 * each value gives it back, and a value of the other type gives the default. Further tests cover
 * the three display numbers, the sound flag's dependence on a sound file, and what loading writes
 * back and derives.
 */
#include "settings/startup_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using ovsettings::RegSection;
using ovsettings::RegStore;
using ovsettings::StartupSettings;

namespace {

const QSize kScreen(1920, 1080);
const QString kProgramFolder = "/usr/share/orvixview";

// One value of the start table: where it lives, its default, a stored value of its type and
// the field that receives it.
struct Entry {
  const char* section;
  const char* name;
  // defaultValue and stored keep their QVariant type, which store() uses to pick how the value is
  // written.
  QVariant defaultValue;
  QVariant stored;
  // field turns the loaded member back into a QVariant with dword, integer or a string, so it
  // compares with defaultValue and stored.
  std::function<QVariant(const StartupSettings&)> field;
};

// Booleans and unsigned values are wrapped as quint32, the type store() writes as a DWORD.
QVariant dword(quint32 value) {
  return QVariant::fromValue(value);
}
// Signed fields are reinterpreted as quint32, so a signed field and its stored DWORD compare as
// the same bits; -8 becomes 4294967288.
QVariant integer(qint32 value) {
  return dword(static_cast<quint32>(value));
}

// Built once on first call and shared by the three table-driven tests. The Display numbers are
// compared as the text QString::number gives, so "0.25", "1.5" and "2.2" must round-trip exactly.
const std::vector<Entry>& entries() {
  static const std::vector<Entry> table = {
      {"Default", "ReportErrors", dword(0), dword(1),
       [](auto& s) { return dword(s.reportErrors); }},
      {"File Types", "ProgressKbValue", dword(5000), dword(12),
       [](auto& s) { return integer(s.progressKbValue); }},
      {"Default", "Fit1", dword(1), dword(0), [](auto& s) { return dword(s.fit1); }},
      {"Default", "FitAllImages", dword(0), dword(1),
       [](auto& s) { return dword(s.fitAllImages); }},
      {"Default", "FS_Fit1", dword(1), dword(0), [](auto& s) { return dword(s.fsFit1); }},
      {"Default", "FS_FitAllImages", dword(0), dword(1),
       [](auto& s) { return dword(s.fsFitAllImages); }},
      {"SlideShow", "ss_ShrinkLarge", dword(1), dword(0),
       [](auto& s) { return dword(s.ssShrinkLarge); }},
      {"SlideShow", "ss_FitAllImages", dword(0), dword(1),
       [](auto& s) { return dword(s.ssFitAllImages); }},
      {"Full Screen", "Top", dword(0), integer(-8),
       [](auto& s) { return integer(s.fullScreen.top); }},
      {"Full Screen", "Left", dword(0), dword(30),
       [](auto& s) { return integer(s.fullScreen.left); }},
      {"Full Screen", "Width", dword(960), dword(800),
       [](auto& s) { return integer(s.fullScreen.width); }},
      {"Full Screen", "Height", dword(540), dword(600),
       [](auto& s) { return integer(s.fullScreen.height); }},
      {"Full Screen", "State", dword(1), dword(0),
       [](auto& s) { return dword(s.fullScreen.state); }},
      {"Main Form", "Top", dword(0), dword(10), [](auto& s) { return integer(s.mainForm.top); }},
      {"Main Form", "Left", dword(0), dword(20), [](auto& s) { return integer(s.mainForm.left); }},
      {"Main Form", "Width", dword(630), dword(1024),
       [](auto& s) { return integer(s.mainForm.width); }},
      {"Main Form", "Height", dword(470), dword(768),
       [](auto& s) { return integer(s.mainForm.height); }},
      {"Main Form", "State", dword(1), dword(0), [](auto& s) { return dword(s.mainForm.state); }},
      {"Conversions", "ConvertTo", dword(1), dword(7),
       [](auto& s) { return integer(s.convertTo); }},
      {"Conversions", "Use Save Folder", dword(0), dword(1),
       [](auto& s) { return dword(s.useSaveFolder); }},
      {"Default\\Folders", "Save All Files To ", QString("C:\\"), QString("D:\\Pictures\\"),
       [](auto& s) { return QVariant(s.saveAllFilesTo); }},
      {"Sound", "AudioMode", dword(4), dword(2), [](auto& s) { return integer(s.audioMode); }},
      {"Sound", "ShowSound", dword(0), dword(1), [](auto& s) { return dword(s.showSound); }},
      {"Sound", "SoundFile", QString("/usr/share/orvixview/Sample.mid"), QString("/m/show.mid"),
       [](auto& s) { return QVariant(s.soundFile); }},
      {"FileList", "Width", dword(250), dword(300),
       [](auto& s) { return integer(s.fileListWidth); }},
      {"ScreenSetUp", "Bar1", dword(1), dword(0), [](auto& s) { return dword(s.statusBar); }},
      {"Display", "UDS", dword(0), dword(1), [](auto& s) { return dword(s.useDisplaySettings); }},
      {"Display", "Bright", QString("0"), QString("0.25"),
       [](auto& s) { return QVariant(QString::number(s.brightness)); }},
      {"Display", "Contrast", QString("1"), QString("1.5"),
       [](auto& s) { return QVariant(QString::number(s.contrast)); }},
      {"Display", "Gamma", QString("1"), QString("2.2"),
       [](auto& s) { return QVariant(QString::number(s.gamma)); }},
      {"Display", "CDP", dword(0), dword(3), [](auto& s) { return integer(s.cdp); }},
  };
  return table;
}

// Picks the write call from the QVariant type: UInt as a DWORD, QString as a string, anything else
// as binary bytes. A failed write returns only from this helper, but gtest still marks the test
// failed.
void store(RegStore& registry, const QString& section, const QString& name, const QVariant& value) {
  const QString path = RegStore::sectionPath(section);
  switch (value.typeId()) {
    case QMetaType::UInt:
      ASSERT_TRUE(registry.writeDword(path, name, value.toUInt()));
      break;
    case QMetaType::QString:
      ASSERT_TRUE(registry.writeString(path, name, value.toString()));
      break;
    default:
      ASSERT_TRUE(registry.writeBinary(path, name, value.toByteArray()));
  }
}

}  // namespace

using StartupSettingsTest = SettingsTest;

TEST_F(StartupSettingsTest, NothingStoredGivesTheDefaults) {
  RegStore registry;
  const StartupSettings s = StartupSettings::load(registry, kScreen, kProgramFolder);
  for (const Entry& e : entries()) {
    SCOPED_TRACE(std::string(e.section) + "/" + e.name);
    EXPECT_EQ(e.field(s), e.defaultValue);
  }
  // With nothing stored, the file information mask starts at 4089.
  EXPECT_EQ(s.fileInfoMask.bits, 4089u);
  // The threshold is ProgressKbValue times 1000, so the default 5000 gives 5000000.
  EXPECT_EQ(s.progressThresholdBytes(), 5000000);
}

TEST_F(StartupSettingsTest, EveryValueIsReadFromItsSectionAndName) {
  RegStore registry;
  for (const Entry& e : entries()) store(registry, e.section, e.name, e.stored);
  const StartupSettings s = StartupSettings::load(registry, kScreen, kProgramFolder);
  for (const Entry& e : entries()) {
    SCOPED_TRACE(std::string(e.section) + "/" + e.name);
    EXPECT_EQ(e.field(s), e.stored);
  }
}

// Each DWORD entry is given the string "1" and each string entry the DWORD 1. Every read therefore
// meets a value of the wrong type and must ignore it.
TEST_F(StartupSettingsTest, ValuesOfAnotherTypeGiveTheDefaults) {
  RegStore registry;
  for (const Entry& e : entries()) {
    store(registry, e.section, e.name,
          e.stored.typeId() == QMetaType::UInt ? QVariant(QString("1")) : QVariant(dword(1)));
  }
  const StartupSettings s = StartupSettings::load(registry, kScreen, kProgramFolder);
  for (const Entry& e : entries()) {
    SCOPED_TRACE(std::string(e.section) + "/" + e.name);
    EXPECT_EQ(e.field(s), e.defaultValue);
  }
}

// If any of the three texts fails to parse, all three take their defaults 0, 1 and 1, not just the
// bad one. Surrounding spaces and exponents are accepted; a decimal comma, an empty text, nan and
// inf are not.
TEST_F(StartupSettingsTest, DisplayNumbersFallBackTogether) {
  const struct {
    const char* bright;
    const char* contrast;
    const char* gamma;
    double expected[3];
  } cases[] = {
      {"0.5", "1.25", "0.75", {0.5, 1.25, 0.75}}, {" -0.5 ", "1e1", "2", {-0.5, 10.0, 2.0}},
      {"0.5", "1,25", "0.75", {0.0, 1.0, 1.0}},   {"0.5", "1.25", "", {0.0, 1.0, 1.0}},
      {"nan", "1.25", "0.75", {0.0, 1.0, 1.0}},   {"0.5", "inf", "0.75", {0.0, 1.0, 1.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bright) + " " + c.contrast + " " + c.gamma);
    RegStore registry;
    RegSection display(registry, "Display");
    ASSERT_TRUE(display.writeString("Bright", c.bright));
    ASSERT_TRUE(display.writeString("Contrast", c.contrast));
    ASSERT_TRUE(display.writeString("Gamma", c.gamma));
    const StartupSettings s = StartupSettings::load(registry, kScreen, kProgramFolder);
    EXPECT_EQ(s.brightness, c.expected[0]);
    EXPECT_EQ(s.contrast, c.expected[1]);
    EXPECT_EQ(s.gamma, c.expected[2]);
  }
}

TEST_F(StartupSettingsTest, TheSoundShowsOnlyWithASoundFile) {
  RegStore registry;
  RegSection sound(registry, "Sound");
  ASSERT_TRUE(sound.writeBoolean("ShowSound", true));
  // ShowSound is stored true for both loads. Only SoundFile changes, and an empty one turns the
  // flag off.
  ASSERT_TRUE(sound.writeString("SoundFile", ""));
  EXPECT_FALSE(StartupSettings::load(registry, kScreen, kProgramFolder).showSound);
  ASSERT_TRUE(sound.writeString("SoundFile", "/music/a.mid"));
  EXPECT_TRUE(StartupSettings::load(registry, kScreen, kProgramFolder).showSound);
}

TEST_F(StartupSettingsTest, LoadingMarksTheSessionAndReadsTheFileInfoMask) {
  RegStore registry;
  RegSection session(registry, "Session");
  ASSERT_TRUE(session.writeInteger("New File", 5));
  // The four bytes are read with the low byte first, giving a mask of 7.
  ASSERT_TRUE(
      RegSection(registry, "Default").writeBinary("File_Info_Ex", QByteArray("\x07\0\0\0", 4)));
  ASSERT_TRUE(RegSection(registry, "File Types").writeInteger("ProgressKbValue", 3000000));
  const StartupSettings s = StartupSettings::load(registry, kScreen, kProgramFolder);
  // Loading writes 0 over the 5 stored in Session/New File.
  EXPECT_EQ(session.readInteger("New File", -1), 0);
  EXPECT_EQ(s.fileInfoMask.bits, 7u);
  // 3000000 kilobytes give 3,000,000,000 bytes, more than a signed 32-bit int can hold.
  EXPECT_EQ(s.progressThresholdBytes(), 3000000000);
}
