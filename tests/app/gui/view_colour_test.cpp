// The view background colour: the start rule, "Select Color", "Use Custom Color", the colour
// dialog's custom colours in "color.lst", and stored colours as Qt colours.
#include "documents/view_colour.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>

#include "commands/command_set.h"
#include "documents/image_slots.h"
#include "documents/image_view.h"
#include "modal_dialog.h"
#include "ovengine/ovengine.h"
#include "platform/colour_ref.h"
#include "settings/color_list.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "documents/title_mode.h"
#include "test_images.h"

using namespace ovdocs;

namespace {

// Checks ViewColour, which picks the view background from bit 0x40 of the stored title mode and
// the colour stored under ScreenSetUp, then applies it to the panel, the image view and the
// engine's background of slot 0's image. Each test sets both values through create(), which builds
// a TitleMode and a ViewColour over them, binds the colour commands to a CommandSet and swaps the
// colour dialog for a recorder that counts calls and returns answer_. Tests that loop delete
// colour_ themselves before the next create(); the last test runs the real dialog instead.
constexpr quint32 kRed = 0x0000FF;  // 0x00BBGGRR
// Stored, this is 0xFF8000: red 0 in the low byte, green 128 (0x80) in the middle and blue 255
// (0xFF) in the high byte, as SelectColourAppliesStoresAndSetsTheBit checks.
const QColor kChosen(0, 128, 255);

QColor desktop() {
  return QApplication::palette().color(QPalette::Active, QPalette::Window);
}

class ViewColourTest : public SettingsTest {
 protected:
  // The 8 x 8, 24-bit image in slot 0 lets expectShown read back the background the engine keeps
  // for it.
  void SetUp() override {
    SettingsTest::SetUp();
    store_ = std::make_unique<ovsettings::RegStore>();
    panel_ = std::make_unique<QWidget>();
    view_ = new ovdocs::ImageView(slots_, panel_.get());
    slots_[0].image = ovtest::makeImage(8, 8, 24);
  }
  // colour_ is only forgotten, not deleted; the panel that view_ and colour_ were given goes
  // before the slot images are cleared, and mode_ goes before store_, which it was built over.
  void TearDown() override {
    colour_ = nullptr;
    panel_.reset();
    slots_.clearAll();
    mode_.reset();
    store_.reset();
    SettingsTest::TearDown();
  }
  // An empty `stored` deletes MS_BackColor rather than writing zero, so "nothing stored" means the
  // value is absent. A failing write ends only this helper, since ASSERT_TRUE returns from the
  // function it is in.
  void create(quint32 mode, std::optional<quint32> stored) {
    ASSERT_TRUE(
        store_->writeDword(ovsettings::RegStore::sectionPath("Default"), "MS_Title_Mode", mode));
    if (stored)
      ASSERT_TRUE(store_->writeDword(backColourKey(), "MS_BackColor", *stored));
    else
      ASSERT_TRUE(store_->deleteValue(backColourKey(), "MS_BackColor"));
    mode_ = std::make_unique<TitleMode>(*store_);
    colour_ = new ViewColour(*mode_, *store_, panel_.get(), view_);
    commands_ = std::make_unique<ovcommands::CommandSet>();
    colour_->bindTo(*commands_);
    // The recorder counts each call in asked_, keeps the colour the dialog would start at, and
    // returns answer_, where nullopt plays a cancelled dialog.
    colour_->setChooser([this](QWidget*, const QColor& initial) {
      ++asked_;
      initial_ = initial;
      return answer_;
    });
    colour_->setAppliedHook([this](const QColor& c) { applied_.push_back(c); });
  }
  static QString backColourKey() { return ovsettings::RegStore::sectionPath("ScreenSetUp"); }
  // valueExists is asked first so an absent value reads as nullopt rather than as readDword's
  // default 0.
  std::optional<quint32> storedColour() const {
    if (!store_->valueExists(backColourKey(), "MS_BackColor")) return std::nullopt;
    return store_->readDword(backColourKey(), "MS_BackColor", 0);
  }
  quint32 storedMode() const {
    return store_->readDword(ovsettings::RegStore::sectionPath("Default"), "MS_Title_Mode", 0);
  }
  // What the panel, the view and the engine's background of slot 0's image show.
  void expectShown(const QColor& c) {
    EXPECT_EQ(panel_->palette().color(QPalette::Window).rgb(), c.rgb());
    EXPECT_TRUE(panel_->autoFillBackground());
    EXPECT_EQ(view_->viewColour().rgb(), c.rgb());
    OV_RGB engine{};
    ASSERT_EQ(IG_display_desktop_pattern_get(slots_[0].image, nullptr, nullptr, &engine, nullptr),
              0);
    EXPECT_EQ(QColor(engine.r, engine.g, engine.b).rgb(), c.rgb());
  }

  std::unique_ptr<ovsettings::RegStore> store_;
  std::unique_ptr<TitleMode> mode_;
  ovdocs::ImageSlots slots_;
  std::unique_ptr<QWidget> panel_;
  ovdocs::ImageView* view_ = nullptr;
  ViewColour* colour_ = nullptr;
  std::unique_ptr<ovcommands::CommandSet> commands_;
  std::optional<QColor> answer_;
  int asked_ = 0;
  QColor initial_;
  std::vector<QColor> applied_;
};

// Only a set 0x40 bit together with a real stored colour keeps the custom colour: kRed, 0x0000FF,
// shows as QColor(255, 0, 0). In every other row start() shows the desktop colour and leaves 0x40
// cleared in the stored mode, and in no row does it call the chooser.
TEST_F(ViewColourTest, StartRule) {
  const struct {
    quint32 mode;
    std::optional<quint32> stored;
    bool custom;
    QColor shown;
  } cases[] = {
      {49 | 0x40, kRed, true, QColor(255, 0, 0)},
      {49 | 0x40, ovplatform::kDesktopColour, false, desktop()},  // "none" stored: the bit goes
      {49 | 0x40, std::nullopt, false, desktop()},
      {49, kRed, false, desktop()},  // a stored colour alone is not used
      {49, std::nullopt, false, desktop()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    SCOPED_TRACE(c.stored.value_or(0xDEAD));
    create(c.mode, c.stored);
    colour_->start();
    EXPECT_EQ(mode_->has(kCustomViewColour), c.custom);
    EXPECT_EQ(storedMode() & 0x40, c.custom ? 0x40u : 0u);
    EXPECT_EQ(colour_->useCustomAction()->isChecked(), c.custom);
    expectShown(c.shown);
    ASSERT_FALSE(applied_.empty());
    EXPECT_EQ(applied_.back().rgb(), c.shown.rgb());
    EXPECT_EQ(asked_, 0);
    applied_.clear();
    delete colour_;
  }
}

TEST_F(ViewColourTest, SelectColourAppliesStoresAndSetsTheBit) {
  create(49, std::nullopt);
  colour_->start();
  answer_ = kChosen;
  colour_->selectAction()->trigger();
  EXPECT_EQ(asked_, 1);
  EXPECT_EQ(initial_.rgb(), desktop().rgb());  // the dialog starts at the current colour
  EXPECT_EQ(storedColour(), std::optional<quint32>(0xFF8000));
  EXPECT_EQ(storedMode(), 49u | 0x40);
  EXPECT_TRUE(colour_->useCustomAction()->isChecked());
  expectShown(kChosen);
}

TEST_F(ViewColourTest, SameColourOrCancelChangesNothing) {
  create(49, std::nullopt);
  colour_->start();
  answer_ = desktop();
  colour_->selectColour();
  answer_ = std::nullopt;
  colour_->selectColour();
  EXPECT_EQ(asked_, 2);
  EXPECT_EQ(storedColour(), std::nullopt);
  EXPECT_EQ(storedMode(), 49u);
  EXPECT_FALSE(colour_->useCustomAction()->isChecked());
  EXPECT_EQ(applied_.size(), 1u);  // the start only
}

TEST_F(ViewColourTest, UseCustomColourOffAppliesTheDesktopColourAndKeepsTheStoredOne) {
  create(49 | 0x40, kRed);
  colour_->start();
  // Turning the check off clears only the bit; kRed stays stored, so turning it on again shows red
  // without the chooser.
  colour_->useCustomAction()->trigger();
  EXPECT_EQ(storedMode(), 49u);
  EXPECT_FALSE(colour_->useCustomAction()->isChecked());
  expectShown(desktop());
  EXPECT_EQ(storedColour(), std::optional<quint32>(kRed));
  // On again: the stored colour without asking.
  colour_->useCustomAction()->trigger();
  EXPECT_EQ(asked_, 0);
  EXPECT_EQ(storedMode(), 49u | 0x40);
  EXPECT_TRUE(colour_->useCustomAction()->isChecked());
  expectShown(QColor(255, 0, 0));
}

TEST_F(ViewColourTest, UseCustomColourWithNothingStoredAsksForOne) {
  for (const bool choose : {false, true}) {
    SCOPED_TRACE(choose);
    create(49, std::nullopt);
    colour_->start();
    // create() does not reset asked_, so without this the second pass would count the first pass's
    // call too.
    asked_ = 0;
    answer_ = choose ? std::optional<QColor>(kChosen) : std::nullopt;
    colour_->useCustomAction()->trigger();
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(colour_->useCustomAction()->isChecked(), choose);
    EXPECT_EQ(storedMode() & 0x40, choose ? 0x40u : 0u);
    expectShown(choose ? kChosen : desktop());
    delete colour_;
  }
}

// Stored colours keep red in the low byte and blue in the high one. QColor::fromHsv(0, 255, 255)
// is pure red built in HSV, so the conversion must work from any colour spec.
TEST(ColourRef, StoredColoursAndSystemColours) {
  EXPECT_EQ(ovplatform::colourFromColorRef(0xFF8000), QColor(0, 128, 255));
  EXPECT_EQ(ovplatform::colourFromColorRef(0x000000FF), QColor(255, 0, 0));
  EXPECT_EQ(ovplatform::colorRefFromColour(QColor(0, 128, 255)), 0xFF8000u);
  EXPECT_EQ(ovplatform::colorRefFromColour(QColor::fromHsv(0, 255, 255)), 0x0000FFu);
  EXPECT_EQ(ovplatform::colourFromColorRef(ovplatform::kDesktopColour), desktop());
}

// The real dialog: custom colours come from "color.lst" and edits go back to it.
TEST_F(ViewColourTest, ColourDialogKeepsTheCustomColoursInTheColourList) {
  // Entry 0 is written to color.lst before the dialog opens; the onModal handler then reads it
  // back as custom colour 0, QColor(0x56, 0x34, 0x12) in the same low-byte-red order, sets custom
  // colour 3 and accepts kChosen.
  ovsettings::ColorList list;
  list.setColour(0, 0x123456);
  ASSERT_TRUE(list.save(ovsettings::ColorList::filePath()));
  QColor shownCustom;
  ovtest::onModal<QColorDialog>([&](QColorDialog* dialog) {
    shownCustom = QColorDialog::customColor(0);
    QColorDialog::setCustomColor(3, QColor(1, 2, 3));
    dialog->setCurrentColor(kChosen);
    dialog->accept();
  });
  const std::optional<QColor> chosen = chooseColourInDialog(nullptr, Qt::white);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->rgb(), kChosen.rgb());
  EXPECT_EQ(shownCustom, QColor(0x56, 0x34, 0x12));
  // The list on disk keeps entry 0 and gains entry 3, QColor(1, 2, 3) stored as 0x030201.
  const auto saved = ovsettings::ColorList::load(ovsettings::ColorList::filePath());
  EXPECT_EQ(saved.colour(0), 0x123456u);
  EXPECT_EQ(saved.colour(3), 0x030201u);

  ovtest::onModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
  EXPECT_FALSE(chooseColourInDialog(nullptr, Qt::white).has_value());
}

}  // namespace
