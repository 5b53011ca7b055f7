// The title mode word in the registry.
#include "shell/title_mode.h"

#include <gtest/gtest.h>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using namespace ovshell;

namespace {

class TitleModeTest : public SettingsTest {
 protected:
  // The fallback 0xDEAD returns when the value is absent, so a change that was not written shows
  // up as that number.
  quint32 stored() {
    return ovsettings::RegStore().readDword(ovsettings::RegStore::sectionPath("Default"),
                                            "MS_Title_Mode", 0xDEAD);
  }
};

TEST_F(TitleModeTest, DefaultWhenMissing) {
  ovsettings::RegStore store;
  // With no stored word, TitleMode starts from 49.
  EXPECT_EQ(TitleMode(store).bits(), 49u);
}

TEST_F(TitleModeTest, ReadsTheStoredWordAndWritesEveryChangeAtOnce) {
  ovsettings::RegStore store;
  ASSERT_TRUE(store.writeDword(ovsettings::RegStore::sectionPath("Default"), "MS_Title_Mode", 0x45));
  TitleMode mode(store);
  EXPECT_EQ(mode.bits(), 0x45u);
  EXPECT_TRUE(mode.has(kCustomViewColour));
  // Going from 0x45 to 0x49 means setting lower case clears bit 0x04 and sets bit 0x08.
  mode.set(kTitleLowerCase, true);
  EXPECT_EQ(stored(), 0x49u);  // upper case went
  // Going from 0x49 to 0x48 shows that the toggle flips bit 0x01.
  mode.toggle(kTitleShown);
  EXPECT_EQ(stored(), 0x48u);
  EXPECT_EQ(TitleMode(store).bits(), 0x48u);
}

}  // namespace
