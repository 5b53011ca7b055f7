// "Orvix Viewer Quick File Conversion" and "Save Format" show their rules and hand each click
// to them.
#include "convert/quick_convert_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "convert/save_format_dialog.h"
#include "convert/save_folder.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "typing.h"

using namespace ovconvert;

namespace {

class QuickConvertDialogTest : public SettingsTest {};

TEST_F(QuickConvertDialogTest, ControlsFollowTheChoice) {
  ovsettings::RegStore store;
  QuickConvertChoice choice(store, "/pics/a.jpg", "/saved");
  QString started;
  // The folder picker given to the dialog records the folder it starts in and answers "/picked",
  // so the folder button can be followed without a real file dialog.
  QuickConvertDialog dialog(choice, nullptr, [&](const QString& start) {
    started = start;
    return QStringLiteral("/picked");
  });
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Orvix Viewer Quick File Conversion");
  EXPECT_TRUE(dialog.item(0)->isChecked());
  // Item 0 gives the .bmp extension on the picture's base name, and the folder box shows the
  // picture's own folder with a trailing slash.
  EXPECT_EQ(dialog.nameBox()->text(), "a.bmp");
  EXPECT_EQ(dialog.folderBox()->text(), "/pics/");
  EXPECT_TRUE(dialog.folderBox()->isReadOnly());
  EXPECT_TRUE(dialog.okButton()->isDefault());

  dialog.item(1)->click();
  EXPECT_EQ(dialog.nameBox()->text(), "a.png");
  dialog.nameBox()->clear();
  // ".b" has nothing before its dot, so OK stays disabled until a name with a base, such as
  // "b.txt", is typed.
  ovtest::type(dialog.nameBox(), ".b");
  EXPECT_FALSE(dialog.okButton()->isEnabled());
  dialog.nameBox()->clear();
  ovtest::type(dialog.nameBox(), "b.txt");
  EXPECT_TRUE(dialog.okButton()->isEnabled());
  // Leaving the name box puts back the chosen format's extension: with item 1 checked, "b.txt"
  // becomes "b.png".
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);  // leaving the name box
  QApplication::sendEvent(dialog.nameBox(), &leave);
  EXPECT_EQ(dialog.nameBox()->text(), "b.png");

  // Ticking the save-folder box shows the stored "/saved/"; the picker then starts there, and its
  // answer is shown with a slash added and also stored as the default save folder.
  dialog.saveFolderBox()->click();
  EXPECT_EQ(dialog.folderBox()->text(), "/saved/");
  dialog.folderButton()->click();
  EXPECT_EQ(started, "/saved/");
  EXPECT_EQ(dialog.folderBox()->text(), "/picked/");
  EXPECT_EQ(defaultSaveFolder(store), "/picked/");
}

TEST_F(QuickConvertDialogTest, TheFormatPickerReturnsIndexAndCaption) {
  SaveFormatDialog dialog(7);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Save Format");
  EXPECT_TRUE(dialog.item(7)->isChecked());
  // Captions are compared exactly, including the leading space of " JPEG" and " Tagged Image
  // Format", which "Original Format" lacks.
  EXPECT_EQ(dialog.caption(), " JPEG");
  dialog.item(0)->click();
  EXPECT_EQ(dialog.index(), 0);
  EXPECT_EQ(dialog.caption(), "Original Format");
  dialog.item(15)->click();
  EXPECT_EQ(dialog.index(), 15);
  EXPECT_EQ(dialog.caption(), " Tagged Image Format");
  // A start index outside the list (40) falls back to 0.
  SaveFormatDialog outside(40);
  EXPECT_EQ(outside.index(), 0);
}

}  // namespace
