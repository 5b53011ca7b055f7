// The JPEG quality's rules: the stored default, the bar and the box following each other,
// the box's limits, and what closing with OK or Cancel keeps.
#include "convert/jpeg_quality.h"

#include <gtest/gtest.h>

#include "ovengine/ovengine.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"

using namespace ovconvert;

namespace {

// Each test gets a fresh RegStore on top of the SettingsTest setup. TearDown drops the store
// before the base teardown and sets the engine's JPEG quality back to 90, so a test that closes
// with OK does not pass its quality on to the next test.
class JpegQualityTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    store_ = std::make_unique<ovsettings::RegStore>();
  }
  void TearDown() override {
    store_.reset();
    IG_save_JPEG_quality_set(90);
    SettingsTest::TearDown();
  }
  // A result of -1 means nothing is stored under Default/Jpeg_Level, which lets the Cancel test
  // tell an untouched store from a written one.
  int stored() const {
    return store_->readInteger(ovsettings::RegStore::sectionPath("Default"), "Jpeg_Level", -1);
  }
  std::unique_ptr<ovsettings::RegStore> store_;
};

// With nothing stored the quality starts at 100. Once 75 is written, a newly made JpegQuality
// shows it on both the bar and the box.
TEST_F(JpegQualityTest, StartsFromTheStoredDefault) {
  EXPECT_EQ(JpegQuality(*store_).bar(), 100);
  EXPECT_EQ(JpegQuality(*store_).text(), "100");
  store_->writeInteger(ovsettings::RegStore::sectionPath("Default"), "Jpeg_Level", 75);
  EXPECT_EQ(JpegQuality(*store_).bar(), 75);
  EXPECT_EQ(JpegQuality(*store_).text(), "75");
}

TEST_F(JpegQualityTest, BarAndBoxFollowEachOther) {
  JpegQuality q(*store_);
  q.setBar(40);
  EXPECT_EQ(q.text(), "40");
  // Rows run in order on one object, so each row starts where the last left off. While typing, the
  // bar follows only a number from 1 to 100; 150, abc, 0 and -3 leave it where it was. Leaving the
  // box clamps a number into 0..100 and moves the bar there, so 150 becomes 100 and -3 becomes 0.
  // A non-number such as abc stays as typed and the bar keeps 100.
  const struct {
    const char* typed;
    int bar;           // while typing
    const char* left;  // the box once left
    int barLeft;
  } cases[] = {
      {"55", 55, "55", 55}, {"150", 55, "100", 100}, {"abc", 100, "abc", 100},
      {"0", 100, "0", 0},   {"1", 1, "1", 1},        {"-3", 1, "0", 0},
  };
  for (const auto& c : cases) {
    q.setText(c.typed);
    EXPECT_EQ(q.bar(), c.bar) << c.typed;
    q.leaveText();
    EXPECT_EQ(q.text(), c.left) << c.typed;
    EXPECT_EQ(q.bar(), c.barLeft) << c.typed;
  }
  // The key filter lets digits and the point through and refuses letters and the minus sign.
  // Character 8 passes when the second argument is true.
  EXPECT_TRUE(JpegQuality::acceptsKey('7', false));
  EXPECT_TRUE(JpegQuality::acceptsKey('.', false));
  EXPECT_TRUE(JpegQuality::acceptsKey(QChar(8), true));
  EXPECT_FALSE(JpegQuality::acceptsKey('a', false));
  EXPECT_FALSE(JpegQuality::acceptsKey('-', false));
}

// Cancel writes the bar as the default only when the tick is set, and it never changes the
// engine's quality. OK stores the value and hands it to the engine. After OK, control 533, which
// was set to 7 beforehand, reads back as 0.
TEST_F(JpegQualityTest, ATickedDefaultIsStoredOnCancelTooAndOkGivesTheEngineTheQuality) {
  IG_save_JPEG_quality_set(90);
  IG_image_control_set(533, 7);
  JpegQuality q(*store_);
  q.setBar(60);
  q.close(false);  // Cancel, not ticked: nothing kept
  EXPECT_EQ(stored(), -1);
  int32_t value = 0;
  IG_image_control_get(IG_CONTROL_JPEG_QUALITY, &value);
  EXPECT_EQ(value, 90);
  q.setSaveAsDefault(true);
  q.close(false);  // Cancel, ticked: the default is kept, the engine untouched
  EXPECT_EQ(stored(), 60);
  IG_image_control_get(IG_CONTROL_JPEG_QUALITY, &value);
  EXPECT_EQ(value, 90);
  q.setBar(35);
  q.close(true);
  EXPECT_EQ(stored(), 35);
  IG_image_control_get(IG_CONTROL_JPEG_QUALITY, &value);
  EXPECT_EQ(value, 35);
  IG_image_control_get(533, &value);
  EXPECT_EQ(value, 0);
}

}  // namespace
