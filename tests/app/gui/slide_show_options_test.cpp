// The options on their "Slide Show" page as the user works them: the controls show the stored
// record and write the record they say, only on OK and only when one of them changed; the
// transition controls follow "Use Transitions"; "Select Transitions" with its pop-up menu and
// its OK that needs one transition; "Show Options..." opens this page alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>

#include "commands/command_set.h"
#include "modal_dialog.h"
#include "platform/help_pages.h"
#include "settings/app_mode.h"
#include "settings/reg_store.h"
#include "settings/slide_show_record.h"
#include "settings_test_env.h"
#include "show/options_dialog.h"
#include "show/show_options_commands.h"
#include "show/slide_show_page.h"
#include "show/transitions.h"
#include "show/transitions_dialog.h"

namespace {

using namespace ovshow;
using ovsettings::AppMode;
using ovsettings::RegStore;
using Record = ovsettings::SlideShowRecord;
using Controls = SlideShowPage::Controls;

// Transition bit 18; checking row 18 alone in the transitions list gives exactly this set.
constexpr uint32_t kBook = 1u << 18;

// Field by field, so a failure names the case and the field; delay is a double and is compared
// with EXPECT_DOUBLE_EQ.
void expectSameRecord(const Record& got, const Record& want, const char* name) {
  EXPECT_EQ(got.flags, want.flags) << name;
  EXPECT_EQ(got.transitions, want.transitions) << name;
  EXPECT_EQ(got.granularity, want.granularity) << name;
  EXPECT_EQ(got.transitionTime, want.transitionTime) << name;
  EXPECT_DOUBLE_EQ(got.delay, want.delay) << name;
}

// Each test gets a fresh RegStore after SettingsTest's setup; the dialog holds a reference to that
// store.
class SlideShowOptionsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    store_ = std::make_unique<RegStore>();
  }
  void TearDown() override {
    // The dialog goes before the store, which it refers to.
    dialog_.reset();
    store_.reset();
    SettingsTest::TearDown();
  }

  // Each open builds a new dialog, so it reads whatever the store holds at that moment; pages is a
  // mask and defaults to the slide show page alone.
  OptionsDialog& open(int pages = kSlideShowPage) {
    dialog_ = std::make_unique<OptionsDialog>(pages, *store_);
    dialog_->show();
    return *dialog_;
  }
  // Reads through dialog_, so it is valid only after open.
  const Controls& c() const { return dialog_->slideShowPage()->controls(); }

  // The record counts as written when the "foldershow" value exists in the "SlideShow" section;
  // the tests delete that value to start without a record.
  bool recordStored() const {
    return store_->valueExists(RegStore::sectionPath("SlideShow"), "foldershow");
  }
  // The same test for the AppMode word, used to show the options dialog never writes it unasked.
  bool appModeStored() const {
    return store_->valueExists(RegStore::sectionPath(AppMode::kSection), AppMode::kValueName);
  }

  std::unique_ptr<RegStore> store_;
  std::unique_ptr<OptionsDialog> dialog_;
};

TEST_F(SlideShowOptionsTest, TheFrameShowsTheSlideShowPage) {
  OptionsDialog& dialog = open(kAllOptionsPages);
  EXPECT_EQ(dialog.objectName(), "T_PropritiesBox");
  EXPECT_EQ(dialog.windowTitle(), "Options");
  // kAllOptionsPages asks for every page, yet only the slide show tab is built.
  ASSERT_EQ(dialog.tabs()->count(), 1);  // the other pages are not built yet
  EXPECT_EQ(dialog.tabs()->tabText(0), "Slide Show");
  EXPECT_EQ(dialog.tabs()->currentIndex(), 0);
  ASSERT_NE(dialog.slideShowPage(), nullptr);
  EXPECT_TRUE(dialog.okButton()->isEnabled());
  EXPECT_TRUE(dialog.cancelButton()->isEnabled());
  EXPECT_TRUE(dialog.helpButton()->isEnabled());

  // A mask without the slide show page gives a dialog with no pages, and OpenOptions then shows
  // nothing and returns false.
  EXPECT_FALSE(OptionsDialog(kGeneralPage | kDatePage, *store_).hasPages());
  EXPECT_FALSE(OpenOptions(kGeneralPage, *store_, nullptr));  // nothing to show, nothing shown
}

TEST_F(SlideShowOptionsTest, ControlsShowTheDefaultRecordAndTheirCaptions) {
  open();
  EXPECT_EQ(c().fit[0]->text(), "Fit All");
  EXPECT_EQ(c().fit[1]->text(), "Actual Size");
  EXPECT_EQ(c().fit[2]->text(), "Shrink Fit");
  EXPECT_EQ(c().fullScreen->text(), "Full Screen Show");
  EXPECT_EQ(c().continuous->text(), "Continuous Show");
  EXPECT_EQ(c().changeBackground->text(), "Change Background Color");
  EXPECT_EQ(c().randomOrder->text(), "Random Order");
  EXPECT_EQ(c().disableScreenSaver->text(), "Disable Screen Saver");
  EXPECT_EQ(c().sound[0]->text(), "No Sound");
  EXPECT_EQ(c().sound[1]->text(), "MIDI");
  EXPECT_EQ(c().sound[2]->text(), "MP3");
  EXPECT_EQ(c().useTransitions->text(), "Use Transitions");
  EXPECT_EQ(c().randomTransitions->text(), "Random Transitions");
  EXPECT_EQ(c().selectTransitions->text(), "Select Transitions");
  // Only a phrase of the note is checked, not its whole text.
  EXPECT_TRUE(c().soundNote->text().contains("audio player"));

  // Flags 0x3384: shrink fit, random order, no screen saver, no sound, random transitions.
  EXPECT_TRUE(c().fit[2]->isChecked());
  EXPECT_FALSE(c().fullScreen->isChecked());
  EXPECT_FALSE(c().continuous->isChecked());
  EXPECT_FALSE(c().changeBackground->isChecked());
  EXPECT_TRUE(c().randomOrder->isChecked());
  EXPECT_TRUE(c().disableScreenSaver->isChecked());
  EXPECT_TRUE(c().sound[0]->isChecked());
  EXPECT_TRUE(c().useTransitions->isChecked());
  EXPECT_TRUE(c().randomTransitions->isChecked());
  // The defaults on screen: granularity 6, transition time 0.5 seconds, delay 2.5 seconds.
  EXPECT_EQ(c().granularity->value(), 6);
  EXPECT_DOUBLE_EQ(c().transitionTime->value(), 0.5);
  EXPECT_DOUBLE_EQ(c().delay->value(), 2.5);
  // At least one decimal, so a half second can be shown.
  EXPECT_GE(c().transitionTime->decimals(), 1);
  // Loading the record into the controls does not count as a change.
  EXPECT_FALSE(dialog_->slideShowPage()->changed());
}

TEST_F(SlideShowOptionsTest, ControlsShowTheStoredRecord) {
  Record stored;
  stored.flags = Record::kActualSize | Record::kFullScreen | Record::kContinuous |
                 Record::kChangeBackground | Record::kPlayMp3;
  stored.transitions = kBook;
  stored.granularity = 9;
  // Transition time is stored in milliseconds and shown in seconds: 1250 shows as 1.25.
  stored.transitionTime = 1250;
  stored.delay = 4.75;
  ASSERT_TRUE(ovsettings::saveSlideShow(*store_, stored));
  open();
  EXPECT_TRUE(c().fit[1]->isChecked());
  EXPECT_TRUE(c().fullScreen->isChecked());
  EXPECT_TRUE(c().continuous->isChecked());
  EXPECT_TRUE(c().changeBackground->isChecked());
  EXPECT_FALSE(c().randomOrder->isChecked());
  EXPECT_FALSE(c().disableScreenSaver->isChecked());
  EXPECT_TRUE(c().sound[2]->isChecked());
  // The stored flags lack kUseTransitions and kRandomTransitions, so both boxes are unticked.
  EXPECT_FALSE(c().useTransitions->isChecked());
  EXPECT_FALSE(c().randomTransitions->isChecked());
  EXPECT_EQ(c().granularity->value(), 9);
  EXPECT_DOUBLE_EQ(c().transitionTime->value(), 1.25);
  EXPECT_DOUBLE_EQ(c().delay->value(), 4.75);
  EXPECT_FALSE(dialog_->slideShowPage()->changed());
}

TEST_F(SlideShowOptionsTest, ControlsWriteTheRecordTheySay) {
  // Each case works the controls from the default record and describes the expected record as an
  // edit of a default Record.
  const struct {
    const char* name;
    std::function<void(const Controls&)> act;
    std::function<void(Record&)> expect;  // from the default record
  } cases[] = {
      {"fit all, MIDI, continuous",
       [](const Controls& c) {
         c.fit[0]->click();
         c.sound[1]->click();
         c.continuous->click();
       },
       [](Record& r) {
         // Fit and sound are radio groups, so a new choice clears the default's bit (Shrink Fit,
         // No Sound) and sets its own.
         r.flags = (r.flags & ~(Record::kShrinkFit | Record::kNoSound)) | Record::kFitAll |
                   Record::kPlayMidi | Record::kContinuous;
       }},
      {"actual size, MP3, in order, screen saver left on",
       [](const Controls& c) {
         c.fit[1]->click();
         c.sound[2]->click();
         c.randomOrder->click();
         // Random order and disabling the screen saver are on by default, so clicking them clears
         // their bits.
         c.disableScreenSaver->click();
       },
       [](Record& r) {
         r.flags = (r.flags & ~(Record::kShrinkFit | Record::kNoSound | Record::kRandomOrder |
                                Record::kDisableScreenSaver)) |
                   Record::kActualSize | Record::kPlayMp3;
       }},
      {"full screen with changing colours, no transitions",
       [](const Controls& c) {
         c.fullScreen->click();
         c.changeBackground->click();
         // Use Transitions is on by default; this click turns it off.
         c.useTransitions->click();
       },
       [](Record& r) {
         r.flags =
             (r.flags & ~Record::kUseTransitions) | Record::kFullScreen | Record::kChangeBackground;
       }},
      {"transitions in turn, granularity 9, 1.2 seconds, 4.25 seconds apart",
       [](const Controls& c) {
         // Random Transitions is on by default; clicking it off leaves the transitions in turn.
         c.randomTransitions->click();
         c.granularity->setValue(9);
         c.transitionTime->setValue(1.2);
         c.delay->setValue(4.25);
       },
       [](Record& r) {
         r.flags &= ~Record::kRandomTransitions;
         r.granularity = 9;
         // Seconds become whole milliseconds: 1.2 gives 1200, and in the next case 0.7506 seconds,
         // 750.6 milliseconds, is rounded to 751.
         r.transitionTime = 1200;
         r.delay = 4.25;
       }},
      {"the time in whole milliseconds, rounded",
       [](const Controls& c) { c.transitionTime->setValue(0.7506); },
       [](Record& r) { r.transitionTime = 751; }},
      {"no delay", [](const Controls& c) { c.delay->setValue(0); }, [](Record& r) { r.delay = 0; }},
  };
  for (const auto& test : cases) {
    // The record is removed before each case, so recordStored below proves the OK of this case
    // wrote it.
    ASSERT_TRUE(store_->deleteValue(RegStore::sectionPath("SlideShow"), "foldershow"));
    open();
    test.act(c());
    // Each case must mark the page changed; otherwise OK would write nothing.
    EXPECT_TRUE(dialog_->slideShowPage()->changed()) << test.name;
    dialog_->okButton()->click();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted) << test.name;
    ASSERT_TRUE(recordStored()) << test.name;
    Record want;
    test.expect(want);
    // The record read back from the store must equal the default edited by the case.
    expectSameRecord(ovsettings::loadSlideShow(*store_), want, test.name);
  }
}

TEST_F(SlideShowOptionsTest, OkWithOnlyTheSlideShowPageChangedLeavesAppModeAlone) {
  // A stored word with bits the general page would clear (0x4 and 0x20000000).
  constexpr quint32 kStored =
      AppMode::kDefault | AppMode::kSkipHandOver | AppMode::kLocateOpenedFile | AppMode::kKept20000;
  // The word holds bits the general page would clear; OK with only the slide show page changed
  // must leave it exactly as stored.
  ASSERT_TRUE(AppMode(kStored).save(*store_));
  open(kAllOptionsPages);
  c().continuous->click();
  dialog_->okButton()->click();
  EXPECT_EQ(AppMode::load(*store_).bits(), kStored);
  EXPECT_TRUE(ovsettings::loadSlideShow(*store_).flags & Record::kContinuous);

  // Nor is a word written that was not there.
  ASSERT_TRUE(store_->deleteValue(RegStore::sectionPath(AppMode::kSection), AppMode::kValueName));
  open();
  c().fullScreen->click();
  dialog_->okButton()->click();
  // With no word stored, OK writes only the slide show record and creates no AppMode word.
  EXPECT_FALSE(appModeStored());
  EXPECT_TRUE(ovsettings::loadSlideShow(*store_).flags & Record::kFullScreen);
}

TEST_F(SlideShowOptionsTest, CancelWritesNothing) {
  open();
  c().fit[0]->click();
  c().granularity->setValue(20);
  c().useTransitions->click();
  dialog_->cancelButton()->click();
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_FALSE(recordStored());
  EXPECT_FALSE(appModeStored());

  // The second half compares the whole user file before and after a rejection, so even a rewrite
  // of unchanged values would show.
  Record stored;
  stored.delay = 7;
  ASSERT_TRUE(ovsettings::saveSlideShow(*store_, stored));
  const QByteArray hive = readFile(currentUserFile());
  open();
  c().delay->setValue(1);
  // reject, like the Cancel button, writes nothing.
  dialog_->reject();
  EXPECT_EQ(readFile(currentUserFile()), hive);
}

TEST_F(SlideShowOptionsTest, OkWithoutAChangeWritesNothing) {
  open();
  // Clicking the radio button already checked changes nothing, so OK writes no record.
  c().fit[2]->click();  // already chosen: no change
  dialog_->okButton()->click();
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_FALSE(recordStored());
}

TEST_F(SlideShowOptionsTest, TransitionControlsNeedUseTransitions) {
  // The four controls and the labels of the two boxes, enabled or not.
  auto enabledCount = [this] {
    const QList<QWidget*> dependent = {c().randomTransitions, c().granularity, c().transitionTime,
                                       c().selectTransitions};
    int count = 0;
    for (const QWidget* w : dependent) count += w->isEnabled();
    // Two labels have these spin boxes as buddies; with the four controls that makes six.
    for (const QLabel* label : dialog_->slideShowPage()->findChildren<QLabel*>())
      if (label->buddy() == c().granularity || label->buddy() == c().transitionTime)
        count += label->isEnabled();
    return count;
  };
  open();
  // All six are enabled while Use Transitions is ticked.
  EXPECT_EQ(enabledCount(), 6);
  c().useTransitions->click();
  EXPECT_EQ(enabledCount(), 0);
  // Controls outside the transitions group stay enabled when it is unticked.
  EXPECT_TRUE(c().useTransitions->isEnabled());
  EXPECT_TRUE(c().delay->isEnabled());
  EXPECT_TRUE(c().fit[0]->isEnabled());
  c().useTransitions->click();
  EXPECT_EQ(enabledCount(), 6);

  // A stored record without kUseTransitions opens with the six disabled, not only after a click.
  Record stored;
  stored.flags &= ~Record::kUseTransitions;
  ASSERT_TRUE(ovsettings::saveSlideShow(*store_, stored));
  open();
  EXPECT_EQ(enabledCount(), 0);
}

TEST_F(SlideShowOptionsTest, TheTransitionListAndItsMenu) {
  // The transitions dialog on its own, starting from the default set.
  TransitionsDialog dialog(kDefaultTransitions);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Select Transitions");
  ASSERT_EQ(dialog.list()->count(), kTransitionCount);
  // Row r stands for bit r of the set: each row is checked exactly when bit r of
  // kDefaultTransitions is set.
  for (int row = 0; row < kTransitionCount; ++row) {
    EXPECT_EQ(dialog.list()->item(row)->text(), transitionNames()[row]);
    EXPECT_EQ(dialog.list()->item(row)->checkState() == Qt::Checked,
              ((kDefaultTransitions >> row) & 1) != 0)
        << row;
  }
  EXPECT_EQ(dialog.list()->item(5)->text(), "Diagional Upper Left");
  // The list's menu is the dialog's own popupMenu, shown on the custom context menu request.
  EXPECT_EQ(dialog.list()->contextMenuPolicy(), Qt::CustomContextMenu);
  QStringList menu;
  for (const QAction* action : dialog.popupMenu()->actions()) menu << action->text();
  EXPECT_EQ(menu, QStringList({"Select All", "Clear All", "Default"}));

  // Clear All empties the set and disables OK, since at least one transition is needed.
  dialog.clearAllAction()->trigger();
  EXPECT_EQ(dialog.set(), 0u);
  EXPECT_FALSE(dialog.okButton()->isEnabled());
  for (int row = 0; row < kTransitionCount; ++row)
    EXPECT_EQ(dialog.list()->item(row)->checkState(), Qt::Unchecked);
  // A click on the disabled OK does nothing, so the dialog stays visible.
  dialog.okButton()->click();  // disabled: the dialog stays
  EXPECT_TRUE(dialog.isVisible());

  // Checking row 18 alone gives kBook and enables OK; unchecking it disables OK again.
  dialog.list()->item(18)->setCheckState(Qt::Checked);
  EXPECT_EQ(dialog.set(), kBook);
  EXPECT_TRUE(dialog.okButton()->isEnabled());
  dialog.list()->item(18)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(dialog.okButton()->isEnabled());

  dialog.selectAllAction()->trigger();
  // Select All gives TransitionChoice::kAll; Default gives kDefaultTransitions back, with row 19
  // unchecked.
  EXPECT_EQ(dialog.set(), TransitionChoice::kAll);
  EXPECT_EQ(dialog.list()->item(28)->checkState(), Qt::Checked);
  dialog.defaultAction()->trigger();
  EXPECT_EQ(dialog.set(), kDefaultTransitions);
  EXPECT_EQ(dialog.list()->item(19)->checkState(), Qt::Unchecked);  // "Roll" is off by default
  EXPECT_TRUE(dialog.okButton()->isEnabled());
}

TEST_F(SlideShowOptionsTest, SelectTransitionsWritesTheChosenSet) {
  open();
  // Cancel there changes nothing.
  ovtest::onModal<TransitionsDialog>([](TransitionsDialog* d) {
    // Cancel after Clear All must leave the page's set and its changed flag untouched.
    d->clearAllAction()->trigger();
    d->cancelButton()->click();
  });
  c().selectTransitions->click();
  // Nothing changed: the page keeps the default set.
  EXPECT_FALSE(dialog_->slideShowPage()->changed());
  EXPECT_EQ(dialog_->slideShowPage()->options().transitions(), kDefaultTransitions);

  bool shown = false;
  ovtest::onModal<TransitionsDialog>([&](TransitionsDialog* d) {
    shown = true;
    // The transitions dialog is parented to the page and starts from the page's current set.
    EXPECT_EQ(d->parentWidget(), dialog_->slideShowPage());
    EXPECT_EQ(d->set(), kDefaultTransitions);
    d->clearAllAction()->trigger();
    d->list()->item(18)->setCheckState(Qt::Checked);
    d->okButton()->click();
  });
  c().selectTransitions->click();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(dialog_->slideShowPage()->changed());
  // The chosen set reaches the store only through the options dialog's OK.
  dialog_->okButton()->click();
  EXPECT_EQ(ovsettings::loadSlideShow(*store_).transitions, kBook);

  // The next opening starts from the stored set.
  open();
  // A new options dialog passes the stored set to the transitions dialog.
  ovtest::onModal<TransitionsDialog>([](TransitionsDialog* d) {
    EXPECT_EQ(d->set(), kBook);
    d->reject();
  });
  c().selectTransitions->click();
}

TEST_F(SlideShowOptionsTest, HelpShowsThePagesHelp) {
  open();
  QStringList asked;
  // The recorder stands for the help viewer and answers true; it captures the local list by
  // reference.
  ovplatform::installHelpPages([&](const QString& page) {
    asked << page;
    return true;
  });
  dialog_->helpButton()->click();
  // The help handler is cleared before the test ends, so the recorder is not called once asked is
  // gone.
  ovplatform::installHelpPages({});
  // Help asks for the slide show page's own help and leaves the dialog open.
  EXPECT_EQ(asked, QStringList({"slide_show.html"}));
  EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(SlideShowOptionsTest, ShowOptionsOpensTheSlideShowPageAlone) {
  QWidget window;
  // Binding the commands makes Show Options available, while export stays unbound and unavailable.
  ShowOptionsCommands commands(&window, *store_);
  ovcommands::CommandSet set;
  commands.bindTo(set);
  using ovcommands::CommandId;
  EXPECT_TRUE(set.isAvailable(CommandId::act_ss_show_options));
  EXPECT_EQ(set.action(CommandId::act_ss_show_options)->text(), "Show Options...");
  EXPECT_FALSE(set.isBound(CommandId::act_ss_export));
  EXPECT_FALSE(set.isAvailable(CommandId::act_ss_export));

  bool shown = false;
  ovtest::onModal<OptionsDialog>([&](OptionsDialog* d) {
    shown = true;
    // The dialog is parented to the given window and holds only the slide show tab.
    EXPECT_EQ(d->parentWidget(), &window);
    ASSERT_EQ(d->tabs()->count(), 1);
    EXPECT_EQ(d->tabs()->tabText(0), "Slide Show");
    d->slideShowPage()->controls().sound[1]->click();
    d->okButton()->click();
  });
  set.action(CommandId::act_ss_show_options)->trigger();
  EXPECT_TRUE(shown);
  // MIDI and OK write kPlayMidi, and still no AppMode word is created.
  EXPECT_TRUE(ovsettings::loadSlideShow(*store_).flags & Record::kPlayMidi);
  EXPECT_FALSE(appModeStored());
}

}  // namespace
