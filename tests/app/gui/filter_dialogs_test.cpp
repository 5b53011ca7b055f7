// The filter dialogs as the user works them and what their commands leave behind: a colour
// balance closed without OK changes nothing, OK corrects as the library does and records
// "Color Balance"; the oil paint preview's brush follows its reduced copy and stops on Escape;
// a palette picture resampled becomes 24-bit; a refused size keeps the dialog open; Escape
// during the final filter leaves picture, depth and undo as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <functional>
#include <memory>
#include <optional>

#include "commands/command_id.h"
#include "documents/image_slots.h"
#include "edit/bar_and_box.h"
#include "edit/edit_operations.h"
#include "edit/edit_runner.h"
#include "edit/preview_panel.h"
#include "edit/slot_selection.h"
#include "edit/undo_store.h"
#include "modal_dialog.h"
#include "ovengine/ovengine.h"
#include "rasterfx32/rasterfx32.h"
#include "scripted_load_ui.h"
#include "test_images.h"
#include "tools/colour_balance_dialog.h"
#include "tools/filter_commands.h"
#include "tools/oil_paint_dialog.h"
#include "tools/resample_dialog.h"

using namespace ovtools;
using ovtest::ScopedImage;

namespace {

// Presses Escape while the queue runs for the n-th time (0: never).
class EscapingUi : public ovdocs::ScriptedLoadUi {
 public:
  // Each call counts one run of the queue and arms an Escape when the count reaches escapeAtRun;
  // since the count is at least 1 after the increment, an escapeAtRun of 0 never arms one, and an
  // escapeAtRun of 3 arms it on the third run.
  void runQueue(int) override {
    if (++runs == escapeAtRun) escape = true;
  }
  // Hands out the armed Escape once and clears it, so the same press is not reported to a second
  // caller.
  bool takeEscape() override { return std::exchange(escape, false); }
  // The tests reset all three fields before each row, so a count or an armed Escape from an
  // earlier row cannot leak into the next.
  int runs = 0, escapeAtRun = 0;
  bool escape = false;
};

// A selection the tests set by hand through rect_; an empty rect_ means nothing is selected.
class TestSelection : public ovedit::SlotSelection {
 public:
  std::optional<OV_RECT> rect() const override { return rect_; }
  void clear() override { rect_.reset(); }
  std::optional<OV_RECT> rect_;
};

// Answers each dialog without showing it: the colour balance always reports no OK, while oilPaint
// and resample return whatever the test put into level and answer.
class ScriptedDialogs : public FilterDialogs {
 public:
  bool colourBalance(OV_IMAGE, OV_HWND, std::optional<OV_RECT>) override { return false; }
  std::optional<int> oilPaint(OV_IMAGE) override { return level; }
  std::optional<ResampleResult> resample(const ResampleSource&) override { return answer; }
  std::optional<int> level;
  std::optional<ResampleResult> answer;
};

// The preview counts as shown while the picture's display LUT is switched on; only that flag is
// read, so the other outputs are passed as null.
bool previewShown(OV_IMAGE image) {
  OV_BOOL on = 0;
  IG_display_LUT_get(image, nullptr, nullptr, nullptr, &on);
  return on != 0;
}

// sendEvent delivers the key at once, so the dialog has handled it before this returns.
void pressKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

class FilterDialogsTest : public ::testing::Test {
 protected:
  // A picture in slot 0 as a load leaves it, at 96 dpi.
  void load(int width, int height, int bits) {
    ovdocs::TIMAGEINFO info;
    info.fileName = "/pics/picture.bmp";
    info.width = width;
    info.height = height;
    info.bitsPerPixel = static_cast<qint16>(bits);
    info.resolutionX = info.resolutionY = 96;
    const OV_IMAGE image = ovtest::makeImage(width, height, bits);
    // The image itself carries the same 96 dpi as the info, so the two agree when a command reads
    // either.
    IG_image_resolution_set(image, 96, 1, 96, 1, OV_RES_PER_INCH);
    slots_.install(0, image, info);
    // Installing alone does not tell listeners; the announcement follows so the new picture is
    // seen as the one in slot 0.
    slots_.announceReplaced(0);
  }
  OV_IMAGE picture() { return slots_[0].image; }
  // The copy is separate from the slot's image, so later edits of the picture leave it as it was;
  // on failure it is 0 and the test is marked failed.
  OV_IMAGE copyOfPicture() {
    OV_IMAGE copy = 0;
    EXPECT_EQ(IG_image_duplicate(picture(), &copy), 0);
    return copy;
  }
  // Each group works on the fixture's own slots, undo store, runner, selection and scripted load
  // UI, so the test can inspect all of them after a command.
  std::unique_ptr<FilterCommands> group(FilterDialogs& dialogs) {
    return std::make_unique<FilterCommands>(nullptr, slots_, undo_, runner_, selection_, ui_,
                                            dialogs, FilterCommands::Hooks{});
  }

  // Declaration order matters: undo_ is built from slots_ and runner_ from the five members above
  // it, so these must be declared first.
  ovdocs::ImageSlots slots_;
  ovedit::UndoStore undo_{slots_};
  EscapingUi ui_;
  ovdocs::LoadSettings settings_;
  TestSelection selection_;
  ovedit::EditRunner runner_{slots_, undo_, ui_, settings_, selection_};
  // The real dialogs open modally; tests drive them from an onModal handler.
  QtFilterDialogs real_{nullptr, nullptr};
  ScriptedDialogs scripted_;
};

}  // namespace

TEST_F(FilterDialogsTest, AColourBalanceClosedWithoutOkChangesNothing) {
  load(40, 30, 24);
  // A mirror first leaves a known undo entry, "Mirror Image", which a cancelled colour balance
  // must keep untouched.
  ASSERT_TRUE(runner_.run(*ovedit::plainOperation(ovcommands::CommandId::act_image_mirror_horiz, 24), 0));
  const OV_IMAGE undoBefore = undo_.undoImage(0);
  ScopedImage before(copyOfPicture());
  const auto commands = group(real_);
  // Three ways of closing the dialog without OK, each checked against the same expectations.
  const std::pair<const char*, std::function<void(ColourBalanceDialog*)>> closes[] = {
      {"Cancel",
       [](ColourBalanceDialog* d) {
         d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
       }},
      {"Escape", [](ColourBalanceDialog* d) { pressKey(d, Qt::Key_Escape); }},
      {"close", [](ColourBalanceDialog* d) { d->close(); }},
  };
  for (const auto& [how, close] : closes) {
    bool previewed = false;
    // In C++17 a lambda cannot capture a structured binding, so close is copied into an
    // init-capture.
    ovtest::onModal<ColourBalanceDialog>([&, close = close](ColourBalanceDialog* d) {
      // Moving a bar turns the live preview on; previewed records that it was on before the dialog
      // closed.
      d->bar(BalanceAxis::kCyanRed)->setValue(60);
      previewed = previewShown(picture());
      close(d);
    });
    EXPECT_FALSE(commands->colourBalance()) << how;
    EXPECT_TRUE(previewed) << how;
    EXPECT_FALSE(previewShown(picture())) << how;
    EXPECT_EQ(ovtest::differingPixels(picture(), before.get()), 0) << how;
    EXPECT_EQ(undo_.undoCaption(0), "Mirror Image") << how;
    EXPECT_EQ(undo_.undoImage(0), undoBefore) << how;
    // No half-made undo entry may remain after the dialog is dismissed.
    EXPECT_EQ(undo_.pendingImage(0), 0u) << how;
  }
}

TEST_F(FilterDialogsTest, OkCorrectsThePictureAsTheLibraryDoesAndRecordsIt) {
  const struct {
    BalanceRange range;
    BalanceAxis axis;
    int position;
    bool lock;
    std::optional<OV_RECT> selection;
  } rows[] = {
      {BalanceRange::kShadows, BalanceAxis::kCyanRed, 60, false, std::nullopt},
      {BalanceRange::kMidtones, BalanceAxis::kYellowBlue, -45, false, std::nullopt},
      {BalanceRange::kHighlights, BalanceAxis::kMagentaGreen, 30, true, std::nullopt},
      {BalanceRange::kMidtones, BalanceAxis::kCyanRed, -80, false, OV_RECT{5, 4, 24, 19}},
  };
  const auto commands = group(real_);
  for (const auto& row : rows) {
    // Each row starts from a fresh picture, so the corrections of earlier rows do not pile up.
    load(40, 30, 24);
    selection_.rect_ = row.selection;
    ScopedImage expected(copyOfPicture());
    ovtest::onModal<ColourBalanceDialog>([&row](ColourBalanceDialog* d) {
      d->rangeButton(row.range)->click();
      if (row.lock) d->lockRgb()->click();
      d->bar(row.axis)->setValue(row.position);
      // The edit box beside a bar shows the bar's position as text, e.g. "-45" for the second row.
      EXPECT_EQ(d->edit(row.axis)->text(), QString::number(row.position));
      d->okButton()->click();
    });
    ASSERT_TRUE(commands->colourBalance()) << row.position;

    // The expected picture is made by replaying on the model what the dialog was driven through:
    // the caps from reset, then the range, the lock and the caps from moving the bar, each handed
    // to the library before it corrects the copy, within the selection when the row has one.
    ColourBalanceModel model;
    std::vector<BalanceCaps> calls = model.reset();
    model.selectRange(row.range);
    model.setLockRgb(row.lock);
    for (const BalanceCaps& call : model.moveBar(row.axis, row.position)) calls.push_back(call);
    for (const BalanceCaps& call : calls) ColorBal_caps_set(call.type, call.value());
    Color_balance_correct(expected.get(), row.selection ? &*row.selection : nullptr, 0);
    EXPECT_EQ(ovtest::differingPixels(picture(), expected.get()), 0) << row.position;
    // The undo image is the picture before the correction, so it must differ from the corrected
    // one.
    EXPECT_GT(ovtest::differingPixels(picture(), undo_.undoImage(0)), 0) << row.position;
    EXPECT_FALSE(previewShown(picture())) << row.position;
    EXPECT_EQ(undo_.undoCaption(0), "Color Balance") << row.position;
    EXPECT_TRUE(slots_[0].info.modified) << row.position;
  }
}

TEST_F(FilterDialogsTest, TheOilPaintPreviewBrushFollowsTheReducedCopy) {
  // A picture 4000 pixels wide must be reduced to fit the preview panel's room, here by a scale
  // below 0.1.
  ScopedImage wide(ovtest::makeImage(4000, 300, 24));
  ScopedImage before(0);
  IG_image_duplicate(wide.get(), before.out());
  OilPaintDialog dialog(wide.get());
  const OilPreviewFit fit = OilPaintModel::fitPreview({4000, 300}, dialog.previewPanel()->room());
  EXPECT_EQ(dialog.fit().size, fit.size);
  EXPECT_LT(fit.scale(), 0.1);
  EXPECT_EQ(dialog.previewPanel()->image().size(), fit.size);
  EXPECT_EQ(dialog.level(), 5);
  // At the default level 5 the brush for the reduced copy comes out as 1.
  EXPECT_EQ(dialog.previewBrush(), 1u);  // 5 x scale is below 0.75
  for (const int level : {10, 15, 40, 100}) {
    dialog.levelControl()->box()->setValue(level);
    EXPECT_EQ(dialog.level(), level);
    // For each level the dialog's brush is the one the model derives from that level and the fit.
    EXPECT_EQ(dialog.previewBrush(), OilPaintModel::previewBrush(level, fit)) << level;
  }
  // The panel's image before a preview runs; the preview must replace it, then hide the progress
  // bar and clear the hint.
  const QImage fitted = dialog.previewPanel()->image();
  EXPECT_TRUE(dialog.preview());
  EXPECT_NE(dialog.previewPanel()->image(), fitted);
  EXPECT_TRUE(dialog.progressBar()->isHidden());
  EXPECT_TRUE(dialog.hint()->text().isEmpty());
  // Previewing works on the reduced copy only; the source picture keeps every pixel.
  EXPECT_EQ(ovtest::differingPixels(wide.get(), before.get()), 0);
}

TEST_F(FilterDialogsTest, EscapeOrAClickOnTheBarStopsTheOilPaintPreviewOnly) {
  ScopedImage picture(ovtest::makeImage(200, 150, 24));
  OilPaintDialog dialog(picture.get());
  // The dialog is shown so that events posted to it and its bar can be delivered.
  dialog.show();
  const QImage fitted = dialog.previewPanel()->image();
  const std::pair<const char*, std::function<void()>> stops[] = {
      {"Escape",
       [&] {
         // postEvent queues the press and Qt takes ownership of the event; it arrives while the
         // preview processes events.
         QApplication::postEvent(&dialog,
                                 new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
       }},
      {"bar",
       [&] {
         const QPointF at(4, 4);
         QApplication::postEvent(dialog.progressBar(),
                                 new QMouseEvent(QEvent::MouseButtonPress, at, at.toPoint(),
                                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
       }},
  };
  for (const auto& [what, stop] : stops) {
    stop();  // delivered at the preview's first progress report
    // A stopped preview returns false and puts the fitted image back, while the dialog stays open
    // and can preview again.
    EXPECT_FALSE(dialog.preview()) << what;
    EXPECT_EQ(dialog.previewPanel()->image(), fitted) << what;
    EXPECT_TRUE(dialog.isVisible()) << what;
    EXPECT_TRUE(dialog.previewButton()->isEnabled()) << what;
  }
}

TEST_F(FilterDialogsTest, APalettePictureResampledBecomes24Bit) {
  load(60, 40, 8);
  // A raw handle for now, because the resample below replaces it; it is wrapped only afterwards.
  OV_IMAGE expected = copyOfPicture();
  const auto commands = group(real_);
  bool stayedOpen = false;
  ovtest::onModal<ResampleDialog>([&stayedOpen](ResampleDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Resize / Resample Image");
    // Resampling pixels starts off, and the depth warning for a palette picture appears only once
    // it is checked.
    EXPECT_FALSE(d->resamplePixels()->isChecked());
    EXPECT_FALSE(d->depthWarning()->isVisible());
    d->resamplePixels()->click();
    EXPECT_TRUE(d->depthWarning()->isVisible());
    EXPECT_EQ(d->depthWarning()->text(), ResampleModel::depthWarning());

    d->widthBox()->setValue(0);  // refused: the model keeps its size
    EXPECT_TRUE(d->message()->isVisible());
    EXPECT_EQ(d->model().pixelWidth(), 60);
    d->okButton()->click();
    // Recorded after OK with the refused width: the dialog must still be open.
    stayedOpen = d->isVisible();

    d->percentMenu(false)->actions()[3]->trigger();  // 50 %
    EXPECT_FALSE(d->message()->isVisible());
    // Half of 60 x 40 gives 30 x 20.
    EXPECT_EQ(d->model().pixelWidth(), 30);
    EXPECT_EQ(d->model().pixelHeight(), 20);
    d->okButton()->click();
  });
  ASSERT_TRUE(commands->resample());
  EXPECT_TRUE(stayedOpen);
  // The picture is 24 bits deep after the command, while the undo entry keeps the 8-bit original
  // at 60 x 40.
  EXPECT_EQ(ovtest::shapeOf(picture()), "30x20x24");
  EXPECT_EQ(slots_[0].info.bitsPerPixel, 24);
  EXPECT_EQ(undo_.undoCaption(0), "Resample");
  EXPECT_EQ(ovtest::shapeOf(undo_.undoImage(0)), "60x40x8");
  // The copy goes through the same promotion and resample steps, so the command's result can be
  // compared pixel by pixel.
  ASSERT_EQ(IG_IP_color_promote(expected, 3), 0);
  ASSERT_EQ(RFX_image_resample(&expected, 30, 20, 4), 0);  // a new image for the one it deleted
  // Wrapped only now, because the resample gave expected a new handle.
  const ScopedImage resampled(expected);
  EXPECT_EQ(ovtest::differingPixels(picture(), resampled.get()), 0);
}

TEST_F(FilterDialogsTest, TheResampleCommandChangesThePictureOnlyWhenItRunsToItsEnd) {
  // escapeAtRun names the queue run at which Escape is pressed, 0 for none; shape is the picture's
  // width, height and depth afterwards.
  const struct {
    const char* what;
    int bits;
    ResampleCall call;
    bool setResolution;
    int escapeAtRun;
    const char* shape;  // afterwards
    bool recorded;
  } rows[] = {
      {"resampled", 24, ResampleCall::kResample, false, 0, "100x60x24", true},
      {"palette resampled", 8, ResampleCall::kResample, true, 0, "100x60x24", true},
      {"resized", 8, ResampleCall::kResize, false, 0, "100x60x8", true},
      {"resolution only", 24, ResampleCall::kNone, true, 0, "200x120x24", true},
      {"nothing changed", 24, ResampleCall::kNone, false, 0, "200x120x24", false},
      {"Escape at once", 8, ResampleCall::kResample, false, 1, "200x120x8", false},
      {"Escape in the resample", 24, ResampleCall::kResample, false, 3, "200x120x24", false},
      {"Escape in a resize", 24, ResampleCall::kResize, true, 1, "200x120x24", false},
  };
  // Scripted answers let each row pick the size, the call and the resolution without a dialog.
  const auto commands = group(scripted_);
  for (const auto& row : rows) {
    load(200, 120, row.bits);
    ScopedImage before(copyOfPicture());
    ui_.runs = 0;
    ui_.escapeAtRun = row.escapeAtRun;
    ui_.escape = false;
    // Every row asks for 100 x 60, at 300 dpi when the resolution is set; e.g. "Escape in the
    // resample" presses Escape at the third queue run, so the picture stays 200x120x24 and nothing
    // is recorded.
    scripted_.answer = ResampleResult{100, 60, row.setResolution ? 300 : 96, 96, row.call, 4,
                                      row.bits <= 8, row.setResolution};
    EXPECT_EQ(commands->resample(), row.recorded) << row.what;
    EXPECT_EQ(ovtest::shapeOf(picture()), row.shape) << row.what;
    // The test expects an empty caption when nothing is recorded, so no entry from an earlier row
    // may survive the reload.
    EXPECT_EQ(undo_.undoCaption(0), row.recorded ? "Resample" : "") << row.what;
    EXPECT_EQ(undo_.pendingImage(0), 0u) << row.what;
    EXPECT_GE(ui_.runs, row.escapeAtRun) << row.what;  // the Escape was pressed
    // When the command does not finish, both pixels and the slot's depth must be as loaded.
    if (!row.recorded) {
      EXPECT_EQ(ovtest::differingPixels(picture(), before.get()), 0) << row.what;
      EXPECT_EQ(slots_[0].info.bitsPerPixel, row.bits) << row.what;
    } else {
      EXPECT_EQ(slots_[0].info.resolutionX, row.setResolution ? 300 : 96) << row.what;
    }
  }
}

TEST_F(FilterDialogsTest, OilPaintPaintsThePictureAtItsLevelUnlessEscapeStopsIt) {
  const auto commands = group(scripted_);
  scripted_.level = 4;
  // 0 lets the paint run to its end; 1 presses Escape at the first queue run.
  for (const int escapeAtRun : {0, 1}) {
    load(60, 40, 24);
    ScopedImage expected(copyOfPicture());
    ui_.runs = 0;
    ui_.escapeAtRun = escapeAtRun;
    ui_.escape = false;
    const bool painted = escapeAtRun == 0;
    EXPECT_EQ(commands->oilPaint(), painted) << escapeAtRun;
    if (painted) {
      // Only a finished paint changes the picture, so only then is the copy painted with the
      // library at level 4; otherwise it stays the untouched original.
      ASSERT_EQ(OilPaintImage(expected.get(), nullptr, 4), 0);
    }
    EXPECT_EQ(ovtest::differingPixels(picture(), expected.get()), 0) << escapeAtRun;
    EXPECT_EQ(undo_.undoCaption(0), painted ? "Oil Paint" : "") << escapeAtRun;
  }
}
