// The clone palette's options in "Cloning" and the largest brush from "Advanced".
#include "tools/clone_settings.h"

#include <gtest/gtest.h>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using ovsettings::RegStore;
using ovtools::CloneSettings;

namespace {

// The palette's own values live in "Cloning"; only MaxBrushSize, the upper bound for the brush
// size, is read from "Advanced".
const QString kSectionPath = RegStore::sectionPath("Cloning");
const QString kAdvancedPath = RegStore::sectionPath("Advanced");

class CloneSettingsTest : public SettingsTest {};

TEST_F(CloneSettingsTest, NothingStoredGivesTheDefaults) {
  const CloneSettings s = CloneSettings::load(RegStore());
  // maxSize comes from "Advanced" and, with nothing stored there, is the lowest bound, 200.
  EXPECT_EQ(s.maxSize, 200);
  EXPECT_EQ(s.size, 10);
  EXPECT_EQ(s.transparency, 50);
  EXPECT_FALSE(s.lockSource);
  EXPECT_TRUE(s.softEdge);
  EXPECT_TRUE(s.ellipse);
  EXPECT_EQ(s, CloneSettings{});
}

TEST_F(CloneSettingsTest, TheLargestBrushIsClampedTo200To950) {
  const struct {
    quint32 stored;
    int expected;
  } cases[] = {
      {0, 200},   {199, 200}, {200, 200},    {500, 500},
      {950, 950}, {951, 950}, {100000, 950}, {0xFFFFFFFF, 200},
  };
  RegStore store;
  // MaxBrushSize clamps to 200..950; 0xFFFFFFFF is read as -1 and so lands on 200, not 950.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_TRUE(store.writeDword(kAdvancedPath, "MaxBrushSize", c.stored));
    // The static reader and load must agree on the bound.
    EXPECT_EQ(CloneSettings::maxBrushSize(store), c.expected);
    EXPECT_EQ(CloneSettings::load(store).maxSize, c.expected);
  }
}

TEST_F(CloneSettingsTest, StoredNumbersAreClampedIntoTheirControls) {
  const struct {
    quint32 maxBrushSize;  // 0: none stored
    const char* name;
    quint32 stored;
    int CloneSettings::*field;
    int expected;
  } cases[] = {
      {0, "Size", 0, &CloneSettings::size, 1},
      {0, "Size", 300, &CloneSettings::size, 200},
      {0, "Size", 100000, &CloneSettings::size, 200},
      {600, "Size", 300, &CloneSettings::size, 300},
      {600, "Size", 100000, &CloneSettings::size, 600},
      {600, "Size", 0xFFFFFFFF, &CloneSettings::size, 1},
      {0, "Transparent", 0xFFFFFFFF, &CloneSettings::transparency, 0},
      {0, "Transparent", 0, &CloneSettings::transparency, 0},
      {0, "Transparent", 99, &CloneSettings::transparency, 99},
      {0, "Transparent", 100, &CloneSettings::transparency, 99},
  };
  // Size clamps to 1..MaxBrushSize, which is 200 when none is stored, so 300 gives 200 on its own
  // but stays 300 under a bound of 600. Transparency clamps to 0..99, and 0xFFFFFFFF, read as -1,
  // gives 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " = " << c.stored << " below " << c.maxBrushSize);
    RegStore store;
    // Deleting MaxBrushSize first keeps a bound written for an earlier case from applying to this
    // one.
    ASSERT_TRUE(store.deleteValue(kAdvancedPath, "MaxBrushSize"));
    if (c.maxBrushSize) {
      ASSERT_TRUE(store.writeDword(kAdvancedPath, "MaxBrushSize", c.maxBrushSize));
    }
    ASSERT_TRUE(store.writeDword(kSectionPath, c.name, c.stored));
    EXPECT_EQ(CloneSettings::load(store).*c.field, c.expected);
  }
}

TEST_F(CloneSettingsTest, SavedOptionsComeBackAndTheLargestBrushIsLeftAlone) {
  RegStore store;
  ASSERT_TRUE(store.writeInteger(kAdvancedPath, "MaxBrushSize", 950));
  CloneSettings s = CloneSettings::load(store);
  // 950 is accepted only because the bound loaded just above is 950.
  s.size = 950;
  s.transparency = 0;
  s.lockSource = true;
  s.softEdge = false;
  s.ellipse = false;
  ASSERT_TRUE(s.save(store));
  EXPECT_EQ(store.readInteger(kSectionPath, "Size", 0), 950);
  // The fallback -1 tells a stored 0 apart from a missing value.
  EXPECT_EQ(store.readInteger(kSectionPath, "Transparent", -1), 0);
  EXPECT_TRUE(store.readBoolean(kSectionPath, "Lock", false));
  EXPECT_FALSE(store.readBoolean(kSectionPath, "SoftEdge", true));
  EXPECT_FALSE(store.readBoolean(kSectionPath, "Ellipse", true));
  EXPECT_EQ(CloneSettings::load(store), s);

  s.maxSize = 300;
  ASSERT_TRUE(s.save(store));
  // save leaves "Advanced" alone: after maxSize is set to 300 and saved, MaxBrushSize still reads
  // 950.
  EXPECT_EQ(store.readInteger(kAdvancedPath, "MaxBrushSize", 0), 950);
}

}  // namespace
