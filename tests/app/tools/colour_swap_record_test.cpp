// The colour swap palette's 56-byte record "ColorSwap"/"Last": layout, memory buttons,
// defaults, invalid records and stored values outside the controls.
#include "tools/colour_swap_record.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <limits>
#include <utility>
#include <vector>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using ovsettings::RegStore;
using ovtools::ColourSwapRecord;
using ovtools::kColourSwapLocation;

namespace {

// Raw bytes of the record, padding included, so comparisons cover the full 56-byte layout.
QByteArray bytesOf(const ColourSwapRecord& record) {
  return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

// Reads back the value written at the record's key and value name; a missing value gives an empty
// array.
QByteArray storedBytes(const RegStore& store) {
  return store.readBytes(kColourSwapLocation.keyPathText(), kColourSwapLocation.valueNameText())
      .value_or(QByteArray());
}

// The default record as the palette writes it.
const QByteArray kDefaultBytes = QByteArray::fromHex(
    "380000004264010080800000ffffff000000000000001440080000001400000014000000140000001400000001"
    "000000000000001914231e");

class ColourSwapRecordTest : public SettingsTest {};

TEST(ColourSwapLocation, LivesInTheColorSwapKeyOfTheCurrentUser) {
  // 0x80000001 is the Windows registry root HKEY_CURRENT_USER.
  EXPECT_EQ(kColourSwapLocation.rootKey, 0x80000001u);
  EXPECT_EQ(kColourSwapLocation.keyPathText(),
            "\\Software\\Vorn Software\\OrvixViewer_3.0\\ColorSwap");
  EXPECT_EQ(kColourSwapLocation.valueNameText(), "Last");
}

TEST_F(ColourSwapRecordTest, NothingStoredGivesTheDefaultRecord) {
  const ColourSwapRecord r = ColourSwapRecord::load(RegStore());
  EXPECT_EQ(r.replaceColour, 0x008080u);
  EXPECT_EQ(r.targetColour, 0xFFFFFFu);
  EXPECT_EQ(r.threshold, 5.0);
  EXPECT_EQ(r.channels, ColourSwapRecord::kAllChannels);
  EXPECT_EQ(r.brushSize, 20);
  EXPECT_TRUE(r.ellipse());
  EXPECT_FALSE(r.inverted());
  for (int button = 1; button <= 4; ++button)
    EXPECT_EQ(r.memoryButton(button), 15 + 5 * button) << button;
  // The default record must match the palette's bytes exactly, so a changed default or field
  // offset fails here.
  EXPECT_EQ(bytesOf(r), kDefaultBytes);
}

TEST_F(ColourSwapRecordTest, IsStoredLittleEndianAndComesBack) {
  RegStore store;
  ASSERT_TRUE(ColourSwapRecord{}.save(store));
  EXPECT_EQ(storedBytes(store), kDefaultBytes);

  ColourSwapRecord r;
  r.replaceColour = 0x010203;
  r.targetColour = 0x0A0B0C;
  r.threshold = 255;
  r.channels = ColourSwapRecord::kBlue;
  r.brushSize = 1;
  r.setEllipse(false);
  r.setInverted(true);
  ASSERT_TRUE(r.save(store));
  const QByteArray bytes = storedBytes(store);
  // Bytes 8 to 15 hold the two colours as little-endian 32-bit words, low byte first, so 0x010203
  // is stored as 03 02 01 00.
  EXPECT_EQ(bytes.mid(8, 8), QByteArray::fromHex("030201000c0b0a00"));
  EXPECT_EQ(bytes.mid(16, 12), QByteArray::fromHex("0000000000e06f4004000000"));
  EXPECT_EQ(bytes.mid(40, 12), QByteArray::fromHex("010000000000000001000000"));
  EXPECT_EQ(bytesOf(ColourSwapRecord::load(store)), bytesOf(r));
}

TEST_F(ColourSwapRecordTest, MemoryButtonsAreStoredTwoAndOneThenFourAndThree) {
  RegStore store;
  ColourSwapRecord r;
  const int values[] = {1, 2, 3, 255};  // buttons "1" to "4"
  for (int button = 1; button <= 4; ++button) r.setMemoryButton(button, values[button - 1]);
  ASSERT_TRUE(r.save(store));
  // From offset 52 there is one byte per button, in the order 2, 1, 4, 3, so the values 1, 2, 3,
  // 255 are stored as 2, 1, 255, 3.
  EXPECT_EQ(storedBytes(store).mid(52), QByteArray::fromHex("0201ff03"));
  const ColourSwapRecord loaded = ColourSwapRecord::load(store);
  for (int button = 1; button <= 4; ++button)
    EXPECT_EQ(loaded.memoryButton(button), values[button - 1]) << button;
}

TEST_F(ColourSwapRecordTest, SavingFixesLengthVersionUnusedValuesAndPadding) {
  RegStore store;
  ColourSwapRecord r;
  r.length = 1;
  r.version = 2;
  r.unused[0] = r.unused[1] = r.unused[2] = -1;
  r.padding[2] = 0x55;
  // save overwrites length, version, the unused values and the padding, so a record changed only
  // there still saves as the default bytes.
  ASSERT_TRUE(r.save(store));
  EXPECT_EQ(storedBytes(store), kDefaultBytes);
}

TEST_F(ColourSwapRecordTest, AnotherSizeOrVersionGivesTheDefaults) {
  ColourSwapRecord valid;
  valid.brushSize = 100;
  QByteArray otherLength = bytesOf(valid);
  // Byte 0 starts the length field, and 55 there does not match the 56-byte record.
  otherLength[0] = 55;
  QByteArray otherVersion = bytesOf(valid);
  // Flipping the low bit of byte 4 changes the version field.
  otherVersion[4] = static_cast<char>(otherVersion[4] ^ 1);
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"55 bytes", bytesOf(valid).left(55)},
      {"57 bytes", bytesOf(valid) + '\0'},
      {"another length field", otherLength},
      {"another version", otherVersion},
      {"nothing", QByteArray()}};
  RegStore store;
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // writeRecord stores the raw bytes, so records of the wrong size reach the store as they are.
    ASSERT_TRUE(store.writeRecord(kColourSwapLocation, bytes.constData(), bytes.size()));
    EXPECT_EQ(bytesOf(ColourSwapRecord::load(store)), kDefaultBytes);
  }
}

TEST_F(ColourSwapRecordTest, HostileFieldsAreBroughtIntoTheControls) {
  using R = ColourSwapRecord;
  const struct {
    const char* what;
    void (*stored)(R&);
    void (*expected)(R&);
  } cases[] = {
      {"colours with a high byte", [](R& r) { r.replaceColour = r.targetColour = 0xFF123456; },
       [](R& r) { r.replaceColour = r.targetColour = 0x123456; }},
      {"threshold 0", [](R& r) { r.threshold = 0; }, [](R& r) { r.threshold = 1; }},
      {"huge threshold", [](R& r) { r.threshold = 1e300; }, [](R& r) { r.threshold = 255; }},
      {"minus infinity", [](R& r) { r.threshold = -std::numeric_limits<double>::infinity(); },
       [](R& r) { r.threshold = 1; }},
      {"not a number", [](R& r) { r.threshold = std::numeric_limits<double>::quiet_NaN(); },
       [](R&) {}},
      {"fractional threshold", [](R& r) { r.threshold = 12.7; }, [](R& r) { r.threshold = 12; }},
      {"green only", [](R& r) { r.channels = R::kGreen; }, [](R& r) { r.channels = R::kGreen; }},
      {"red and green", [](R& r) { r.channels = 3; }, [](R&) {}},
      {"no channel", [](R& r) { r.channels = 0; }, [](R&) {}},
      {"huge brush", [](R& r) { r.brushSize = 100000; }, [](R& r) { r.brushSize = 200; }},
      {"no brush", [](R& r) { r.brushSize = 0; }, [](R& r) { r.brushSize = 1; }},
      {"negative brush", [](R& r) { r.brushSize = -5; }, [](R& r) { r.brushSize = 1; }},
      {"shape 7", [](R& r) { r.shape = 7; }, [](R&) {}},
      {"shape 0", [](R& r) { r.shape = 0; }, [](R& r) { r.setEllipse(false); }},
      {"invert byte 9", [](R& r) { r.invert = 9; }, [](R& r) { r.setInverted(true); }},
      {"padding", [](R& r) { r.padding[0] = 0xAA; }, [](R&) {}},
      {"memory button 0", [](R& r) { r.memory[1] = 0; }, [](R& r) { r.setMemoryButton(1, 1); }},
  };
  RegStore store;
  // Each case spoils one field and expects load to give a default record changed as the second
  // lambda says; an empty lambda means the default comes back. Colours lose their high byte, and
  // the threshold clamps to 1..255 and drops its fraction, while NaN gives the default. A single
  // channel is kept, but 3 and 0 are not. The brush clamps to 1..200, and a nonzero invert byte
  // loads as true. Memory value 0 in button 1 becomes 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    R stored;
    c.stored(stored);
    ASSERT_TRUE(store.writeRecord(kColourSwapLocation, stored));
    R expected;
    c.expected(expected);
    // Comparing bytes means load must also restore padding bytes that were spoiled.
    EXPECT_EQ(bytesOf(R::load(store)), bytesOf(expected));
  }
}

}  // namespace
