// The Save As dialog: its title and types, the name's extension following the type, an
// existing file asked about before it closes, and a typed extension choosing the format.
#include "convert/save_as_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "modal_dialog.h"
#include "scripted_boxes.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovconvert;

namespace {

// Type 7 keeps the ".jpg" name as given; the dialog lists 19 types.
TEST(SaveAsDialog, TheTypeChangesTheNamesExtension) {
  ovtest::TempDir dir;
  SaveAsDialog dialog({QString::fromStdString(dir.path()), "sunset.jpg", 7});
  EXPECT_EQ(dialog.windowTitle(), "Orvix Viewer 3.0 Save File As");
  ASSERT_EQ(dialog.nameFilters().size(), 19);
  EXPECT_EQ(dialog.nameFilters()[0], "Windows Bitmap file (*.BMP) (*.bmp *.BMP)");
  EXPECT_EQ(dialog.nameFilters()[5], "Windows icons(*.IC0) (*.ico *.ICO)");
  EXPECT_EQ(dialog.typeIndex(), 7);
  EXPECT_EQ(dialog.nameText(), "sunset.jpg");
  // The signal is emitted by hand so the dialog's own handler runs; the filter at position 9 maps
  // to type index 10, so filter positions and type indexes are not the same numbering.
  dialog.selectNameFilter(dialog.nameFilters()[9]);
  Q_EMIT dialog.filterSelected(dialog.nameFilters()[9]);
  EXPECT_EQ(dialog.typeIndex(), 10);
  EXPECT_EQ(dialog.nameText(), "sunset.png");
  // The default suffix follows the type in lower case, like the name's new extension.
  EXPECT_EQ(dialog.defaultSuffix(), "png");
}

TEST(SaveAsDialog, AnExistingFileIsAskedAboutBeforeTheDialogCloses) {
  ovtest::TempDir dir;
  // Because the file exists, accept asks an overwrite question, which ScriptedBoxes answers with
  // the next scripted answer.
  ovtest::writeFile(dir.file("taken.png"), {1, 2, 3});
  ovtest::ScriptedBoxes boxes;
  SaveAsDialog dialog({QString::fromStdString(dir.path()), "taken.png", 10});
  // kNo leaves target empty and the dialog open; a second accept answered kYes sets the target, so
  // two questions are shown in all.
  boxes.answer(ovplatform::MessageBoxes::Answer::kNo);
  dialog.accept();
  EXPECT_FALSE(dialog.target().has_value());  // No: the dialog stays
  boxes.answer(ovplatform::MessageBoxes::Answer::kYes);
  dialog.accept();
  ASSERT_TRUE(dialog.target().has_value());
  EXPECT_EQ(dialog.target()->file, QString::fromStdString(dir.file("taken.png")));
  EXPECT_EQ(dialog.target()->formatIndex, 10);
  EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST(SaveAsDialog, ATypedExtensionChoosesTheFormat) {
  ovtest::TempDir dir;
  ovtest::ScriptedBoxes boxes;
  // The handler types a .png name over JPEG type 7 and accepts; AskSaveAsName then returns format
  // 10 from the typed extension, and with no photo.png in the folder no box is shown.
  ovtest::onModal<SaveAsDialog>([](SaveAsDialog* d) {
    d->setNameText("photo.png");  // typed over the JPEG type
    d->accept();
  });
  const auto target = AskSaveAsName({QString::fromStdString(dir.path()), "photo.jpg", 7}, nullptr);
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->formatIndex, 10);
  EXPECT_TRUE(target->file.endsWith("/photo.png"));
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
