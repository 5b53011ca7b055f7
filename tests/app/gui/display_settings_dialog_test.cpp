// The "Display Settings" dialog: bars and number boxes in step, the preview on the main view
// per page, and what Apply, Restore and Cancel leave in the engine and the registry.
#include "documents/display_settings_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <memory>

#include "ovengine/ovengine.h"
#include "settings/dialog_position.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "test_images.h"

using namespace ovdocs;

namespace {

// Each test gets a fresh RegStore over the registry that SettingsTest sets up, plus pictures in
// two slots. repaints_ counts calls of the repaint callback handed to the dialog, so a test can
// see how many previews one change caused.
class DisplaySettingsDialogTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    store_ = std::make_unique<ovsettings::RegStore>();
    // Only slots 0 and 3 hold 6x4 24-bit pictures. Slot 0 is checked as the main view, which shows
    // the preview. Slot 3 is checked as a cell, which changes only on Apply.
    for (int slot : {0, 3}) slots_[slot].image = ovtest::makeImage(6, 4, 24);
  }
  // Reads the tone back from the engine, so a check sees what was actually set on the picture
  // rather than what the dialog holds.
  DisplayTone toneOf(int slot) const {
    DisplayTone t;
    IG_display_contrast_get(slots_[slot].image, &t.contrast, &t.brightness, &t.gamma);
    return t;
  }
  // The lambda passed here is the dialog's repaint hook, and each call bumps repaints_.
  std::unique_ptr<DisplaySettingsDialog> open(DisplaySettings& settings) {
    return std::make_unique<DisplaySettingsDialog>(settings, *store_, [this] { ++repaints_; });
  }
  // The registry section where the dialog keeps the tone, the page, the "UDS" switch and its
  // position.
  ovsettings::RegSection display() { return ovsettings::RegSection(*store_, "Display"); }

  ImageSlots slots_;
  std::unique_ptr<ovsettings::RegStore> store_;
  int repaints_ = 0;
};

void expectTone(const DisplayTone& t, double contrast, double brightness, double gamma) {
  EXPECT_DOUBLE_EQ(t.contrast, contrast);
  EXPECT_DOUBLE_EQ(t.brightness, brightness);
  EXPECT_DOUBLE_EQ(t.gamma, gamma);
}

}  // namespace

TEST_F(DisplaySettingsDialogTest, BarsAndBoxesFollowEachOther) {
  DisplaySettings settings(slots_, *store_, false, {}, 0);
  auto dialog = open(settings);
  enum Control { kBrightness, kContrast, kGamma };
  // The scales differ per control. Brightness bar and box match. The contrast bar is the box times
  // 100, so 150 gives 1.5. The gamma bar is the box times 1000, so 0.45 gives 450. A typed
  // brightness of -12.4 leaves the integer bar at -12 while the box keeps -12.4.
  const struct {
    Control control;
    bool moveBar;  // else type into the box
    double input;  // bar position or box value
    int bar;       // where the bar ends
    double box;    // what the box shows
  } cases[] = {
      {kBrightness, true, 37, 37, 37.0},       {kBrightness, true, -255, -255, -255.0},
      {kBrightness, false, -12.4, -12, -12.4}, {kContrast, true, 150, 150, 1.5},
      {kContrast, true, 1000, 1000, 10.0},     {kContrast, true, -255, -255, -2.5},
      {kContrast, false, 2.37, 237, 2.37},     {kContrast, false, -2.5, -250, -2.5},
      {kGamma, true, 2500, 2500, 2.5},         {kGamma, true, 0, 0, 0.0},
      {kGamma, false, 0.45, 450, 0.45},        {kGamma, false, 3.0, 3000, 3.0},
  };
  for (const auto& c : cases) {
    QSlider* bar[] = {dialog->brightnessBar(), dialog->contrastBar(), dialog->gammaBar()};
    QDoubleSpinBox* box[] = {dialog->brightnessBox(), dialog->contrastBox(), dialog->gammaBox()};
    double DisplayTone::*field[] = {&DisplayTone::brightness, &DisplayTone::contrast,
                                    &DisplayTone::gamma};
    const int before = repaints_;
    if (c.moveBar)
      bar[c.control]->setValue(int(c.input));
    else
      box[c.control]->setValue(c.input);
    SCOPED_TRACE(testing::Message() << "control " << c.control << " input " << c.input);
    EXPECT_EQ(bar[c.control]->value(), c.bar);
    EXPECT_DOUBLE_EQ(box[c.control]->value(), c.box);
    // values() must equal the box, not the bar, so the -12.4 case shows that the unrounded typed
    // value is the one kept.
    EXPECT_DOUBLE_EQ(dialog->values().*field[c.control], c.box);
    // Moving a bar sets its box and typing in a box sets its bar. One repaint means the mirrored
    // update makes no second preview.
    EXPECT_EQ(repaints_, before + 1);  // one preview per change, no echo from the other side
  }
}

TEST_F(DisplaySettingsDialogTest, StartsFromTheStoredValuesOnlyWhileOn) {
  // Stored on, at contrast 1.5, brightness -20, gamma 2.25 and the gamma page. By the scales above
  // the bars start at 150 and 2250.
  DisplaySettings on(slots_, *store_, true, {1.5, -20, 2.25}, DisplaySettings::kGamma);
  auto dialog = open(on);
  EXPECT_EQ(dialog->windowTitle(), "Display Settings");
  EXPECT_EQ(dialog->pages()->tabText(0), "Brightness Contrast");
  EXPECT_EQ(dialog->pages()->tabText(1), "Gamma");
  EXPECT_EQ(dialog->page(), DisplaySettings::kGamma);
  EXPECT_TRUE(dialog->applyOnExit()->isChecked());
  EXPECT_EQ(dialog->contrastBar()->value(), 150);
  EXPECT_DOUBLE_EQ(dialog->brightnessBox()->value(), -20.0);
  EXPECT_EQ(dialog->gammaBar()->value(), 2250);
  EXPECT_EQ(repaints_, 0);  // opening previews nothing

  // With the settings off, the stored tone and page are passed but ignored. The dialog opens on
  // the first page at neutral 1.0, 0, 1.0.
  DisplaySettings off(slots_, *store_, false, {1.5, -20, 2.25}, DisplaySettings::kGamma);
  dialog = open(off);
  EXPECT_EQ(dialog->page(), DisplaySettings::kBrightnessContrast);
  EXPECT_FALSE(dialog->applyOnExit()->isChecked());
  expectTone(dialog->values(), 1.0, 0.0, 1.0);
  EXPECT_EQ(dialog->contrastBar()->value(), 100);
  EXPECT_EQ(dialog->gammaBar()->value(), 1000);
}

TEST_F(DisplaySettingsDialogTest, PreviewShowsThePageOnTheMainViewOnly) {
  // Each page previews only its own values on slot 0, with the other page's values neutral. Edits
  // on a page survive a switch away and back. The four repaints are two value changes and two page
  // switches.
  DisplaySettings settings(slots_, *store_, true, {1.2, 10, 1.5}, 0);
  auto dialog = open(settings);
  dialog->contrastBox()->setValue(2.0);
  expectTone(toneOf(0), 2.0, 10, 1.0);
  dialog->pages()->setCurrentIndex(DisplaySettings::kGamma);
  expectTone(toneOf(0), 1.0, 0.0, 1.5);
  dialog->gammaBar()->setValue(500);
  expectTone(toneOf(0), 1.0, 0.0, 0.5);
  dialog->pages()->setCurrentIndex(DisplaySettings::kBrightnessContrast);
  expectTone(toneOf(0), 2.0, 10, 1.0);
  // This test never applied the stored tone to the slots, so the cell stays neutral.
  expectTone(toneOf(3), 1.0, 0.0, 1.0);  // the cells wait for Apply
  EXPECT_EQ(repaints_, 4);
}

namespace {

// The four ways the dialog is closed. kApplyUnchecked clears "apply on exit" before pressing
// Apply.
enum class Close { kApply, kRestore, kCancel, kApplyUnchecked };
// The expected result of one close: whether the settings end on, whether the tone and page were
// written, and the tones read back from cell slot 3 and main slot 0.
struct CloseCase {
  Close close;
  bool on;
  bool written;  // "Contrast", "Bright", "Gamma" and "CDP"
  DisplayTone cell;
  DisplayTone main;
};
// Lets gtest print a parameter as its close kind instead of raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << "close " << int(c.close);
}

class DisplayDialogCloseTest : public DisplaySettingsDialogTest,
                               public testing::WithParamInterface<CloseCase> {};

}  // namespace

TEST_P(DisplayDialogCloseTest, LeavesTheEngineAndTheRegistry) {
  const CloseCase& c = GetParam();
  DisplaySettings settings(slots_, *store_, true, {1.2, 10, 1.5}, 0);
  // The stored tone is put on every view slot first, so Cancel has a visible state to return to:
  // 1.2, 10, 1.5 on both slots.
  settings.applyTo(0, ImageSlots::kViewSlots - 1, settings.current());
  auto dialog = open(settings);
  // Contrast bar 250 is 2.5. These edits, made ending on the gamma page, are what Apply is
  // expected to store as "2.5", "-7", "0.75" and CDP.
  dialog->contrastBar()->setValue(250);
  dialog->brightnessBox()->setValue(-7);
  dialog->pages()->setCurrentIndex(DisplaySettings::kGamma);
  dialog->gammaBox()->setValue(0.75);
  const int before = repaints_;
  switch (c.close) {
    case Close::kApply:
      dialog->applyButton()->click();
      break;
    case Close::kRestore:
      dialog->restoreButton()->click();
      break;
    case Close::kCancel:
      dialog->cancelButton()->click();
      break;
    case Close::kApplyUnchecked:
      dialog->applyOnExit()->setChecked(false);
      dialog->applyButton()->click();
      break;
  }
  EXPECT_EQ(dialog->result(), c.close == Close::kCancel ? QDialog::Rejected : QDialog::Accepted);
  // Every close path repaints exactly once.
  EXPECT_EQ(repaints_, before + 1);
  EXPECT_EQ(settings.on(), c.on);
  expectTone(toneOf(3), c.cell.contrast, c.cell.brightness, c.cell.gamma);
  expectTone(toneOf(0), c.main.contrast, c.main.brightness, c.main.gamma);
  if (c.close == Close::kCancel) {
    EXPECT_FALSE(display().valueExists("UDS"));
  } else {
    // The default is the opposite of the expected value, so a missing "UDS" fails instead of
    // passing by default.
    EXPECT_EQ(display().readBoolean("UDS", !c.on), c.on);
  }
  // Only an Apply with the box checked writes the tone and the page.
  EXPECT_EQ(display().valueExists("Contrast"), c.written);
  EXPECT_EQ(display().valueExists("CDP"), c.written);
  if (c.written) {
    EXPECT_EQ(display().readString("Contrast", ""), "2.5");
    EXPECT_EQ(display().readString("Bright", ""), "-7");
    EXPECT_EQ(display().readString("Gamma", ""), "0.75");
    EXPECT_EQ(display().readInteger("CDP", -1), DisplaySettings::kGamma);
  }
}

// Apply stores the values for the cells; the main view keeps the gamma page's preview.
// Restore and an unchecked Apply turn the settings off; Cancel brings the stored ones back.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DisplayDialogCloseTest,
    testing::Values(CloseCase{Close::kApply, true, true, {2.5, -7, 0.75}, {1.0, 0.0, 0.75}},
                    CloseCase{Close::kRestore, false, false, {}, {}},
                    CloseCase{Close::kApplyUnchecked, false, false, {}, {}},
                    CloseCase{Close::kCancel, true, false, {1.2, 10, 1.5}, {1.2, 10, 1.5}}));

// The first open is centred on the primary screen's available area. Cancel still stores Left and
// Top, and the next dialog opens there.
TEST_F(DisplaySettingsDialogTest, PositionIsCentredFirstThenRemembered) {
  DisplaySettings settings(slots_, *store_, false, {}, 0);
  auto dialog = open(settings);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(dialog->pos(), ovsettings::centredOn(screen, dialog->size()));
  dialog->move(37, 41);
  dialog->cancelButton()->click();
  EXPECT_EQ(display().readInteger("Top", -1), 41);
  EXPECT_EQ(display().readInteger("Left", -1), 37);
  EXPECT_EQ(open(settings)->pos(), QPoint(37, 41));
}
