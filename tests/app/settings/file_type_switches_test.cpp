/*
 * Checks the per-file-type switches kept as boolean values named ORVFT.<extension> under the File
 * Types key: a missing value or one that is not a DWORD reads as on, and save writes the off
 * switches too.
 */
#include "settings/file_type_switches.h"

#include <gtest/gtest.h>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using ovsettings::FileTypeSwitches;
using ovsettings::RegStore;

namespace {
const QString kKey = "\\Software\\Vorn Software\\OrvixViewer_3.0\\File Types";
}  // namespace

using FileTypeSwitchesTest = SettingsTest;

TEST_F(FileTypeSwitchesTest, MissingValuesMeanOn) {
  RegStore store;
  EXPECT_TRUE(FileTypeSwitches::load(store).all());
  ASSERT_TRUE(store.writeBoolean(kKey, "ORVFT.esp", false));  // EPS, type 4
  // The value name is matched without case.
  ASSERT_TRUE(store.writeBoolean(kKey, "orvft.JPG", false));  // JPEG, type 8
  ASSERT_TRUE(store.writeString(kKey, "ORVFT.png", "0"));     // not a DWORD
  const auto switches = FileTypeSwitches::load(store);
  // Two of the 23 switches are off, so 21 stay on; the PNG value is a string and so counts as
  // missing, which leaves it on.
  EXPECT_EQ(switches.count(), 21u);
  EXPECT_FALSE(switches[3]);
  EXPECT_FALSE(switches[7]);
  EXPECT_TRUE(switches[11]);
}

TEST_F(FileTypeSwitchesTest, SavedSwitchesComeBack) {
  RegStore store;
  std::bitset<FileTypeSwitches::kCount> switches;
  switches[0] = switches[22] = true;
  ASSERT_TRUE(FileTypeSwitches::save(store, switches));
  EXPECT_EQ(FileTypeSwitches::load(store), switches);
  EXPECT_TRUE(store.readBoolean(kKey, "ORVFT.bmp", false));
  EXPECT_TRUE(store.readBoolean(kKey, "ORVFT.xwd", false));
  EXPECT_TRUE(store.valueExists(kKey, "ORVFT.wpg"));
  // The off switch is stored as a false value rather than left out.
  EXPECT_FALSE(store.readBoolean(kKey, "ORVFT.wpg", true));
}
