// The title line over the main view: its text and alignment, its pop-up menu writing the
// title mode, showing and hiding it in its splitter, and the custom font.
#include "documents/title_line.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSplitter>

#include "commands/command_set.h"
#include "settings/custom_fonts.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "documents/title_mode.h"

using namespace ovdocs;

namespace {

// A path with folders and an extension, so the path, extension and case bits each change the
// visible text.
const QString kFile = "/pics/sea/beach.jpg";

class TitleLineTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    store_ = std::make_unique<ovsettings::RegStore>();
  }
  // The splitter owns the title line as its child, so it is reset first and takes the line away
  // before the command set, mode and store the line was bound to and built on.
  void TearDown() override {
    splitter_.reset();
    commands_.reset();
    mode_.reset();
    store_.reset();
    SettingsTest::TearDown();
  }
  // The line above a stand-in for the main view, as the window holds them.
  void create(std::optional<quint32> storedMode = std::nullopt) {
    // Written before the TitleMode is built, so the mode starts from this value.
    if (storedMode) setDword("Default", "MS_Title_Mode", *storedMode);
    mode_ = std::make_unique<TitleMode>(*store_);
    splitter_ = std::make_unique<QSplitter>(Qt::Vertical);
    title_ = new TitleLine(*mode_, *store_, splitter_.get());
    commands_ = std::make_unique<ovcommands::CommandSet>();
    title_->bindTo(*commands_);
    splitter_->addWidget(new QWidget);
    splitter_->resize(500, 400);
    title_->applyHeight();
    splitter_->show();
    // Lets showing and layout finish, so the splitter sizes the tests read are settled.
    QApplication::processEvents();
  }
  void setDword(const char* section, const char* name, quint32 value) {
    ASSERT_TRUE(store_->writeDword(ovsettings::RegStore::sectionPath(section), name, value));
  }
  quint32 storedMode() const {
    // 0xDEAD as the fallback tells a mode that was never written apart from any real one.
    return store_->readDword(ovsettings::RegStore::sectionPath("Default"), "MS_Title_Mode", 0xDEAD);
  }
  // The title line is the splitter's first pane, so its height is the first size.
  int titlePane() const { return splitter_->sizes().at(0); }
  void trigger(const char* name) {
    QAction* a = title_->action(name);
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
    QApplication::processEvents();
  }

  std::unique_ptr<ovsettings::RegStore> store_;
  std::unique_ptr<TitleMode> mode_;
  std::unique_ptr<QSplitter> splitter_;
  std::unique_ptr<ovcommands::CommandSet> commands_;
  TitleLine* title_ = nullptr;
};

// A non-empty description replaces the path; an empty path with no description gives empty text.
TEST_F(TitleLineTest, TextFollowsTheModeAndTheDescription) {
  create();
  EXPECT_EQ(title_->objectName(), "lbl_title");
  title_->setSource(kFile, "");
  EXPECT_EQ(title_->text(), kFile);
  title_->setSource(kFile, "Sunset");
  EXPECT_EQ(title_->text(), "Sunset");
  title_->setSource("", "");
  EXPECT_EQ(title_->text(), "");
}

TEST_F(TitleLineTest, LongTextStartsAtTheLeftShortTextIsCentred) {
  create();
  title_->setSource(kFile, "");
  EXPECT_TRUE(title_->alignment() & Qt::AlignHCenter);
  // 400 W's are wider than the 500-pixel splitter, so the text switches to left alignment.
  title_->setSource(kFile, QString(400, QChar('W')));
  EXPECT_TRUE(title_->alignment() & Qt::AlignLeft);
  // Widening the label centres the same text again.
  splitter_->resize(8000, 400);
  QApplication::processEvents();
  // 100 W's fit in 8000 pixels, and the alignment is worked out again when setSource runs.
  title_->setSource(kFile, QString(100, QChar('W')));
  EXPECT_TRUE(title_->alignment() & Qt::AlignHCenter);
}

TEST_F(TitleLineTest, MenuInOrderWithChecksFromTheMode) {
  create();
  QStringList captions;
  for (QAction* a : title_->menu()->actions()) captions << a->text();
  EXPECT_EQ(captions,
            QStringList({"Image Caption", "", "Select Font", "Use Custom Font", "",
                         "Show File Path", "Show File Ext.", "Upper Case", "Lower Case"}));
  EXPECT_TRUE(title_->action("act_title_show")->isChecked());
  EXPECT_TRUE(title_->action("act_title_show_path")->isChecked());
  EXPECT_TRUE(title_->action("act_title_show_ext")->isChecked());
  EXPECT_FALSE(title_->action("act_title_upper_case")->isChecked());
  EXPECT_FALSE(title_->action("act_title_lower_case")->isChecked());
  // No stored font yet.
  EXPECT_FALSE(title_->action("act_title_font_use")->isEnabled());
}

// Starting from mode 49 (0x31: shown, path, extension), each step toggles one bit: upper case
// gives 0x35, lower case sets 0x8 and clears upper case's 0x4 (0x39), then path 0x10 and extension
// 0x20 drop out, and the last two steps clear lower case and put the extension back.
TEST_F(TitleLineTest, MenuTogglesWriteTheModeAndRetitle) {
  create();
  title_->setSource(kFile, "");
  const struct {
    const char* action;
    quint32 mode;
    const char* text;
  } steps[] = {
      {"act_title_upper_case", 49 | 0x4, "/PICS/SEA/BEACH.JPG"},
      {"act_title_lower_case", 49 | 0x8, "/pics/sea/beach.jpg"},
      {"act_title_show_path", 33 | 0x8, "beach.jpg"},
      {"act_title_show_ext", 1 | 0x8, "beach"},
      {"act_title_lower_case", 1, "beach"},
      {"act_title_show_ext", 33, "beach.jpg"},
  };
  for (const auto& s : steps) {
    trigger(s.action);
    EXPECT_EQ(storedMode(), s.mode) << s.action;
    EXPECT_EQ(title_->text(), s.text) << s.action;
    const struct {
      const char* action;
      quint32 bit;
    } checks[] = {{"act_title_show_path", 0x10},
                  {"act_title_show_ext", 0x20},
                  {"act_title_upper_case", 0x4},
                  {"act_title_lower_case", 0x8}};
    // Every menu check must match its bit in the stored mode after each step, so a toggle that
    // clears another bit, as lower case clears upper case, unchecks that item too.
    for (const auto& c : checks)
      EXPECT_EQ(title_->action(c.action)->isChecked(), (s.mode & c.bit) != 0)
          << s.action << " then " << c.action;
  }
}

// 55 is stored before creation; act_title_show flips bit 0x1 (49 to 48 and back), collapsing the
// pane to 0 and restoring the stored 55, and heightChanged reports each height once.
TEST_F(TitleLineTest, ImageCaptionHidesAndShowsAtTheStoredHeight) {
  setDword("ScreenSetUp", "MainTitleHeight", 55);
  create();
  EXPECT_EQ(titlePane(), 55);
  QList<int> heights;
  QObject::connect(title_, &TitleLine::heightChanged, [&](int h) { heights << h; });
  trigger("act_title_show");
  EXPECT_EQ(storedMode(), 48u);
  EXPECT_EQ(titlePane(), 0);
  trigger("act_title_show");
  EXPECT_EQ(storedMode(), 49u);
  EXPECT_EQ(titlePane(), 55);
  EXPECT_EQ(heights, QList<int>({0, 55}));
}

// Mode 48 lacks the show bit, so the line starts at zero height; with no stored height, showing it
// uses kDefaultHeight.
TEST_F(TitleLineTest, HiddenAtStartAndDefaultHeight) {
  create(48);
  EXPECT_EQ(title_->wantedHeight(), 0);
  EXPECT_EQ(titlePane(), 0);
  trigger("act_title_show");
  EXPECT_EQ(titlePane(), TitleLine::kDefaultHeight);
}

TEST_F(TitleLineTest, DraggedHeightIsSavedForTheNextStart) {
  create();
  const int room = splitter_->sizes().at(0) + splitter_->sizes().at(1);
  splitter_->setSizes({70, room - 70});
  ASSERT_EQ(titlePane(), 70);
  // QSplitter::setSizes does not emit splitterMoved, so the signal is raised by hand to let the
  // title line take in the dragged height that saveSettings then writes.
  Q_EMIT splitter_->splitterMoved(70, 1);
  title_->saveSettings();
  EXPECT_EQ(
      store_->readInteger(ovsettings::RegStore::sectionPath("ScreenSetUp"), "MainTitleHeight", 0),
      70);
  EXPECT_EQ(storedMode(), 49u);
}

TEST_F(TitleLineTest, SelectFontStoresItAndShowsTheTitleInIt) {
  // 0x30 is path and extension only; choosing a font sets both the custom-font bit 0x2 and the
  // show bit 0x1, giving 0x33, and the line reappears at the default height.
  create(0x30);  // hidden, window font
  QFont chosen = QApplication::font();
  chosen.setPixelSize(31);
  chosen.setBold(true);
  chosen.setItalic(true);
  int asked = 0;
  title_->setFontChooser([&](QWidget*, const QFont&) {
    ++asked;
    return std::optional<QFont>(chosen);
  });
  trigger("act_title_font_select");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(storedMode(), 0x33u);
  EXPECT_EQ(titlePane(), TitleLine::kDefaultHeight);
  const auto record = ovsettings::readFont(*store_, "MS_Title_Font");
  ASSERT_TRUE(record.has_value());
  // The stored record keeps the pixel size as a negative height, bold as weight 700 and italic as
  // 1.
  EXPECT_EQ(record->font.height, -31);
  EXPECT_EQ(record->font.weight, 700);
  EXPECT_EQ(record->font.italic, 1);
  EXPECT_EQ(title_->font().pixelSize(), 31);
  EXPECT_TRUE(title_->font().bold());
  EXPECT_TRUE(title_->action("act_title_font_use")->isEnabled());
  EXPECT_TRUE(title_->action("act_title_font_use")->isChecked());

  // "Use Custom Font" goes back to the window's font and keeps the stored one.
  trigger("act_title_font_use");
  // Only bit 0x2 toggles (0x33 to 0x31); the stored record stays, so the second trigger brings the
  // 31-pixel font back.
  EXPECT_EQ(storedMode(), 0x31u);
  EXPECT_FALSE(title_->font().bold());
  EXPECT_NE(title_->font().pixelSize(), 31);
  trigger("act_title_font_use");
  EXPECT_EQ(title_->font().pixelSize(), 31);
}

TEST_F(TitleLineTest, CancelledFontDialogChangesNothing) {
  create(0x31);
  title_->setFontChooser([](QWidget*, const QFont&) { return std::optional<QFont>(); });
  trigger("act_title_font_select");
  EXPECT_EQ(storedMode(), 0x31u);
  EXPECT_FALSE(ovsettings::readFont(*store_, "MS_Title_Font").has_value());
}

TEST_F(TitleLineTest, StoredFontIsUsedAtStartOnlyWhenTheModeSaysSo) {
  ovsettings::LogFont font;
  font.height = -27;
  font.weight = 700;
  // The colour 0x0000FF is read back below as QColor(255, 0, 0), so red sits in the lowest byte.
  ASSERT_TRUE(ovsettings::writeFont(*store_, "MS_Title_Font", font, 0x0000FF));
  create(0x33);
  EXPECT_EQ(title_->font().pixelSize(), 27);
  EXPECT_EQ(title_->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // Resetting the splitter deletes the first title line before create builds a second one over the
  // same store.
  splitter_.reset();
  create(0x31);
  EXPECT_NE(title_->font().pixelSize(), 27);
  // The option is enabled because a font is stored, even though mode 0x31 lacks the custom-font
  // bit and the window font is used.
  EXPECT_TRUE(title_->action("act_title_font_use")->isEnabled());
}

TEST_F(TitleLineTest, RightClickOpensThePopUpMenu) {
  create();
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          title_->mapToGlobal(QPoint(5, 5)));
  // A mouse context-menu event at a point inside the line is enough to pop the menu up; it is
  // hidden again before teardown.
  QApplication::sendEvent(title_, &event);
  EXPECT_TRUE(title_->menu()->isVisible());
  title_->menu()->hide();
}

}  // namespace
