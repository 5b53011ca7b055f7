// The full screen's fit settings and its pop-up menu's rules.
#include "show/full_screen_fit.h"

#include <gtest/gtest.h>

#include "settings/reg_store.h"
#include "settings_test_env.h"

namespace ovshow {
namespace {

class FullScreenFitTest : public SettingsTest {
 protected:
  bool stored(const char* name, bool missing) {
    return ovsettings::RegStore().readBoolean(ovsettings::RegStore::sectionPath("Default"), name,
                                              missing);
  }
};

TEST_F(FullScreenFitTest, TheMenuTogglesAndWritesAtOnce) {
  ovsettings::RegStore store;
  FullScreenFit fit(store);
  EXPECT_TRUE(fit.shrinkFit());  // defaults: shrink large pictures only
  EXPECT_FALSE(fit.fitAll());
  EXPECT_EQ(fit.method({3000, 2000}, {1920, 1060}), OV_FIT_TO_WINDOW);
  EXPECT_EQ(fit.method({800, 600}, {1920, 1060}), OV_FIT_ACTUAL_SIZE);

  fit.toggleFitAll();
  EXPECT_TRUE(fit.fitAll());
  EXPECT_FALSE(fit.shrinkFit());  // one on turns the other off
  EXPECT_TRUE(stored("FS_FitAllImages", false));
  EXPECT_FALSE(stored("FS_Fit1", true));
  EXPECT_EQ(fit.method({800, 600}, {1920, 1060}), OV_FIT_TO_WINDOW);

  fit.toggleShrinkFit();
  EXPECT_TRUE(fit.shrinkFit());
  EXPECT_FALSE(fit.fitAll());
  fit.toggleShrinkFit();
  EXPECT_TRUE(fit.actualSize());
  fit.toggleFitAll();
  fit.setActualSize();
  EXPECT_TRUE(fit.actualSize());
  EXPECT_EQ(fit.method({3000, 2000}, {1920, 1060}), OV_FIT_ACTUAL_SIZE);
  EXPECT_TRUE(FullScreenFit(store).actualSize());  // read back as written
  // The main window's own settings are other values.
  EXPECT_TRUE(stored("Fit1", true));
}

}  // namespace
}  // namespace ovshow
