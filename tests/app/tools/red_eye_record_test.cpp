// The red-eye palette's 20-byte record "Redeye"/"Last": layout, defaults, invalid records and
// stored positions outside the track bars.
#include "tools/red_eye_record.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <utility>
#include <vector>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using ovsettings::RegStore;
using ovtools::kRedEyeLocation;
using ovtools::RedEyeRecord;

namespace {

// Copies the record's raw memory, padding included, so comparing two results checks every byte
// that would be stored, not just the named fields.
QByteArray bytesOf(const RedEyeRecord& record) {
  return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

// A missing value reads as an empty array, so a save that wrote nothing cannot match any 20-byte
// expectation.
QByteArray storedBytes(const RegStore& store) {
  return store.readBytes(kRedEyeLocation.keyPathText(), kRedEyeLocation.valueNameText())
      .value_or(QByteArray());
}

// Tests that touch a RegStore run in this fixture. The location and label tests need no store and
// use plain TEST.
class RedEyeRecordTest : public SettingsTest {};

TEST(RedEyeLocation, LivesInTheRedeyeKeyOfTheCurrentUser) {
  EXPECT_EQ(kRedEyeLocation.rootKey, 0x80000001u);
  EXPECT_EQ(kRedEyeLocation.keyPathText(), "\\Software\\Vorn Software\\OrvixViewer_3.0\\Redeye");
  EXPECT_EQ(kRedEyeLocation.valueNameText(), "Last");
}

// An empty store loads the default record. The shown threshold 16 is the stored position 36 minus
// the track bar's bottom of 20.
TEST_F(RedEyeRecordTest, NothingStoredGivesTheDefaultRecord) {
  const RedEyeRecord r = RedEyeRecord::load(RegStore());
  EXPECT_EQ(r.length, 20);
  EXPECT_EQ(r.version, 103002);
  EXPECT_EQ(r.threshold, 36);
  EXPECT_EQ(r.tolerance, 27);
  EXPECT_TRUE(r.restoresDefault());
  EXPECT_EQ(r.shownThreshold(), 16);
}

// With the restore-default tick cleared, save keeps the custom positions, and loading gives back a
// byte-identical record.
TEST_F(RedEyeRecordTest, IsStoredLittleEndianAndComesBack) {
  RegStore store;
  RedEyeRecord r;
  r.setRestoresDefault(false);
  r.threshold = 50;
  r.tolerance = 10;
  ASSERT_TRUE(r.save(store));
  // The expected hex pins the field order and the little-endian byte order of all 20 bytes.
  EXPECT_EQ(storedBytes(store), QByteArray::fromHex("140000005a920100320000000a00000000000000"));
  EXPECT_EQ(bytesOf(RedEyeRecord::load(store)), bytesOf(r));
}

// The tick is set in a default record, so save writes 36 and 27 whatever threshold and tolerance
// held.
TEST_F(RedEyeRecordTest, AlwaysRestoreDefaultWritesTheDefaultPositions) {
  RegStore store;
  RedEyeRecord r;
  r.threshold = 60;
  r.tolerance = 1;
  ASSERT_TRUE(r.save(store));
  const RedEyeRecord loaded = RedEyeRecord::load(store);
  EXPECT_EQ(loaded.threshold, 36);
  EXPECT_EQ(loaded.tolerance, 27);
  EXPECT_TRUE(loaded.restoresDefault());
}

TEST_F(RedEyeRecordTest, AnotherSizeOrVersionGivesTheDefaults) {
  RedEyeRecord valid;
  valid.setRestoresDefault(false);
  valid.threshold = 40;
  QByteArray otherLength = bytesOf(valid);
  // Byte 0 is the low byte of the length field: the stored size stays 20 while the field claims
  // 21.
  otherLength[0] = 21;
  QByteArray otherVersion = bytesOf(valid);
  // Flipping the lowest bit of byte 4 changes only the version field, leaving length and size
  // right.
  otherVersion[4] = static_cast<char>(otherVersion[4] ^ 1);
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"19 bytes", bytesOf(valid).left(19)},
      {"21 bytes", bytesOf(valid) + '\0'},
      {"another length field", otherLength},
      {"another version", otherVersion},
      {"nothing", QByteArray()}};
  RegStore store;
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // The pointer-and-size writeRecord stores exactly these bytes, so load meets each malformed
    // record as it would on disk.
    ASSERT_TRUE(store.writeRecord(kRedEyeLocation, bytes.constData(), bytes.size()));
    EXPECT_EQ(bytesOf(RedEyeRecord::load(store)), bytesOf(RedEyeRecord{}));
  }
  // A string under the same value name is not a binary record either, and also loads as the
  // defaults.
  ASSERT_TRUE(store.writeString(kRedEyeLocation.keyPathText(), "Last", "not binary"));
  EXPECT_EQ(bytesOf(RedEyeRecord::load(store)), bytesOf(RedEyeRecord{}));
}

// Out-of-range fields are clamped rather than rejected: threshold into 20..60, tolerance into
// 1..40, a nonzero check-box byte to 1, and padding to zero.
TEST_F(RedEyeRecordTest, HostileFieldsAreBroughtIntoTheControls) {
  const struct {
    const char* what;
    void (*stored)(RedEyeRecord&);
    void (*expected)(RedEyeRecord&);
  } cases[] = {
      {"low threshold", [](RedEyeRecord& r) { r.threshold = 19; },
       [](RedEyeRecord& r) { r.threshold = 20; }},
      {"negative threshold", [](RedEyeRecord& r) { r.threshold = -100000; },
       [](RedEyeRecord& r) { r.threshold = 20; }},
      {"high threshold", [](RedEyeRecord& r) { r.threshold = 100000; },
       [](RedEyeRecord& r) { r.threshold = 60; }},
      {"no tolerance", [](RedEyeRecord& r) { r.tolerance = 0; },
       [](RedEyeRecord& r) { r.tolerance = 1; }},
      {"high tolerance", [](RedEyeRecord& r) { r.tolerance = 41; },
       [](RedEyeRecord& r) { r.tolerance = 40; }},
      {"check box byte 7", [](RedEyeRecord& r) { r.alwaysRestoreDefault = 7; },
       [](RedEyeRecord& r) { r.alwaysRestoreDefault = 1; }},
      {"padding", [](RedEyeRecord& r) { r.padding[1] = 0xAA; }, [](RedEyeRecord&) {}},
  };
  RegStore store;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RedEyeRecord stored;
    c.stored(stored);
    // The record overload stores the fields as they are. Save would replace them with 36 and 27,
    // since the tick is still set.
    ASSERT_TRUE(store.writeRecord(kRedEyeLocation, stored));
    RedEyeRecord expected;
    c.expected(expected);
    // Expected starts as a default record with only the clamped field changed, so the byte
    // comparison also proves no other field moved.
    EXPECT_EQ(bytesOf(RedEyeRecord::load(store)), bytesOf(expected));
  }
}

TEST(RedEyeRecord, TheThresholdLabelCountsFromTheBottomOfItsTrackBar) {
  RedEyeRecord r;
  // The label is the position minus 20: 20 shows 0, 36 shows 16, 60 shows 40.
  for (const auto& [position, shown] : {std::pair{20, 0}, std::pair{36, 16}, std::pair{60, 40}}) {
    r.threshold = position;
    EXPECT_EQ(r.shownThreshold(), shown);
  }
  // Brings back 36 and 27 after the loop left the threshold at 60.
  r.restoreDefaults();
  EXPECT_EQ(r.threshold, 36);
  EXPECT_EQ(r.tolerance, 27);
}

}  // namespace
