// The air brush palette's options in "Tools\AirBrush": defaults, round trip and stored values
// brought back into the controls' ranges.
#include "tools/air_brush_settings.h"

#include <gtest/gtest.h>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using ovsettings::RegStore;
using ovtools::AirBrushSettings;

namespace {

// Section key holding every value these tests write and read.
const QString kSectionPath = RegStore::sectionPath("Tools\\AirBrush");

class AirBrushSettingsTest : public SettingsTest {};

TEST_F(AirBrushSettingsTest, NothingStoredGivesABlueSoftEllipseOfOnePixelAtThirtyPercent) {
  const AirBrushSettings s = AirBrushSettings::load(RegStore());
  EXPECT_EQ(s.colour, 0xFF0000u);
  EXPECT_EQ(s.blendPosition, 300);
  // blend() is the slider position divided by ten: 300 gives 30.0 and 1000 gives 100.0.
  EXPECT_EQ(s.blend(), 30.0);
  EXPECT_EQ(s.brushWidth, 1);
  EXPECT_TRUE(s.ellipse);
  EXPECT_TRUE(s.softEdge);
  // A load from an empty store must equal a default-built object, so the struct's own defaults and
  // the load's fallbacks cannot drift apart.
  EXPECT_EQ(s, AirBrushSettings{});
}

TEST_F(AirBrushSettingsTest, SavedOptionsComeBackUnderTheirOwnNames) {
  RegStore store;
  AirBrushSettings s;
  s.colour = 0x123456;
  s.blendPosition = 1000;
  s.brushWidth = 200;
  s.ellipse = false;
  s.softEdge = false;
  // The stored names are not the field names: colour is kept as "LastColor", and blendPosition as
  // "BlendPercent" although it holds the slider position 1000, not a percentage.
  ASSERT_TRUE(s.save(store));
  EXPECT_EQ(store.readDword(kSectionPath, "LastColor", 0), 0x123456u);
  EXPECT_EQ(store.readInteger(kSectionPath, "BlendPercent", 0), 1000);
  EXPECT_EQ(store.readInteger(kSectionPath, "BrushWidth", 0), 200);
  EXPECT_FALSE(store.readBoolean(kSectionPath, "Ellipse", true));
  EXPECT_FALSE(store.readBoolean(kSectionPath, "SoftEdge", true));
  EXPECT_EQ(AirBrushSettings::load(store), s);
  EXPECT_EQ(AirBrushSettings::load(store).blend(), 100.0);
}

TEST_F(AirBrushSettingsTest, StoredNumbersAreClampedIntoTheirControls) {
  const struct {
    const char* name;
    quint32 stored;
    // A pointer to member lets one table check either integer field.
    int AirBrushSettings::*field;
    int expected;
  } cases[] = {
      {"BlendPercent", 0, &AirBrushSettings::blendPosition, 1},
      {"BlendPercent", 1, &AirBrushSettings::blendPosition, 1},
      {"BlendPercent", 1001, &AirBrushSettings::blendPosition, 1000},
      {"BlendPercent", 0xFFFFFFFF, &AirBrushSettings::blendPosition, 1},
      {"BlendPercent", 0x7FFFFFFF, &AirBrushSettings::blendPosition, 1000},
      {"BrushWidth", 0, &AirBrushSettings::brushWidth, 1},
      {"BrushWidth", 100000, &AirBrushSettings::brushWidth, 200},
      {"BrushWidth", 0x80000000, &AirBrushSettings::brushWidth, 1},
      {"BrushWidth", 37, &AirBrushSettings::brushWidth, 37},
  };
  RegStore store;
  // Blend positions clamp to 1..1000 and widths to 1..200. Since 0xFFFFFFFF gives 1 but 0x7FFFFFFF
  // gives 1000, the DWORD is read as a signed int, so any value with the top bit set counts as
  // negative and lands on the lower bound.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " = " << c.stored);
    ASSERT_TRUE(store.writeDword(kSectionPath, c.name, c.stored));
    EXPECT_EQ(AirBrushSettings::load(store).*c.field, c.expected);
  }
}

TEST_F(AirBrushSettingsTest, AColourKeepsOnlyItsRgbBytes) {
  RegStore store;
  ASSERT_TRUE(store.writeDword(kSectionPath, "LastColor", 0xFFFFFFFF));
  // Only the low three bytes survive: 0xFFFFFFFF loads as 0xFFFFFF and 0x01000080 as 0x80.
  EXPECT_EQ(AirBrushSettings::load(store).colour, 0xFFFFFFu);
  ASSERT_TRUE(store.writeDword(kSectionPath, "LastColor", 0x01000080));
  EXPECT_EQ(AirBrushSettings::load(store).colour, 0x80u);
}

TEST_F(AirBrushSettingsTest, ValuesOfAnotherTypeGiveTheDefaults) {
  RegStore store;
  // A string value where a number or boolean is expected is not parsed, so each field falls back
  // to its default.
  for (const char* name : {"LastColor", "BlendPercent", "BrushWidth", "Ellipse", "SoftEdge"})
    ASSERT_TRUE(store.writeString(kSectionPath, name, "0"));
  EXPECT_EQ(AirBrushSettings::load(store), AirBrushSettings{});
}

}  // namespace
