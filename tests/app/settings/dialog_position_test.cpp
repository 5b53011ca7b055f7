/*
 * Checks how a dialog's top-left corner is saved as Top and Left integers under a section and how
 * load places the dialog: centred on the screen until both values are stored and the corner they
 * give lies on the screen.
 */
#include "settings/dialog_position.h"

#include <gtest/gtest.h>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using ovsettings::DialogPosition;
using ovsettings::RegStore;

namespace {

const DialogPosition kAt{"Location", "MultiPageDlg_Top", "MultiPageDlg_Left"};
const QRect kScreen(0, 0, 1280, 800);
const QSize kDialog(300, 200);

class DialogPositionTest : public SettingsTest {};

TEST_F(DialogPositionTest, CentredUntilStoredThenStoredCornerComesBack) {
  RegStore store;
  // Centred: (1280 - 300) / 2 = 490 and (800 - 200) / 2 = 300.
  EXPECT_EQ(ovsettings::loadDialogTopLeft(store, kAt, kScreen, kDialog), QPoint(490, 300));
  ovsettings::saveDialogTopLeft(store, kAt, QPoint(40, 70));
  // Top holds the y coordinate, so it reads 70.
  EXPECT_EQ(store.readInteger(RegStore::sectionPath("Location"), "MultiPageDlg_Top", 0), 70);
  EXPECT_EQ(ovsettings::loadDialogTopLeft(store, kAt, kScreen, kDialog), QPoint(40, 70));
}

TEST_F(DialogPositionTest, CornerOffTheScreenOrOnlyOneValueGivesTheCentre) {
  RegStore store;
  const QString path = RegStore::sectionPath("Location");
  // First only Top is stored, then a Left of -500 or 5000 puts the corner off the 1280-wide
  // screen; each case gives the centre.
  store.writeInteger(path, "MultiPageDlg_Top", 100);
  EXPECT_EQ(ovsettings::loadDialogTopLeft(store, kAt, kScreen, kDialog), QPoint(490, 300));
  store.writeInteger(path, "MultiPageDlg_Left", -500);
  EXPECT_EQ(ovsettings::loadDialogTopLeft(store, kAt, kScreen, kDialog), QPoint(490, 300));
  store.writeInteger(path, "MultiPageDlg_Left", 5000);
  EXPECT_EQ(ovsettings::loadDialogTopLeft(store, kAt, kScreen, kDialog), QPoint(490, 300));
}

}  // namespace
