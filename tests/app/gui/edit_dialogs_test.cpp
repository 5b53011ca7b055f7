// The edit dialogs as the user works them: paired bars and boxes, the colour reduction's
// relabelling, the effects' previews and rules, the tone preview that leaves the picture alone,
// positions kept, and a dialog's values reaching the picture through the window's command.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "edit/bar_and_box.h"
#include "edit/edit_commands.h"
#include "edit/effects_dialog.h"
#include "edit/factor_dialog.h"
#include "edit/noise_dialog.h"
#include "edit/pixel_fix_dialog.h"
#include "edit/preview_panel.h"
#include "edit/reduce_color_dialog.h"
#include "edit/tone_dialog.h"
#include "edit/undo_store.h"
#include "viewer_window_fixture.h"

namespace ovshell {
namespace {

using namespace ovedit;

// Fixture that brings in the viewer window, its settings store `store_` and the file helpers; most
// tests here build dialogs with no parent and use none of it.
class EditDialogsTest : public ViewerWindowTest {};

}  // namespace

TEST_F(EditDialogsTest, TheFourBitReductionRelabelsItsValueForDiffusion) {
  // The argument 4 selects the four-bit variant, which sets the object name, the title and a
  // colour-count bar whose maximum is 16.
  ReduceColorDialog dialog(4);
  EXPECT_EQ(dialog.objectName(), "Tdlg_Reduce_Color_4bit");
  EXPECT_EQ(dialog.windowTitle(), "Reduce Image Color (4 bpp)");
  ASSERT_EQ(dialog.items().size(), 3u);
  EXPECT_TRUE(dialog.items()[0]->isChecked());
  EXPECT_EQ(dialog.value()->bar()->objectName(), "NumOfColor_B");
  EXPECT_EQ(dialog.value()->bar()->maximum(), 16);

  // The third choice turns the value into a threshold: the label changes, the range becomes 0..255
  // with ticks every 16, and the value starts at 128.
  dialog.items()[2]->click();
  EXPECT_EQ(dialog.valueLabel()->text(), "Color &Threshold Level");
  EXPECT_EQ(dialog.value()->bar()->maximum(), 255);
  EXPECT_EQ(dialog.value()->bar()->tickInterval(), 16);
  EXPECT_EQ(dialog.value()->value(), 128);
  // Setting the box rather than the bar checks that the pair syncs in this direction and that the
  // model sees the new value (90) at once.
  dialog.value()->box()->setValue(90);
  EXPECT_EQ(dialog.value()->bar()->value(), 90);  // the bar follows the box
  EXPECT_EQ(dialog.model().choice().value, 90);
  // The second choice takes no value, so the whole bar-and-box pair is disabled instead of only
  // hidden.
  dialog.items()[1]->click();
  EXPECT_FALSE(dialog.value()->isEnabled());
  // Going back to the first choice does not keep 90; the value returns to 16, the colour-count
  // maximum. Moving the bar afterwards checks syncing in the other direction.
  dialog.items()[0]->click();
  EXPECT_EQ(dialog.value()->value(), 16);
  EXPECT_EQ(dialog.value()->bar()->tickInterval(), 1);
  dialog.value()->bar()->setValue(9);
  EXPECT_EQ(dialog.model().choice().value, 9);
}

TEST_F(EditDialogsTest, EffectsPreviewOnAReducedCopyWithTheirOwnRules) {
  // `before` is a duplicate taken before any dialog exists, so the final pixel comparison shows
  // that previews never write to `picture`.
  ovtest::ScopedImage picture(ovtest::makeImage(640, 480, 24));
  ovtest::ScopedImage before(0);
  IG_image_duplicate(picture.get(), before.out());

  // The emboss page shows a level of 3.0 while the model holds a depth of 2.0. Pressing OK without
  // touching anything would therefore apply 2.0; the first change copies the shown 3.0 into the
  // model.
  EffectsDialog emboss(EffectPage::kEmboss, picture.get(), nullptr);
  EXPECT_EQ(emboss.windowTitle(), "Emboss");
  EXPECT_EQ(emboss.embossLevel()->value(), 3.0);
  EXPECT_EQ(emboss.model().choice().embossDepth, 2.0);  // OK at once applies 2.0
  // The preview is a reduced copy whose width must fit the panel's room. It is kept as the
  // unprocessed reference for the reset check below.
  const QImage fitted = emboss.previewPanel()->image();
  ASSERT_FALSE(fitted.isNull());
  EXPECT_LE(fitted.width(), emboss.previewPanel()->room().width());
  // Combo index 4 is stored as direction 5, one more than the index. The change counts as a
  // preview without any button being pressed.
  emboss.embossDirection()->setCurrentIndex(4);  // South: previewed at once
  EXPECT_EQ(emboss.previews(), 1);
  EXPECT_NE(emboss.previewPanel()->image(), fitted);
  EXPECT_EQ(emboss.model().choice().embossDirection, 5);
  EXPECT_EQ(emboss.model().choice().embossDepth, 3.0);
  // Reset restores the unprocessed fitted image exactly, and the explicit Preview button raises
  // the count to 2.
  emboss.resetButton()->click();
  EXPECT_EQ(emboss.previewPanel()->image(), fitted);
  emboss.previewButton()->click();
  EXPECT_EQ(emboss.previews(), 2);
  EXPECT_EQ(ovtest::differingPixels(picture.get(), before.get()), 0);

  // On the motion page the direction bounds the length: North East accepts 20, but switching to
  // North lowers the bar's maximum to 15 and clamps the value to 15 in both the control and the
  // model.
  EffectsDialog motion(EffectPage::kMotion, picture.get(), nullptr);
  motion.motionDirection()->setCurrentIndex(1);  // North East
  motion.motionLength()->box()->setValue(20);
  EXPECT_EQ(motion.model().choice().motionLength, 20);
  EXPECT_EQ(motion.model().choice().motionDirection, 2);
  motion.motionDirection()->setCurrentIndex(0);  // North
  EXPECT_EQ(motion.model().choice().motionLength, 15);
  EXPECT_EQ(motion.motionLength()->value(), 15);
  EXPECT_EQ(motion.motionLength()->bar()->maximum(), 15);
}

TEST_F(EditDialogsTest, TheTonePreviewLeavesThePictureAsItWas) {
  ovtest::ScopedImage picture(ovtest::makeImage(300, 200, 24));
  ovtest::ScopedImage before(0);
  IG_image_duplicate(picture.get(), before.out());
  // `true` builds the gamma page, which has no contrast control. The bar works at a scale of 1000,
  // so 3000 means gamma 3.0 and 2200 means 2.2.
  ToneDialog gamma(true, picture.get(), nullptr);
  EXPECT_EQ(gamma.windowTitle(), "Gamma");
  EXPECT_EQ(gamma.contrast(), nullptr);
  EXPECT_EQ(gamma.gamma()->bar()->maximum(), 3000);
  const QImage plain = gamma.preview()->image();
  gamma.gamma()->bar()->setValue(2200);
  EXPECT_DOUBLE_EQ(gamma.values().gamma, 2.2);
  EXPECT_DOUBLE_EQ(gamma.gamma()->box()->value(), 2.2);
  EXPECT_NE(gamma.preview()->image(), plain);
  // The preview changes while the picture's pixels stay the same. Its display gamma level, the
  // third output of IG_display_contrast_get, also stays at 1.0.
  EXPECT_EQ(ovtest::differingPixels(picture.get(), before.get()), 0);
  double contrast = 0, brightness = 0, level = 0;
  IG_display_contrast_get(picture.get(), &contrast, &brightness, &level);
  EXPECT_DOUBLE_EQ(level, 1.0);

  // `false` builds the brightness and contrast page, whose bars use a scale of 100. A box value of
  // -12.5 gives a bar value of -1250, and the minimums -25500 and -3000 stand for -255 and -30.
  ToneDialog light(false, picture.get(), nullptr);
  EXPECT_EQ(light.windowTitle(), "Brightness Contrast");
  EXPECT_EQ(light.brightness()->bar()->minimum(), -25500);
  EXPECT_EQ(light.contrast()->bar()->minimum(), -3000);
  light.brightness()->box()->setValue(-12.5);
  EXPECT_DOUBLE_EQ(light.values().brightness, -12.5);
  EXPECT_EQ(light.brightness()->bar()->value(), -1250);
}

TEST_F(EditDialogsTest, SmallDialogsFollowTheirControls) {
  // Radio buttons are taken in the order findChildren returns them. The first (Linear) disables
  // sigma and stores type 0, and the fourth (Green) stores channel 2.
  NoiseDialog noise(nullptr);
  EXPECT_TRUE(noise.sigma()->isEnabled());
  noise.findChildren<QRadioButton*>()[0]->click();  // Linear
  EXPECT_FALSE(noise.sigma()->isEnabled());
  EXPECT_EQ(noise.model().choice.type, 0);
  noise.findChildren<QRadioButton*>()[3]->click();  // Green
  EXPECT_EQ(noise.model().choice.channels, 2);
  // The hit-rate bar is found by its object name and writes straight to the model with no scaling.
  noise.findChild<QSlider*>("HitRate_Bar")->setValue(300);
  EXPECT_EQ(noise.model().choice.hitRate, 300);

  PixelFixDialog fix(nullptr);
  // With keep-same checked, as it is at construction, the height follows the width. Once it is
  // unchecked the two are set separately.
  fix.widthBox()->setValue(6);
  EXPECT_EQ(fix.heightBox()->value(), 6);
  fix.keepSame()->setChecked(false);
  fix.heightBox()->setValue(2);
  EXPECT_EQ(fix.model().choice.width, 6);
  EXPECT_EQ(fix.model().choice.height, 2);

  // `true` gives the sharpen dialog, whose bar reaches 5 and starts at 1; `false` gives the smooth
  // dialog, whose box tops out at 4.
  FactorDialog sharpen(true, nullptr);
  EXPECT_EQ(sharpen.windowTitle(), "Sharpen Image");
  EXPECT_EQ(sharpen.factor()->bar()->maximum(), 5);
  EXPECT_EQ(sharpen.factor()->value(), 1);
  FactorDialog smooth(false, nullptr);
  EXPECT_EQ(smooth.factor()->box()->maximum(), 4);
}

TEST_F(EditDialogsTest, PositionsAreKeptUnderTheirNames) {
  // Each case pairs a settings section and the keys for top and left with a factory, because each
  // dialog stores its position under names of its own.
  const struct {
    const char* section;
    const char* top;
    const char* left;
    std::function<QDialog*()> make;
  } cases[] = {
      {"SharpWin", "S_T", "S_L", [this] { return new FactorDialog(false, store_.get()); }},
      {"PixFix", "Top", "Left", [this] { return new PixelFixDialog(store_.get()); }},
      {"Noise", "Top", "Left", [this] { return new NoiseDialog(store_.get()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    std::unique_ptr<QDialog> first(c.make());
    first->show();
    // The expected values come from pos() after event processing, not from the requested (123,
    // 87), so the test compares against the position the dialog actually took.
    first->move(123, 87);
    QApplication::processEvents();
    const QPoint at = first->pos();
    // The position is read only after the dialog is destroyed, so it has to be written by then.
    // The -1 default makes a missing key fail the check.
    first.reset();
    ovsettings::RegSection section(*store_, c.section);
    EXPECT_EQ(section.readInteger(c.top, -1), at.y());
    EXPECT_EQ(section.readInteger(c.left, -1), at.x());
    // A fresh dialog of the same kind must open at the stored position.
    std::unique_ptr<QDialog> again(c.make());
    again->show();
    QApplication::processEvents();
    EXPECT_EQ(again->pos(), at);
  }
}

TEST_F(EditDialogsTest, ADialogsValuesReachThePictureThroughItsCommand) {
  ASSERT_TRUE(window_->openFile(save("a.png", 80, 60)));
  ovtest::ScopedImage expected(0);
  // The expected result is built independently: slot 0's image is duplicated and put through the
  // same gamma call at 1.5. The test requires that call to return 0.
  IG_image_duplicate(window_->slots()[0].image, expected.out());
  ASSERT_EQ(IG_IP_contrast_gamma(expected.get(), nullptr, 1, 1.5), 0);
  // The onModal callback stands in for the user: it sets the box to 1.5 and accepts, so triggering
  // the gamma action runs the full dialog-to-command path.
  ovtest::onModal<ToneDialog>([](ToneDialog* dialog) {
    dialog->gamma()->box()->setValue(1.5);
    dialog->accept();
  });
  window_->commands()->action(act_image_ip_gamma)->trigger();
  EXPECT_EQ(ovtest::differingPixels(window_->slots()[0].image, expected.get()), 0);
  // The applied command leaves "Gamma" as the top undo caption.
  EXPECT_EQ(window_->undoStore().undoCaption(0), "Gamma");

  // Cancel changes nothing.
  const OV_IMAGE shown = window_->slots()[0].image;
  // After the rejected emboss dialog, slot 0 must hold the very same image handle, not just equal
  // pixels, and no new undo step may be added.
  ovtest::onModal<EffectsDialog>([](EffectsDialog* dialog) { dialog->reject(); });
  window_->commands()->action(act_efx_emboss)->trigger();
  EXPECT_EQ(window_->slots()[0].image, shown);
  EXPECT_EQ(window_->undoStore().undoCaption(0), "Gamma");
}

}  // namespace ovshell
