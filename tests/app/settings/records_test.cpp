// The binary records kept in the settings: explorer layout, slide show, file information mask
// and custom fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "settings/custom_fonts.h"
#include "settings/explorer_layout_record.h"
#include "settings/file_info_mask.h"
#include "settings/reg_store.h"
#include "settings/slide_show_record.h"
#include "settings_test_env.h"

using namespace ovsettings;

namespace {

// Copies a record's raw bytes so records can be compared byte for byte, padding and reserved
// fields included.
template <class Record>
QByteArray bytesOf(const Record& record) {
  return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

// A stored value that is not a valid record of `Record`'s length and magic.
struct BadRecord {
  const char* what;
  QByteArray bytes;
};

// Five invalid forms of a valid record: one byte short, one byte long, a wrong length field, a
// wrong magic and an empty value; the 31 and 33 assume a 32-byte record, the size the slide-show
// record states in its length field.
template <class Record>
std::vector<BadRecord> badRecords(const Record& valid) {
  QByteArray otherLength = bytesOf(valid);
  // Byte 0 is the low byte of the little-endian length field, so writing 31 there keeps the real
  // size but makes the stated length disagree with it.
  otherLength[0] = 31;
  QByteArray otherMagic = bytesOf(valid);
  // Flips the lowest bit of the first magic byte, byte 4.
  otherMagic[4] = static_cast<char>(otherMagic[4] ^ 1);
  return {{"31 bytes", bytesOf(valid).left(31)},
          {"33 bytes", bytesOf(valid) + '\0'},
          {"another length field", otherLength},
          {"another magic", otherMagic},
          {"nothing", QByteArray()}};
}

const QString kExplorerKey = RegStore::sectionPath("Default\\Explorer");
const QString kFontsKey = RegStore::sectionPath("Custom_Fonts");

}  // namespace

using RecordsTest = SettingsTest;

TEST(RegLocation, ProductValuesLiveUnderTheProductKey) {
  EXPECT_EQ(kExplorerLayoutLocation.rootKey, 0x80000001u);
  EXPECT_EQ(kExplorerLayoutLocation.keyPathText(),
            "\\Software\\Vorn Software\\OrvixViewer_3.0\\Default\\Explorer");
  EXPECT_EQ(kExplorerLayoutLocation.valueNameText(), "MainWnd");
  EXPECT_EQ(kSlideShowLocation.keyPathText(),
            "\\Software\\Vorn Software\\OrvixViewer_3.0\\SlideShow");
  EXPECT_EQ(kSlideShowLocation.valueNameText(), "foldershow");
  EXPECT_EQ(kFileInfoMaskLocation.valueNameText(), "File_Info_Ex");
}

TEST_F(RecordsTest, ExplorerLayoutDefaultsFollowTheInformationPanel) {
  RegStore store;
  // The information splitter default depends on the number passed: 700 gives 500 and 150 gives 0;
  // the other fields do not change with it.
  const ExplorerLayoutRecord layout = loadExplorerLayout(store, 700);
  EXPECT_EQ(layout.infoSplitter, 500);
  EXPECT_EQ(layout.treeSplitter, 0);
  EXPECT_EQ(layout.explorerWidth, 261);
  EXPECT_EQ(layout.treeStyleTag, 0);
  EXPECT_EQ(layout.listViewStyle, 3);
  EXPECT_EQ(loadExplorerLayout(store, 150).infoSplitter, 0);
}

TEST_F(RecordsTest, AnInvalidExplorerLayoutGivesDefaultsAndIsDeleted) {
  RegStore store;
  ExplorerLayoutRecord valid;
  valid.explorerWidth = 400;
  for (const BadRecord& bad : badRecords(valid)) {
    SCOPED_TRACE(bad.what);
    // Each bad value is replaced by the defaults and deleted, while a sibling value in the same
    // key survives, so only MainWnd is removed.
    ASSERT_TRUE(store.writeBinary(kExplorerKey, "MainWnd", bad.bytes));
    ASSERT_TRUE(store.writeInteger(kExplorerKey, "Other", 1));
    EXPECT_EQ(bytesOf(loadExplorerLayout(store, 700)), bytesOf(defaultExplorerLayout(700)));
    EXPECT_FALSE(store.valueExists(kExplorerKey, "MainWnd"));
    EXPECT_TRUE(store.valueExists(kExplorerKey, "Other"));
  }
  // A value of the wrong type is handled like a bad record: defaults, and the value deleted.
  ASSERT_TRUE(store.writeString(kExplorerKey, "MainWnd", "not binary"));
  EXPECT_EQ(loadExplorerLayout(store, 700).explorerWidth, 261);
  EXPECT_FALSE(store.valueExists(kExplorerKey, "MainWnd"));
}

TEST_F(RecordsTest, ExplorerLayoutRoundTripsAndWidensANarrowExplorer) {
  RegStore store;
  ExplorerLayoutRecord layout;
  layout.infoSplitter = 300;
  layout.treeSplitter = 120;
  layout.explorerWidth = 20;
  // Even the reserved field comes back, since the comparison is byte for byte.
  layout.reserved = 99;
  layout.treeStyleTag = 2;
  layout.listViewStyle = 1;
  ASSERT_TRUE(saveExplorerLayout(store, layout));
  EXPECT_EQ(bytesOf(loadExplorerLayout(store, 700)), bytesOf(layout));

  // A width of 20 is kept and 19 is replaced by the default 261, so 20 is the narrowest explorer
  // that loads as stored.
  layout.explorerWidth = 19;
  ASSERT_TRUE(saveExplorerLayout(store, layout));
  EXPECT_EQ(loadExplorerLayout(store, 700).explorerWidth, 261);
}

TEST_F(RecordsTest, SlideShowDefaultRecord) {
  const SlideShowRecord record = loadSlideShow(RegStore());
  EXPECT_EQ(record.length, 32);
  EXPECT_EQ(record.magic, 0x1BC819DFu);
  EXPECT_EQ(record.flags, 0x3384u);
  EXPECT_EQ(record.transitions, 0x0FE7FFFFu);
  EXPECT_EQ(record.granularity, 6);
  EXPECT_EQ(record.transitionTime, 500);
  EXPECT_EQ(record.delay, 2.5);
  const quint32 fit =
      SlideShowRecord::kFitAll | SlideShowRecord::kActualSize | SlideShowRecord::kShrinkFit;
  const quint32 sound =
      SlideShowRecord::kNoSound | SlideShowRecord::kPlayMidi | SlideShowRecord::kPlayMp3;
  // Of the fit bits only kShrinkFit is on, and of the sound bits only kNoSound.
  EXPECT_EQ(record.flags & fit, SlideShowRecord::kShrinkFit);
  EXPECT_EQ(record.flags & sound, SlideShowRecord::kNoSound);
}

TEST_F(RecordsTest, SlideShowRecordIsStoredLittleEndian) {
  RegStore store;
  SlideShowRecord record;
  record.flags = SlideShowRecord::kFitAll | SlideShowRecord::kPlayMp3;
  record.delay = 4.0;
  ASSERT_TRUE(saveSlideShow(store, record));
  const auto bytes = store.readBytes(kSlideShowLocation.keyPathText(), "foldershow");
  ASSERT_TRUE(bytes);
  // Length 32 as 20 00 00 00, then the magic 0x1BC819DF low byte first, then flags 0x00000801, the
  // two bits set above.
  EXPECT_EQ(bytes->left(12), QByteArray("\x20\0\0\0\xdf\x19\xc8\x1b\x01\x08\0\0", 12));
  // The delay is the last eight bytes, a little-endian double.
  EXPECT_EQ(bytes->mid(24), QByteArray("\0\0\0\0\0\0\x10\x40", 8));  // 4.0
  EXPECT_EQ(bytesOf(loadSlideShow(store)), bytesOf(record));
}

TEST_F(RecordsTest, AnInvalidSlideShowRecordGivesTheDefault) {
  RegStore store;
  SlideShowRecord valid;
  valid.granularity = 12;
  for (const BadRecord& bad : badRecords(valid)) {
    SCOPED_TRACE(bad.what);
    // The raw bytes go through writeRecord, so the location's root and value name are used; every
    // variant must load as a default-constructed record.
    ASSERT_TRUE(store.writeRecord(kSlideShowLocation, bad.bytes.constData(), bad.bytes.size()));
    EXPECT_EQ(bytesOf(loadSlideShow(store)), bytesOf(SlideShowRecord{}));
  }
}

TEST_F(RecordsTest, ADelayNoTimerCanRunBecomesTheDefault) {
  RegStore store;
  // Delays from 0 up to kMaxDelay are kept; a negative, too large, infinite or NaN delay loads as
  // the default 2.5.
  const struct {
    double stored;
    double loaded;
  } cases[] = {
      {0.0, 0.0},
      {3.5, 3.5},
      {SlideShowRecord::kMaxDelay, SlideShowRecord::kMaxDelay},
      {-1.0, 2.5},
      {1e12, 2.5},
      {std::numeric_limits<double>::infinity(), 2.5},
      {std::numeric_limits<double>::quiet_NaN(), 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SlideShowRecord record;
    record.delay = c.stored;
    ASSERT_TRUE(saveSlideShow(store, record));
    EXPECT_EQ(loadSlideShow(store).delay, c.loaded);
  }
}

TEST_F(RecordsTest, FileInfoMaskNeedsFourBinaryBytes) {
  RegStore store;
  const QString key = kFileInfoMaskLocation.keyPathText();
  // With nothing stored the mask is 4089.
  EXPECT_EQ(loadFileInfoMask(store).bits, 4089u);
  // Only exactly four binary bytes are read, low byte first, so 04 03 02 01 gives 0x01020304;
  // three or five bytes, and below a DWORD, give the default.
  const struct {
    const char* what;
    QByteArray bytes;
    quint32 loaded;
  } cases[] = {
      {"four bytes", QByteArray("\x04\x03\x02\x01", 4), 0x01020304},
      {"three bytes", QByteArray("\x04\x03\x02", 3), 4089},
      {"five bytes", QByteArray("\x04\x03\x02\x01\x00", 5), 4089},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(store.writeBinary(key, "File_Info_Ex", c.bytes));
    EXPECT_EQ(loadFileInfoMask(store).bits, c.loaded);
  }
  ASSERT_TRUE(store.writeDword(key, "File_Info_Ex", 7));
  EXPECT_EQ(loadFileInfoMask(store).bits, 4089u);
  ASSERT_TRUE(saveFileInfoMask(store, FileInfoMask{0x1234}));
  EXPECT_EQ(loadFileInfoMask(store).bits, 0x1234u);
}

// The 64 bytes are 60 of font fields and 4 of colour: height -13 at 0, weight 700 at 16, the face
// name from 28 to 59 and the colour 0x00FF8000 at 60, each little-endian.
TEST_F(RecordsTest, CustomFontsRoundTripAsSixtyFourBytes) {
  RegStore store;
  LogFont font;
  font.height = -13;
  font.weight = LogFont::kWeightBold;
  font.italic = 1;
  font.charSet = 0;
  font.pitchAndFamily = 0x22;
  ASSERT_TRUE(font.setFaceName("DejaVu Sans"));
  ASSERT_TRUE(writeFont(store, kFontFileList, font, 0x00FF8000));

  const auto bytes = store.readBytes(kFontsKey, "FileList");
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 64);
  EXPECT_EQ(bytes->left(4), QByteArray("\xf3\xff\xff\xff", 4));
  EXPECT_EQ(bytes->mid(16, 4), QByteArray("\xbc\x02\0\0", 4));  // 700
  EXPECT_EQ(bytes->mid(28, 12), QByteArray("DejaVu Sans\0", 12));
  EXPECT_EQ(bytes->mid(60), QByteArray("\x00\x80\xff\x00", 4));

  // The font name is matched without case.
  const auto back = readFont(store, "filelist");
  ASSERT_TRUE(back);
  EXPECT_EQ(bytesOf(back->font), bytesOf(font));
  EXPECT_EQ(back->colour, 0x00FF8000u);
  EXPECT_EQ(back->font.faceNameText(), "DejaVu Sans");
}

TEST_F(RecordsTest, CustomFontsOfAnotherLengthAreMissing) {
  RegStore store;
  // Only a 64-byte value is a font; 0, 60, 63 and 65 bytes all read as missing.
  for (const int length : {0, 60, 63, 65}) {
    SCOPED_TRACE(length);
    ASSERT_TRUE(store.writeBinary(kFontsKey, "TN_Page", QByteArray(length, 'A')));
    EXPECT_FALSE(readFont(store, kFontThumbnailPage));
  }
}

TEST_F(RecordsTest, AFaceNameStoredWithoutItsNulIsCut) {
  RegStore store;
  QByteArray bytes(64, '\0');
  // The 32-byte face name field is filled with no terminating NUL; the read keeps the first 31
  // bytes and terminates them.
  bytes.replace(28, 32, QByteArray(32, 'A'));
  ASSERT_TRUE(store.writeBinary(kFontsKey, "ImageText", bytes));
  const auto font = readFont(store, kFontImageText);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->font.faceNameText(), QString(31, 'A'));
  EXPECT_EQ(std::strlen(font->font.faceName), 31u);
}

TEST_F(RecordsTest, FaceNamesHoldAtMost31Bytes) {
  LogFont font;
  EXPECT_TRUE(font.setFaceName(QString(31, 'x')));
  EXPECT_FALSE(font.setFaceName(QString(32, 'y')));
  EXPECT_EQ(font.faceNameText(), QString(31, 'x'));
  // Eleven U+753B characters take 3 UTF-8 bytes each, 33 in all, over the 31-byte limit; the two
  // characters below take 6.
  EXPECT_FALSE(font.setFaceName(QString(11, QChar(0x753b))));  // 33 bytes
  EXPECT_TRUE(font.setFaceName(QString::fromUtf8("画像")));
  EXPECT_EQ(font.faceNameText(), QString::fromUtf8("画像"));
}

TEST_F(RecordsTest, MissingFontsAreCreatedAndStoredOnesKept) {
  RegStore store;
  LogFont first;
  ASSERT_TRUE(first.setFaceName("First"));
  LogFont second;
  ASSERT_TRUE(second.setFaceName("Second"));

  // A valid stored font is kept: the second call still succeeds but leaves First in place.
  EXPECT_TRUE(createFontIfMissing(store, kFontMultiViewCaption, first, 1));
  EXPECT_TRUE(createFontIfMissing(store, kFontMultiViewCaption, second, 2));
  EXPECT_EQ(readFont(store, kFontMultiViewCaption)->font.faceNameText(), "First");

  // A 63-byte value is no font, so it counts as missing and is replaced.
  ASSERT_TRUE(store.writeBinary(kFontsKey, kFontThumbnailPage, QByteArray(63, '\0')));
  EXPECT_TRUE(createFontIfMissing(store, kFontThumbnailPage, second, 2));
  EXPECT_EQ(readFont(store, kFontThumbnailPage)->font.faceNameText(), "Second");
}
