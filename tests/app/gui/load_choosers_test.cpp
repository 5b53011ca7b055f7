// The page chooser and the Photo CD dialog: texts, the answers they give, the check boxes
// that turn them off, and the place they open at.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

#include "documents/multi_page_dialog.h"
#include "documents/photo_cd_dialog.h"
#include "modal_dialog.h"
#include "platform/message_boxes.h"
#include "scripted_boxes.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"

using namespace ovdocs;
using ovsettings::RegStore;
using ovtest::onModal;

namespace {

// boxes_ records each message box the dialogs show in boxes_.shown, so the tests can check icon,
// caption and text.
class LoadChoosersTest : public SettingsTest {
 protected:
  // The available area of the primary screen, which a chooser with no stored place is centred on.
  static QRect screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

  ovtest::ScriptedBoxes boxes_;
};

}  // namespace

TEST_F(LoadChoosersTest, PageChooserShowsTheFileAndTheProposalAndGivesThePage) {
  RegStore store;
  Tdlg_MultiPage chooser(&store);
  // onModal queues the step before choosePage starts its exec; the step then retries every 10 ms
  // until the dialog is the active modal widget, up to 300 tries.
  onModal<Tdlg_MultiPage>([](Tdlg_MultiPage* d) {
    EXPECT_EQ(d->windowTitle(), "Multi Page File");
    EXPECT_EQ(d->label()->text(), "The file \"three.tif\" contains 3 pages.");
    EXPECT_EQ(d->pageEdit()->objectName(), "PageToOpen");
    EXPECT_EQ(d->pageEdit()->minimum(), 1);
    EXPECT_EQ(d->pageEdit()->maximum(), 3);
    EXPECT_EQ(d->pageEdit()->value(), 2);
    EXPECT_FALSE(d->dontShowBox()->isChecked());
    EXPECT_EQ(d->dontShowBox()->text(), "Don't Show This Dialog");
    d->pageEdit()->setValue(3);
    d->okButton()->click();
  });
  bool dontShow = true;
  // Arguments are the path, the page count 3, the proposed page 2 and dontShow in and out; the
  // label shows the file name only. dontShow comes back false from the unticked box, overwriting
  // the true passed in.
  EXPECT_EQ(chooser.choosePage("/pictures/three.tif", 3, 2, dontShow), 3);
  EXPECT_FALSE(dontShow);
  EXPECT_TRUE(boxes_.shown.empty());

  // Closed without OK, the spin edit's page still counts; a typed page too.
  onModal<Tdlg_MultiPage>([](Tdlg_MultiPage* d) {
    // The spin box's own line edit: "4" is typed without Enter, then the dialog is rejected, and
    // choosePage still returns 4, which lies inside the count of 5.
    auto* text = d->pageEdit()->findChild<QLineEdit*>();
    text->selectAll();
    text->insert(QStringLiteral("4"));
    d->reject();
  });
  EXPECT_EQ(chooser.choosePage("/pictures/four.tif", 5, 1, dontShow), 4);
}

TEST_F(LoadChoosersTest, TurningAChooserOffTellsHowToRestoreIt) {
  RegStore store;
  Tdlg_MultiPage chooser(&store);
  onModal<Tdlg_MultiPage>([](Tdlg_MultiPage* d) {
    d->dontShowBox()->click();
    d->okButton()->click();
  });
  bool dontShow = false;
  // Ticking the box and pressing OK returns the page, sets dontShow and shows exactly one
  // information message.
  EXPECT_EQ(chooser.choosePage("/pictures/three.tif", 3, 1, dontShow), 1);
  EXPECT_TRUE(dontShow);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].icon, ovplatform::MessageBoxes::Icon::kInformation);
  EXPECT_EQ(boxes_.shown[0].caption, "Orvix Viewer");
  EXPECT_EQ(boxes_.shown[0].text,
            "To restore this dialog in the future\ruse the application property dialog");

  // Shown again (the options dialog turned it back on), the box starts unticked and
  // unticking it shows no message.
  onModal<Tdlg_MultiPage>([](Tdlg_MultiPage* d) {
    // The box starts unticked even though it was ticked on the last run.
    EXPECT_FALSE(d->dontShowBox()->isChecked());
    d->dontShowBox()->click();
    // Tick then untick: the tick adds a second message and the untick adds none, so the count
    // reaches 2.
    d->dontShowBox()->click();
    d->okButton()->click();
  });
  EXPECT_EQ(chooser.choosePage("/pictures/three.tif", 3, 1, dontShow), 1);
  EXPECT_FALSE(dontShow);
  EXPECT_EQ(boxes_.shown.size(), 2u);

  // The Photo CD dialog shares the store and adds its own third message with the same caption.
  Tdlg_PCD pcd(&store);
  onModal<Tdlg_PCD>([](Tdlg_PCD* d) {
    EXPECT_EQ(d->dontShowBox()->text(), "Don't Display this dialog");
    d->dontShowBox()->click();
    d->okButton()->click();
  });
  // The resolution is still the default choice 1.
  EXPECT_EQ(pcd.chooseResolution(dontShow), 1);
  EXPECT_TRUE(dontShow);
  ASSERT_EQ(boxes_.shown.size(), 3u);
  EXPECT_EQ(boxes_.shown[2].caption, "Orvix Viewer");
}

TEST_F(LoadChoosersTest, PhotoCdOffersFiveResolutionsAndKeepsTheLastChoice) {
  // The dialog can be built without a store.
  Tdlg_PCD pcd(nullptr);
  EXPECT_EQ(pcd.windowTitle(), "Photo CD");
  const QStringList captions = {"768 x 512 (Default  Display)", "384 x 256", "192 x 128",
                                "1536 x 1024", "3072 x 2048 (Printing)"};
  // Buttons are numbered from 1 to 5.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(pcd.choiceButton(i)->text(), captions[i - 1]);
  EXPECT_EQ(pcd.choice(), 1);

  bool dontShow = true;
  onModal<Tdlg_PCD>([](Tdlg_PCD* d) {
    EXPECT_TRUE(d->choiceButton(1)->isChecked());
    d->choiceButton(4)->click();
    d->okButton()->click();
  });
  // The choice stays in the dialog object, so the next run starts with button 4 ticked and a
  // rejected run still returns 4.
  EXPECT_EQ(pcd.chooseResolution(dontShow), 4);
  EXPECT_FALSE(dontShow);

  onModal<Tdlg_PCD>([](Tdlg_PCD* d) {
    EXPECT_TRUE(d->choiceButton(4)->isChecked());
    d->reject();
  });
  EXPECT_EQ(pcd.chooseResolution(dontShow), 4);
}

TEST_F(LoadChoosersTest, ChoosersOpenCentredThenWhereTheyWereLeft) {
  RegStore store;
  const QString location = RegStore::sectionPath("Location");
  Tdlg_MultiPage chooser(&store);
  bool dontShow = false;
  QPoint first;
  onModal<Tdlg_MultiPage>([&](Tdlg_MultiPage* d) {
    first = d->pos();
    // With nothing stored yet, the first opening is centred on the screen.
    EXPECT_EQ(first, ovsettings::centredOn(screen(), d->frameGeometry().size()));
    d->move(30, 40);
    d->okButton()->click();
  });
  chooser.choosePage("a.tif", 2, 1, dontShow);
  // The left and top of the moved position (30, 40) are stored as Left 30 and Top 40.
  EXPECT_EQ(store.readInteger(location, "MultiPageDlg_Top", -1), 40);
  EXPECT_EQ(store.readInteger(location, "MultiPageDlg_Left", -1), 30);

  // A new chooser (the next start) opens at the stored corner.
  Tdlg_MultiPage next(&store);
  // A chooser built on the same store opens at the stored corner.
  onModal<Tdlg_MultiPage>([](Tdlg_MultiPage* d) {
    EXPECT_EQ(d->pos(), QPoint(30, 40));
    d->okButton()->click();
  });
  next.choosePage("a.tif", 2, 1, dontShow);

  // The Photo CD dialog keeps its own place.
  Tdlg_PCD pcd(&store);
  onModal<Tdlg_PCD>([&](Tdlg_PCD* d) {
    EXPECT_EQ(d->pos(), ovsettings::centredOn(screen(), d->frameGeometry().size()));
    d->move(50, 60);
    d->okButton()->click();
  });
  pcd.chooseResolution(dontShow);
  // The Photo CD keys are separate; the page chooser's Top stays at 40.
  EXPECT_EQ(store.readInteger(location, "PCDPageDlg_Top", -1), 60);
  EXPECT_EQ(store.readInteger(location, "PCDPageDlg_Left", -1), 50);
  EXPECT_EQ(store.readInteger(location, "MultiPageDlg_Top", -1), 40);
}
