// The brush palettes as the user works them: what is changed is kept when a palette goes and
// reaches the library at once, "Pick Color" and the swatches bring colours in, the threshold
// memory and "Color Range" of "Replace Color", the red-eye defaults, closing hands the mouse
// back, and the palettes share one stored place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "modal_dialog.h"
#include "rasterfx32/rasterfx32.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "tools/air_brush_palette.h"
#include "tools/clone_palette.h"
#include "tools/colour_swap_palette.h"
#include "tools/red_eye_palette.h"

using namespace ovtools;
using ovsettings::RegStore;

namespace {

// Each test gets a fresh RegStore, released before the settings environment is torn down, so
// stored palette values never carry over between tests.
class BrushPalettesTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    store_ = std::make_unique<RegStore>();
  }
  void TearDown() override {
    store_.reset();
    SettingsTest::TearDown();
  }

  // Hooks that record what the palette asked of the tools.
  PaletteHooks hooks() {
    // In order: a colour-pick request stores its callback in picked_, then the restart,
    // outline-change and close requests each bump a counter. The members are shared, so counts add
    // up across every palette made in one test.
    return {[this](std::function<void(QRgb)> picked) { picked_ = std::move(picked); },
            [this] { ++restarts_; }, [this] { ++cursor_changes_; }, [this] { ++closes_; }};
  }

  std::unique_ptr<RegStore> store_;
  std::function<void(QRgb)> picked_;
  int restarts_ = 0;
  int cursor_changes_ = 0;
  int closes_ = 0;
};

// Reads the library's current value for `item`. It stays 0 if the get call writes nothing.
int32_t redEyeInLibrary(RedEyeItem item) {
  int32_t value = 0;
  RFX_REDEYE_caps_get(static_cast<uint32_t>(item), &value);
  return value;
}

// A mouse context-menu event at (2, 2). On a threshold memory button this stores the current
// threshold in it.
void rightClick(QWidget* widget) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                          widget->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(widget, &event);
}

// Pumps events for up to 3000 ms and returns `done()` as checked once more at the end, so a
// condition met on the last pass still counts.
bool waitFor(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// `close` is fetched from the palette before the palette is moved into the struct. The pointer is
// only valid while `palette` lives.
struct Made {
  std::unique_ptr<BrushPalette> palette;
  QPushButton* close;
};

// The template lets kPalettes hold one plain function pointer per palette type.
template <class Palette>
Made make(RegStore& store, PaletteHooks hooks) {
  auto palette = std::make_unique<Palette>(store, std::move(hooks));
  QPushButton* close = palette->closeButton();
  return {std::move(palette), close};
}

const struct {
  const char* title;
  Made (*make)(RegStore&, PaletteHooks);
} kPalettes[] = {
    {"Red Eye / Air Brush", &make<AirBrushPalette>},
    {"Cloning", &make<ClonePalette>},
    {"Replace Color", &make<ColourSwapPalette>},
    {"Red Eye Reduction", &make<RedEyePalette>},
};

}  // namespace

// The blend position is in tenths of a percent, so 300 gives " Blend 30.00%". Colours are packed
// with blue in the high byte: qRgb(0x11, 0x22, 0x33) becomes 0x332211, and colourTriple reads that
// value back byte by byte from the high end. The grid's colours run from black to white with no
// repeats.
TEST(BrushPaletteValues, ReachTheLibraryInItsOwnTerms) {
  EXPECT_EQ(blendCaption(300), " Blend 30.00%");
  EXPECT_EQ(blendCaption(1), " Blend 0.10%");
  EXPECT_EQ(blendCaption(1000), " Blend 100.00%");
  EXPECT_EQ(colourTriple(0x332211), (std::array<uint8_t, 3>{0x33, 0x22, 0x11}));  // B, G, R
  EXPECT_EQ(colourFromRgb(qRgb(0x11, 0x22, 0x33)), 0x332211u);
  const std::array<quint32, kColourGridSize> grid = colourGridColours();
  EXPECT_EQ(grid.front(), 0x000000u);
  EXPECT_EQ(grid.back(), 0xFFFFFFu);
  EXPECT_EQ(std::set<quint32>(grid.begin(), grid.end()).size(), grid.size());

  const struct {
    qint32 selector, shown;
  } channels[] = {{8, 8}, {1, 1}, {2, 2}, {4, 4}, {3, 8}, {0, 8}, {-1, 8}};
  // Channel selectors 1, 2, 4 and 8 are shown as they are; 3, 0 and -1 are all shown as 8.
  for (const auto& c : channels) EXPECT_EQ(shownChannels(c.selector), c.shown) << c.selector;

  RedEyeRecord kept;
  kept.threshold = 50;
  kept.setRestoresDefault(false);
  // A kept threshold survives showing, unless the record restores defaults, in which case
  // kDefaultThreshold comes back.
  EXPECT_EQ(redEyeOnShowing(kept).threshold, 50);
  kept.setRestoresDefault(true);
  EXPECT_EQ(redEyeOnShowing(kept).threshold, RedEyeRecord::kDefaultThreshold);
}

// Each `work` builds its palette inside the lambda, so the palette is destroyed before `check`
// reads the store. A passing check therefore shows the values were stored by then.
TEST_F(BrushPalettesTest, ChangesAreKeptWhenThePaletteGoes) {
  const struct {
    const char* what;
    std::function<void(RegStore&, const PaletteHooks&)> work;  // makes, changes and ends it
    std::function<void(const RegStore&)> check;
  } cases[] = {
      {"air brush",
       [](RegStore& store, const PaletteHooks& hooks) {
         AirBrushPalette palette(store, hooks);
         palette.blendBar()->setValue(555);
         EXPECT_EQ(palette.blendLabel()->text(), " Blend 55.50%");
         palette.sizeBox()->setValue(42);
         EXPECT_EQ(palette.sizeBar()->value(), 42);
         palette.rectButton()->click();
         palette.softEdgeBox()->click();
         // Grid colour 9 is stored as 0x0000FF, with red in the low byte.
         palette.gridColour(9)->click();  // red
       },
       [](const RegStore& store) {
         const AirBrushSettings s = AirBrushSettings::load(store);
         EXPECT_EQ(s.blendPosition, 555);
         EXPECT_EQ(s.brushWidth, 42);
         EXPECT_FALSE(s.ellipse);
         EXPECT_FALSE(s.softEdge);
         EXPECT_EQ(s.colour, 0x0000FFu);
       }},
      {"cloning",
       [](RegStore& store, const PaletteHooks& hooks) {
         ClonePalette palette(store, hooks);
         palette.sizeBar()->setValue(30);
         EXPECT_EQ(palette.sizeBox()->value(), 30);
         palette.transparencyBox()->setValue(12);
         palette.lockBox()->click();
         palette.rectangleButton()->click();
       },
       [](const RegStore& store) {
         const CloneSettings s = CloneSettings::load(store);
         EXPECT_EQ(s.size, 30);
         EXPECT_EQ(s.transparency, 12);
         EXPECT_TRUE(s.lockSource);
         EXPECT_FALSE(s.ellipse);
       }},
      {"replace color",
       [](RegStore& store, const PaletteHooks& hooks) {
         ColourSwapPalette palette(store, hooks);
         palette.thresholdBox()->setValue(77);
         palette.sizeBar()->setValue(33);
         palette.invertBox()->click();
         palette.rectButton()->click();
       },
       [](const RegStore& store) {
         const ColourSwapRecord r = ColourSwapRecord::load(store);
         EXPECT_EQ(r.threshold, 77.0);
         EXPECT_EQ(r.brushSize, 33);
         EXPECT_TRUE(r.inverted());
         EXPECT_FALSE(r.ellipse());
       }},
      {"red eye",
       [](RegStore& store, const PaletteHooks& hooks) {
         RedEyePalette palette(store, hooks);
         palette.restoreBox()->click();
         palette.thresholdBar()->setValue(45);
         EXPECT_EQ(palette.thresholdText()->text(), "25");
         palette.toleranceBar()->setValue(10);
         EXPECT_EQ(palette.toleranceText()->text(), "10");
       },
       [](const RegStore& store) {
         const RedEyeRecord r = RedEyeRecord::load(store);
         EXPECT_FALSE(r.restoresDefault());
         EXPECT_EQ(r.threshold, 45);
         EXPECT_EQ(r.tolerance, 10);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.work(*store_, hooks());
    c.check(*store_);
  }
}

// A stored size of 100000 shows as the bar's end, 200, in both the box and the bar.
TEST_F(BrushPalettesTest, AStoredSizeBeyondTheBarShowsAsItsEnd) {
  ASSERT_TRUE(store_->writeInteger(RegStore::sectionPath(AirBrushSettings::kSection), "BrushWidth",
                                   100000));
  ASSERT_TRUE(store_->writeInteger(RegStore::sectionPath(CloneSettings::kSection), "Size", 100000));
  AirBrushPalette airBrush(*store_, hooks());
  EXPECT_EQ(airBrush.sizeBox()->value(), 200);
  EXPECT_EQ(airBrush.sizeBar()->value(), 200);
  ClonePalette clone(*store_, hooks());
  EXPECT_EQ(clone.sizeBox()->value(), 200);
  EXPECT_EQ(clone.sizeBar()->maximum(), 200);
}

// The pick button hands its callback to the hooks. Calling it with qRgb(10, 20, 30) stores
// 0x1E140A and repaints the swatch. The swatch then offers that colour to the chooser, and the
// chooser's (1, 2, 3) becomes 0x030201.
TEST_F(BrushPalettesTest, PickColorTakesTheColourClickedOnThePicture) {
  {
    AirBrushPalette palette(*store_, hooks());
    palette.pickButton()->click();
    ASSERT_TRUE(picked_);
    picked_(qRgb(10, 20, 30));
    EXPECT_EQ(palette.settings().colour, 0x1E140Au);
    EXPECT_EQ(palette.swatch()->colour(), 0x1E140Au);
    // The swatch opens the colour dialog on the colour shown.
    QColor offered;
    palette.setColourChooser([&](QWidget*, const QColor& initial) {
      offered = initial;
      return std::optional<QColor>(QColor(1, 2, 3));
    });
    palette.swatch()->click();
    EXPECT_EQ(offered, QColor(10, 20, 30));
    EXPECT_EQ(palette.settings().colour, 0x030201u);
    palette.blendButton()->click();
    EXPECT_EQ(restarts_, 1);
    // This last request leaves picked_ holding a callback of a palette about to be destroyed.
    // Calling it afterwards must leave the stored colour at 0x030201.
    palette.pickButton()->click();
  }
  picked_(qRgb(40, 50, 60));  // after the palette has gone: nothing happens
  EXPECT_EQ(AirBrushSettings::load(*store_).colour, 0x030201u);

  // Each pick button replaces picked_, so each answer goes to the button clicked just before it:
  // the target gets 0x030201 and the replacement 0x060504.
  ColourSwapPalette swap(*store_, hooks());
  swap.pickTargetButton()->click();
  picked_(qRgb(1, 2, 3));
  swap.pickReplaceButton()->click();
  picked_(qRgb(4, 5, 6));
  EXPECT_EQ(swap.record().targetColour, 0x030201u);
  EXPECT_EQ(swap.targetSwatch()->colour(), 0x030201u);
  EXPECT_EQ(swap.record().replaceColour, 0x060504u);
  EXPECT_EQ(swap.pickTargetButton()->toolTip(),
            "Click To Select The Target Color (Color To Be Replaced)");
}

// Only size and shape changes ask for a new outline: two from the air brush, none from soft edge
// or blend, and one each from the replace-colour and clone sizes, for four in all.
TEST_F(BrushPalettesTest, SizeAndShapeChangesAskForANewOutline) {
  AirBrushPalette airBrush(*store_, hooks());
  airBrush.sizeBox()->setValue(7);
  airBrush.rectButton()->click();
  EXPECT_EQ(cursor_changes_, 2);
  airBrush.softEdgeBox()->click();
  airBrush.blendBar()->setValue(20);
  EXPECT_EQ(cursor_changes_, 2);
  ColourSwapPalette swap(*store_, hooks());
  swap.sizeBar()->setValue(9);
  ClonePalette clone(*store_, hooks());
  clone.sizeBox()->setValue(9);
  EXPECT_EQ(cursor_changes_, 4);
}

// The stored channel choice reaches the library as soon as the palette is built. A right-click
// stores 60 in memory button 3, and a plain click recalls it. Button 1 recalls 20.
TEST_F(BrushPalettesTest, ReplaceColorRemembersThresholdsAndChoosesChannels) {
  ColourSwapRecord stored;
  stored.channels = ColourSwapRecord::kGreen;
  ASSERT_TRUE(stored.save(*store_));
  {
    ColourSwapPalette palette(*store_, hooks());
    EXPECT_EQ(libraryChannels(), ColourSwapRecord::kGreen);
    palette.thresholdBox()->setValue(60);
    rightClick(palette.memoryButton(3));
    EXPECT_EQ(palette.memoryButton(3)->text(), "60");
    palette.thresholdBox()->setValue(10);
    palette.memoryButton(3)->click();
    EXPECT_EQ(palette.thresholdBar()->value(), 60);
    palette.memoryButton(1)->click();
    EXPECT_EQ(palette.thresholdBox()->value(), 20);

    // Registered before advancedButton is clicked because the Color Range dialog opens modally
    // from that click. Accepting it with Blue passes Blue to the library and, once the palette is
    // gone, to the store.
    ovtest::onModal<ColourRangeDialog>([](ColourRangeDialog* dialog) {
      EXPECT_EQ(dialog->windowTitle(), "Color Range");
      EXPECT_TRUE(dialog->choice(ColourSwapRecord::kGreen)->isChecked());
      dialog->choice(ColourSwapRecord::kBlue)->click();
      dialog->accept();
    });
    palette.advancedButton()->click();
    EXPECT_EQ(libraryChannels(), ColourSwapRecord::kBlue);
  }
  const ColourSwapRecord kept = ColourSwapRecord::load(*store_);
  EXPECT_EQ(kept.memoryButton(3), 60);
  EXPECT_EQ(kept.channels, ColourSwapRecord::kBlue);
  EXPECT_EQ(kept.threshold, 20.0);
}

// With restore-default off, the stored 50 and 10 reach the library when the palette is built, and
// every bar change is passed on at once. "Default" sets 36 and 27.
TEST_F(BrushPalettesTest, RedEyeValuesReachTheLibraryAndDefaultsComeBack) {
  RedEyeRecord stored;
  stored.threshold = 50;
  stored.tolerance = 10;
  stored.setRestoresDefault(false);
  ASSERT_TRUE(stored.save(*store_));
  {
    RedEyePalette palette(*store_, hooks());
    EXPECT_TRUE(palette.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(redEyeInLibrary(RedEyeItem::kThreshold), 50);
    EXPECT_EQ(redEyeInLibrary(RedEyeItem::kTolerance), 10);
    EXPECT_EQ(palette.thresholdText()->text(), "30");
    palette.toleranceBar()->setValue(12);
    EXPECT_EQ(redEyeInLibrary(RedEyeItem::kTolerance), 12);
    palette.defaultButton()->click();
    EXPECT_EQ(redEyeInLibrary(RedEyeItem::kThreshold), 36);
    EXPECT_EQ(redEyeInLibrary(RedEyeItem::kTolerance), 27);
    EXPECT_EQ(palette.thresholdText()->text(), "16");
  }

  // Ticked, the palette starts from the defaults and goes back to them when shown again.
  stored.setRestoresDefault(true);
  // The record is written with 50 and 10 still in it. A palette that restores defaults must ignore
  // them, start at 36, and return to 36 and 27 whenever it is shown again.
  ASSERT_TRUE(store_->writeRecord(kRedEyeLocation, stored));  // as written, 50 and 10
  RedEyePalette palette(*store_, hooks());
  EXPECT_EQ(palette.thresholdBar()->value(), 36);
  EXPECT_EQ(redEyeInLibrary(RedEyeItem::kThreshold), 36);
  palette.show();
  palette.thresholdBar()->setValue(55);
  EXPECT_EQ(redEyeInLibrary(RedEyeItem::kThreshold), 55);
  palette.hide();
  palette.show();
  EXPECT_EQ(palette.thresholdBar()->value(), 36);
  EXPECT_EQ(palette.toleranceBar()->value(), 27);
  EXPECT_EQ(redEyeInLibrary(RedEyeItem::kThreshold), 36);
}

// Hiding a palette does not call the close hook. Only the close button does, exactly once, and it
// also hides the palette.
TEST_F(BrushPalettesTest, EachIsAToolWindowThatHandsTheMouseBackWhenClosed) {
  for (const auto& p : kPalettes) {
    SCOPED_TRACE(p.title);
    const int before = closes_;
    Made made = p.make(*store_, hooks());
    BrushPalette& palette = *made.palette;
    EXPECT_EQ(palette.windowTitle(), p.title);
    EXPECT_EQ(palette.windowType(), Qt::Tool);
    EXPECT_TRUE(palette.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(palette.isModal());
    palette.show();
    palette.hide();  // another tool took over: the mouse stays with it
    EXPECT_EQ(closes_, before);
    palette.show();
    made.close->click();
    EXPECT_FALSE(palette.isVisible());
    EXPECT_EQ(closes_, before + 1);
  }
}

// The clone palette's move is stored under the RedeyeDlg keys of "Location", which the red-eye
// palette then opens at. waitFor is needed because the position is stored only after the move has
// been processed.
TEST_F(BrushPalettesTest, APaletteMovedWhileShownIsWhereTheNextOneOpens) {
  const QString location = RegStore::sectionPath("Location");
  const auto stored = [&] {
    return QPoint(store_->readInteger(location, "RedeyeDlg_Left", -1),
                  store_->readInteger(location, "RedeyeDlg_Top", -1));
  };
  {
    ClonePalette clone(*store_, hooks());
    clone.show();
    clone.move(123, 145);
    EXPECT_TRUE(waitFor([&] { return stored() == clone.pos(); }));
    EXPECT_EQ(stored().x(), 123);
  }
  RedEyePalette redEye(*store_, hooks());
  redEye.show();
  EXPECT_EQ(redEye.pos(), stored());
}
