// Display settings: on and off for every slot, the dialog's preview, OK and Cancel, and the
// stored values; the pixels never change.
#include "documents/display_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ovengine/ovengine.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "test_images.h"

using namespace ovdocs;

namespace {

// Each test starts with 6 × 4, 24-bit pictures in slots 0, 4 and 25, and the loops below visit
// exactly these three slots.
class DisplaySettingsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    store_ = std::make_unique<ovsettings::RegStore>();  // over this test's folders
    for (int slot : {0, 4, 25}) slots_[slot].image = ovtest::makeImage(6, 4, 24);
  }
  // Reads the tone the engine holds for a slot's picture, so each check sees what the display uses
  // rather than the settings object's own copy.
  DisplayTone toneOf(int slot) const {
    DisplayTone t;
    IG_display_contrast_get(slots_[slot].image, &t.contrast, &t.brightness, &t.gamma);
    return t;
  }
  ImageSlots slots_;
  std::unique_ptr<ovsettings::RegStore> store_;
};

void expectTone(const DisplayTone& t, double contrast, double brightness, double gamma) {
  EXPECT_DOUBLE_EQ(t.contrast, contrast);
  EXPECT_DOUBLE_EQ(t.brightness, brightness);
  EXPECT_DOUBLE_EQ(t.gamma, gamma);
}

}  // namespace

TEST_F(DisplaySettingsTest, ToggleAppliesToEverySlotAndWritesTheFlag) {
  // Starts off, with stored values {1.5, -20, 2.0}. The first toggle applies them to all three
  // slots, and the second puts back the neutral 1, 0, 1.
  DisplaySettings settings(slots_, *store_, false, {1.5, -20, 2.0}, DisplaySettings::kGamma);
  const auto before = ovtest::coloursOf(slots_[4].image);
  settings.toggle();
  for (int slot : {0, 4, 25}) expectTone(toneOf(slot), 1.5, -20, 2.0);
  EXPECT_TRUE(ovsettings::RegSection(*store_, "Display").readBoolean("UDS", false));
  settings.toggle();
  expectTone(toneOf(25), 1.0, 0.0, 1.0);
  EXPECT_FALSE(ovsettings::RegSection(*store_, "Display").readBoolean("UDS", true));
  // The tone is a display setting only: after two toggles, the 24-bit colours compared with memcmp
  // equal those read before, byte for byte.
  const auto after = ovtest::coloursOf(slots_[4].image);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(std::memcmp(after.data(), before.data(), after.size() * sizeof(OV_RGB)), 0);
}

TEST_F(DisplaySettingsTest, DialogPreviewsOnTheMainViewThenOkOrCancel) {
  // Starts on, with stored values {1.2, 10, 1.0}. The previews change the slots but not the stored
  // values, so Cancel can bring them back.
  DisplaySettings settings(slots_, *store_, true, {1.2, 10, 1.0}, DisplaySettings::kGamma);
  EXPECT_EQ(settings.dialogPage(), DisplaySettings::kGamma);
  settings.preview(DisplaySettings::kGamma, {3.0, 99, 0.5});
  expectTone(toneOf(0), 1.0, 0.0, 0.5);  // the gamma page shows the gamma alone
  settings.preview(DisplaySettings::kBrightnessContrast, {3.0, 99, 0.5});
  expectTone(toneOf(0), 3.0, 99, 1.0);
  settings.finish(false, true, {3.0, 99, 0.5}, 0);  // Cancel: the stored values come back
  expectTone(toneOf(0), 1.2, 10, 1.0);

  // OK stores each value as text in its shortest form: 2.0 reads back as "2", -5.5 as "-5.5" and
  // 1.25 as "1.25".
  settings.finish(true, true, {2.0, -5.5, 1.25}, DisplaySettings::kBrightnessContrast);
  expectTone(toneOf(25), 2.0, -5.5, 1.25);
  const ovsettings::RegSection display(*store_, "Display");
  EXPECT_EQ(display.readString("Contrast", ""), "2");
  EXPECT_EQ(display.readString("Bright", ""), "-5.5");
  EXPECT_EQ(display.readString("Gamma", ""), "1.25");
  EXPECT_EQ(display.readInteger("CDP", -1), 0);

  // "Restore": off, and every slot neutral; the stored values stay.
  settings.finish(true, false, {9, 9, 9}, 1);
  // Restore turns the setting off and writes UDS as false, yet stored() still holds the contrast 2
  // from the OK above.
  EXPECT_FALSE(settings.on());
  for (int slot : {0, 4, 25}) expectTone(toneOf(slot), 1.0, 0.0, 1.0);
  EXPECT_DOUBLE_EQ(settings.stored().contrast, 2.0);
  EXPECT_FALSE(display.readBoolean("UDS", true));
  // Once off, the dialog opens from the neutral tone, not from the stored values.
  const DisplayTone start = settings.dialogStart();
  expectTone(start, 1.0, 0.0, 1.0);
}
