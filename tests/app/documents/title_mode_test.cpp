// The title mode word in the registry.
#include "documents/title_mode.h"

#include <gtest/gtest.h>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using namespace ovdocs;

namespace {

class TitleModeTest : public SettingsTest {
 protected:
  // Reads the main window's word straight from the store, so a test sees what was written rather
  // than what a TitleMode holds; 0xDEAD comes back when the value is missing.
  quint32 stored() {
    return ovsettings::RegStore().readDword(ovsettings::RegStore::sectionPath("Default"),
                                            "MS_Title_Mode", 0xDEAD);
  }
};

TEST_F(TitleModeTest, DefaultWhenMissing) {
  ovsettings::RegStore store;
  // With no stored value the word starts at 49.
  EXPECT_EQ(TitleMode(store).bits(), 49u);
}

TEST_F(TitleModeTest, ReadsTheStoredWordAndWritesEveryChangeAtOnce) {
  ovsettings::RegStore store;
  ASSERT_TRUE(store.writeDword(ovsettings::RegStore::sectionPath("Default"), "MS_Title_Mode", 0x45));
  TitleMode mode(store);
  EXPECT_EQ(mode.bits(), 0x45u);
  EXPECT_TRUE(mode.has(kCustomViewColour));
  // 0x45 becomes 0x49: the 0x04 bit clears as the 0x08 bit sets, and the change reaches the store
  // at once.
  mode.set(kTitleLowerCase, true);
  EXPECT_EQ(stored(), 0x49u);  // upper case went
  // Clearing the 0x01 bit gives 0x48, and a fresh TitleMode reads that back.
  mode.toggle(kTitleShown);
  EXPECT_EQ(stored(), 0x48u);
  EXPECT_EQ(TitleMode(store).bits(), 0x48u);
}

// The full screen keeps a word of its own.
TEST_F(TitleModeTest, TheFullScreensWordIsItsOwn) {
  ovsettings::RegStore store;
  ASSERT_TRUE(store.writeDword(ovsettings::RegStore::sectionPath("Default"), "FS_Info", 0x21));
  // The full-screen names make this object read and write FS_Info instead; setting kTitleShowPath
  // takes 0x21 to 0x31.
  TitleMode full(store, kFullScreenTitleNames);
  EXPECT_EQ(full.bits(), 0x21u);
  full.set(kTitleShowPath, true);
  EXPECT_EQ(store.readDword(ovsettings::RegStore::sectionPath("Default"), "FS_Info", 0), 0x31u);
  EXPECT_EQ(stored(), 0xDEADu);  // the main window's word untouched
  EXPECT_STREQ(full.names().heightValue, "FS_Split_Pos");
  EXPECT_EQ(full.names().defaultHeight, 20);
}

}  // namespace
