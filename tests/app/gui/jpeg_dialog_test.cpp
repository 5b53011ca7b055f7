// "JPG Save Properties": the bar and the box follow each other as the user types and drags,
// letters do not go in, and OK hands the quality to the engine.
#include "convert/jpeg_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>

#include "ovengine/ovengine.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "typing.h"

using namespace ovconvert;
using ovtest::type;

namespace {

class JpegDialogTest : public SettingsTest {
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
  std::unique_ptr<ovsettings::RegStore> store_;
};

TEST_F(JpegDialogTest, BarAndBoxFollowEachOtherAndOkGivesTheQuality) {
  JpegDialog dialog(*store_);
  EXPECT_EQ(dialog.windowTitle(), "JPG Save Properties");
  EXPECT_EQ(dialog.qualityBar()->value(), 100);
  EXPECT_EQ(dialog.qualityBox()->text(), "100");
  EXPECT_EQ(dialog.qualityBar()->tickInterval(), 10);
  EXPECT_EQ(dialog.qualityBox()->maxLength(), 3);
  dialog.qualityBar()->setValue(30);
  EXPECT_EQ(dialog.qualityBox()->text(), "30");
  dialog.qualityBox()->clear();
  type(dialog.qualityBox(), "4x5");  // the letter does not go in
  EXPECT_EQ(dialog.qualityBox()->text(), "45");
  EXPECT_EQ(dialog.qualityBar()->value(), 45);
  dialog.saveDefaultBox()->setChecked(true);
  dialog.accept();
  int32_t quality = 0;
  IG_image_control_get(IG_CONTROL_JPEG_QUALITY, &quality);
  EXPECT_EQ(quality, 45);
  EXPECT_EQ(store_->readInteger(ovsettings::RegStore::sectionPath("Default"), "Jpeg_Level", -1),
            45);
}

TEST_F(JpegDialogTest, TooMuchTypedBecomesAHundredWhenOkIsPressed) {
  JpegDialog dialog(*store_);
  dialog.qualityBar()->setValue(50);
  dialog.qualityBox()->clear();
  type(dialog.qualityBox(), "150");
  // "1" and "15" move the bar as they are typed; "150" is no quality and leaves it.
  EXPECT_EQ(dialog.qualityBar()->value(), 15);
  dialog.accept();
  int32_t quality = 0;
  IG_image_control_get(IG_CONTROL_JPEG_QUALITY, &quality);
  EXPECT_EQ(quality, 100);
}

TEST_F(JpegDialogTest, KeepingTheOriginalIsOfferedOnlyWhenAskedAndSetsTheQualityAside) {
  EXPECT_EQ(JpegDialog(*store_).keepOriginalBox(), nullptr);
  JpegDialog dialog(*store_, nullptr, true);
  QCheckBox* keep = dialog.keepOriginalBox();
  ASSERT_NE(keep, nullptr);
  EXPECT_EQ(keep->text(), "Keep original JPEG data (no recompression)");
  EXPECT_FALSE(keep->isChecked());
  keep->setChecked(true);
  EXPECT_FALSE(dialog.qualityBar()->isEnabled());
  keep->setChecked(false);
  EXPECT_TRUE(dialog.qualityBar()->isEnabled());
}

}  // namespace
