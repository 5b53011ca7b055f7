// The edit dialogs without their widgets: the colour reductions' items and value, the effects'
// rules for emboss and motion, noise and pixel fix, and the previews that work on a reduced
// copy and leave the picture alone.
#include "edit/edit_dialog_models.h"

#include <gtest/gtest.h>

#include "edit/preview_copy.h"
#include "ovengine/ovengine.h"
#include "test_images.h"

using namespace ovedit;
using ovtest::ScopedImage;

TEST(ReduceColorModel, TheFourBitDiffuseTurnsTheColourCountIntoAThresholdAndBack) {
  ReduceColorModel four(4);
  EXPECT_EQ(four.caption(), "Reduce Image Color (4 bpp)");
  EXPECT_EQ(four.items(), (QStringList{"Optimi&zed", "&Bayer", "&Diffuse"}));
  EXPECT_EQ(four.valueLabel(), "&Maximum Colors In Image");
  EXPECT_EQ(four.range().minimum, 8);
  EXPECT_EQ(four.range().maximum, 16);
  EXPECT_EQ(four.value(), 16);
  // This count is not carried over: after the round trip through Diffuse the first item shows 16
  // again.
  four.setValue(11);

  // Diffuse turns the value into a threshold up to 255 with ticks of 16, starting at 128.
  four.choose(2);
  EXPECT_EQ(four.valueLabel(), "Color &Threshold Level");
  EXPECT_EQ(four.range().maximum, 255);
  EXPECT_EQ(four.range().tick, 16);
  EXPECT_EQ(four.value(), 128);
  EXPECT_EQ(four.choice().method, ReduceMethod::kDiffuse);
  four.choose(1);
  // Bayer takes no value, so its control is disabled.
  EXPECT_FALSE(four.valueEnabled());
  EXPECT_EQ(four.choice().method, ReduceMethod::kBayer);
  four.choose(0);
  EXPECT_TRUE(four.valueEnabled());
  EXPECT_EQ(four.valueLabel(), "&Maximum Colors In Image");
  EXPECT_EQ(four.range().tick, 1);
  EXPECT_EQ(four.value(), 16);
  four.setValue(40);
  // 40 is above the maximum of 16, so the choice holds 16.
  EXPECT_EQ(four.choice().value, 16);  // kept in range
}

TEST(ReduceColorModel, TheOneAndEightBitReductionsOpenAtTheirFirstItem) {
  ReduceColorModel one(1);
  EXPECT_EQ(one.items().size(), 5);
  EXPECT_EQ(one.choice().method, ReduceMethod::kGray);
  EXPECT_EQ(one.choice().value, 128);
  // Items 2 and 4 of the one-bit reduction take no value; item 3, Diffuse, does.
  for (const int item : {2, 4}) {
    one.choose(item);
    EXPECT_FALSE(one.valueEnabled()) << item;
  }
  one.choose(3);
  EXPECT_TRUE(one.valueEnabled());
  EXPECT_EQ(one.choice().method, ReduceMethod::kDiffuse);

  ReduceColorModel eight(8);
  EXPECT_EQ(eight.choice().method, ReduceMethod::kOptimized);
  EXPECT_EQ(eight.choice().value, 256);
  eight.choose(2);
  // 3 is below the popular item's range, so the value comes out as 17.
  eight.setValue(3);
  EXPECT_EQ(eight.choice().method, ReduceMethod::kPopular);
  EXPECT_EQ(eight.choice().value, 17);
}

TEST(EffectModel, EmbossAppliesTwoUntilAControlChanges) {
  EffectModel ok(EffectPage::kEmboss);
  // The level shown is 3, yet an untouched dialog applies depth 2; changing the direction applies
  // the shown level, and setting the level applies it as given.
  EXPECT_EQ(ok.embossLevelShown(), 3.0);
  EXPECT_EQ(ok.choice().embossDepth, 2.0);
  EXPECT_EQ(ok.choice().embossDirection, 1);

  EffectModel turned(EffectPage::kEmboss);
  turned.setEmbossDirection(3);
  EXPECT_EQ(turned.choice().embossDepth, 3.0);
  EXPECT_EQ(turned.choice().embossDirection, 3);
  EffectModel deeper(EffectPage::kEmboss);
  deeper.setEmbossLevel(4.25);
  EXPECT_EQ(deeper.choice().embossDepth, 4.25);
}

TEST(EffectModel, MotionLengthsFollowTheDirection) {
  EffectModel motion(EffectPage::kMotion);
  EXPECT_EQ(motion.choice().motionLength, 5);
  motion.setMotionDirection(2);  // North East
  motion.setMotionLength(20);
  EXPECT_EQ(motion.choice().motionLength, 20);
  EXPECT_EQ(motion.choice().motionDirection, 2);
  motion.setMotionDirection(1);  // North
  // Turning to North cuts 20 to 15, a length of 1 is raised to 2, and direction 8 then brings the
  // 2 up to 3.
  EXPECT_EQ(motion.choice().motionLength, 15);
  motion.setMotionLength(1);
  EXPECT_EQ(motion.choice().motionLength, 2);
  motion.setMotionDirection(8);
  EXPECT_EQ(motion.choice().motionLength, 3);
  // The names start at 0 while directions start at 1, so name 1 is direction 2.
  EXPECT_EQ(compassNames().at(1), "North East");
  EXPECT_EQ(EffectModel::caption(EffectPage::kPosterize), "Posterize");
}

TEST(SmallDialogModels, NoiseSigmaAndPixelFixSizes) {
  NoiseModel noise;
  EXPECT_TRUE(noise.sigmaEnabled());
  // Noise type 0 takes no sigma.
  noise.choice.type = 0;
  EXPECT_FALSE(noise.sigmaEnabled());
  // Channels 0 to 2 map to one bit each, 1 << channel; 3 takes all three bits, 7.
  EXPECT_EQ(NoiseModel::channelMask(0), 1);
  EXPECT_EQ(NoiseModel::channelMask(2), 4);
  EXPECT_EQ(NoiseModel::channelMask(3), 7);

  PixelFixModel fix;
  // With keepSame on, the height follows the width; with it off, each side is set alone, and 12 is
  // held at 10.
  fix.setWidth(7);
  EXPECT_EQ(fix.choice.height, 7);
  fix.keepSame = false;
  fix.setHeight(2);
  EXPECT_EQ(fix.choice.width, 7);
  fix.setWidth(12);
  EXPECT_EQ(fix.choice.width, 10);

  // The maximum is 5 with true and 4 with false.
  EXPECT_EQ((FactorModel{true}.maximum()), 5);
  EXPECT_EQ((FactorModel{false}.maximum()), 4);
  EXPECT_EQ((FactorModel{false}.caption()), "Smooth Image");
}

TEST(Previews, WorkOnAReducedCopyAndLeaveThePictureAlone) {
  ScopedImage picture(ovtest::makeImage(400, 200, 24));
  ScopedImage before(0);
  IG_image_duplicate(picture.get(), before.out());

  // A 400 x 200 picture fitted into 201 x 201 is halved to 200 x 100.
  TonePreview tone(picture.get(), {201, 201});
  ASSERT_TRUE(tone.valid());
  EXPECT_EQ(ovtest::shapeOf(tone.shown()), "200x100x24");
  const QImage plain = PreviewCopy::render(tone.shown());
  tone.show({1.0, 60.0, 1.0});
  EXPECT_NE(PreviewCopy::render(tone.shown()), plain);
  // The tone change shows in the preview only: the picture's pixels and its contrast values stay
  // as they were.
  EXPECT_EQ(ovtest::differingPixels(picture.get(), before.get()), 0);
  double contrast = 0, brightness = 0, gamma = 0;
  IG_display_contrast_get(picture.get(), &contrast, &brightness, &gamma);
  EXPECT_EQ(brightness, 0.0);

  const OV_RECT selection{100, 50, 199, 149};
  EffectPreview effect(picture.get(), {201, 201}, &selection);
  // The selection is scaled by the same 0.5: left 100 becomes 50 and bottom 149 becomes 75.
  EXPECT_DOUBLE_EQ(effect.scale(), 0.5);
  ASSERT_TRUE(effect.selection());
  EXPECT_EQ(effect.selection()->left, 50);
  EXPECT_EQ(effect.selection()->bottom, 75);
  const OV_IMAGE fitted = effect.shown();
  EffectChoice emboss{.page = EffectPage::kEmboss};
  ASSERT_TRUE(effect.preview(emboss));
  EXPECT_NE(effect.shown(), fitted);
  // The same as the effect on the fitted copy with the scaled selection.
  ScopedImage expected(0);
  IG_image_duplicate(fitted, expected.out());
  // The plain emboss choice must give the same pixels as depth 2, direction 1 applied to the
  // fitted copy within the scaled selection.
  ASSERT_EQ(IG_FX_emboss(expected.get(), &*effect.selection(), 2.0, 1), 0);
  EXPECT_EQ(ovtest::differingPixels(effect.shown(), expected.get()), 0);
  ASSERT_TRUE(effect.preview(emboss));  // again on a fresh copy, not on the last preview
  EXPECT_EQ(ovtest::differingPixels(effect.shown(), expected.get()), 0);
  effect.reset();
  // reset brings back the very fitted image, so the handle compares equal.
  EXPECT_EQ(effect.shown(), fitted);
  EXPECT_EQ(ovtest::differingPixels(picture.get(), before.get()), 0);

  // A null picture gives an invalid preview.
  EXPECT_FALSE(TonePreview(0, {100, 100}).valid());
}
