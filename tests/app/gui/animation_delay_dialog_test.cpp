// "Animation Frame Delay": the engine's hundredths shown in milliseconds, the edited value
// given back on OK only, and the remembered position.
#include "documents/animation_delay_dialog.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSpinBox>
#include <memory>

#include "ovengine/ovengine.h"
#include "settings/dialog_position.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "test_images.h"

using namespace ovdocs;

namespace {

class AnimationDelayDialogTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    store_ = std::make_unique<ovsettings::RegStore>();
    // An 8x8 8-bit image whose frame delay the engine holds as 7 hundredths of a second.
    image_.reset(ovtest::makeImage(8, 8, 8));
    ASSERT_EQ(IG_display_animation_delay_set(image_.get(), 7), 0);
  }
  int32_t engineDelay() const {
    // Starts at -1, so a get that writes nothing shows up as -1.
    int32_t delay = -1;
    IG_display_animation_delay_get(image_.get(), &delay);
    return delay;
  }
  ovtest::ScopedImage image_;
  std::unique_ptr<ovsettings::RegStore> store_;
};

}  // namespace

TEST_F(AnimationDelayDialogTest, OkGivesTheTenthBackToTheEngine) {
  AnimationDelayDialog dialog(image_.get(), *store_);
  EXPECT_EQ(dialog.windowTitle(), "Animation Frame Delay");
  // 7 hundredths are shown as 70 milliseconds.
  EXPECT_EQ(dialog.delayBox()->value(), 70);
  dialog.delayBox()->setValue(155);
  // Accepting converts back: 155 ms / 10 = 15 hundredths, with the remainder dropped.
  dialog.accept();
  EXPECT_EQ(engineDelay(), 15);
}

TEST_F(AnimationDelayDialogTest, CancelLeavesTheEngineAlone) {
  AnimationDelayDialog dialog(image_.get(), *store_);
  dialog.delayBox()->setValue(400);
  // Reject writes nothing, so the engine keeps 7.
  dialog.reject();
  EXPECT_EQ(engineDelay(), 7);
}

TEST_F(AnimationDelayDialogTest, WithoutAnImageShowsTheDefault) {
  // With no image the box shows the default of 100 ms, and accepting has nothing to write into.
  AnimationDelayDialog dialog(0, *store_);
  EXPECT_EQ(dialog.delayBox()->value(), 100);
  dialog.accept();  // nothing to store into
}

TEST_F(AnimationDelayDialogTest, PositionIsCentredFirstThenRemembered) {
  auto dialog = std::make_unique<AnimationDelayDialog>(image_.get(), *store_);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The first opening is centred on the primary screen's available area.
  EXPECT_EQ(dialog->pos(), ovsettings::centredOn(screen, dialog->size()));
  dialog->move(52, 63);
  // Even a rejected dialog stores its position, as AniDelay_Top and AniDelay_Left in Location, and
  // the next dialog opens there.
  dialog->reject();
  const ovsettings::RegSection location(*store_, "Location");
  EXPECT_EQ(location.readInteger("AniDelay_Top", -1), 63);
  EXPECT_EQ(location.readInteger("AniDelay_Left", -1), 52);
  dialog = std::make_unique<AnimationDelayDialog>(image_.get(), *store_);
  EXPECT_EQ(dialog->pos(), QPoint(52, 63));
}
