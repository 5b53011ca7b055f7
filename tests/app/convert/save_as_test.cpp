// Save As as logic: where the dialog opens, what it proposes, what a type change and a typed
// extension mean, and when an existing file is asked about.
#include "convert/save_as.h"

#include <gtest/gtest.h>

#include <QDir>

#include "ovengine/ovengine.h"
#include "scripted_boxes.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovconvert;
using Answer = ovplatform::MessageBoxes::Answer;

namespace {

// The dialog opens in the file's folder if it exists, otherwise in the last shown folder, and
// failing both in the current folder. A ticked default folder wins only when it exists. An index
// that is not a save format (31, 33 or -1 here) is proposed as BMP with filter 1, with the name's
// extension replaced.
TEST(SaveAs, WhereTheDialogOpensAndWhatItProposes) {
  ovtest::TempDir dir;
  const QString home = QString::fromStdString(dir.path());
  QDir(home).mkpath("pics");
  QDir(home).mkpath("shown");
  QDir(home).mkpath("default");
  const QString pics = home + "/pics", shown = home + "/shown", def = home + "/default";
  const struct {
    QString file;
    int index;
    QString shownFolder;
    bool useDefault;
    QString defaultFolder;
    QString folder, name;
    int filter;
  } cases[] = {
      {pics + "/a.png", 10, shown, false, def, pics, "a.png", 10},
      {home + "/gone/a.png", 10, shown, false, def, shown, "a.png", 10},
      {home + "/gone/a.png", 10, home + "/gone2", false, def, "/current", "a.png", 10},
      {pics + "/a.png", 10, shown, true, def, def, "a.png", 10},
      {pics + "/a.png", 10, shown, true, home + "/nodrive", pics, "a.png", 10},
      {pics + "/photo.pcd", 31, shown, false, def, pics, "photo.bmp", 1},
      {pics + "/notes.txt", 33, shown, false, def, pics, "notes.bmp", 1},
      {pics + "/odd.xyz", -1, shown, false, def, pics, "odd.bmp", 1},
  };
  for (const auto& c : cases) {
    const SaveAsStart s =
        saveAsStart(c.file, c.index, c.shownFolder, "/current", c.useDefault, c.defaultFolder);
    EXPECT_EQ(s.folder, c.folder) << c.file.toStdString();
    EXPECT_EQ(s.name, c.name) << c.file.toStdString();
    EXPECT_EQ(s.filterIndex, c.filter) << c.file.toStdString();
  }
}

TEST(SaveAs, TypeChangesAndTypedExtensions) {
  EXPECT_EQ(nameForType("sunset.jpg", 10), "sunset.png");
  EXPECT_EQ(nameForType("sunset", 15), "sunset.tif");
  EXPECT_EQ(nameForType("my.holiday.jpg", 1), "my.holiday.bmp");
  const struct {
    const char* file;
    int type;
    const char* out;
    int index;
  } cases[] = {
      {"/p/photo.png", 7, "/p/photo.png", 10},  // the typed extension wins over the type
      {"/p/photo.jpeg", 1, "/p/photo.jpeg", 7},   {"/p/scan.tiff", 1, "/p/scan.tiff", 15},
      {"/p/photo", 7, "/p/photo.jpg", 7},         {"/p/photo.PNG", 1, "/p/photo.PNG", 10},
      {"/p/notes.foo", 1, "/p/notes.foo.bmp", 1},
  };
  for (const auto& c : cases) {
    const SaveAsTarget t = resolveTarget(c.file, c.type);
    EXPECT_EQ(t.file, c.out) << c.file;
    EXPECT_EQ(t.formatIndex, c.index) << c.file;
  }
}

// A name that is not on disk passes with no box. An existing file brings a replace question, where
// No refuses. An existing TIFF is asked about under TIFF Exists instead, because pages may be
// added to it. unexpected staying 0 shows every box shown had a scripted answer.
TEST(SaveAs, AnExistingFileIsAskedAboutTiffOffersItsPages) {
  ovtest::TempDir dir;
  const QString png = QString::fromStdString(dir.file("a.png"));
  const QString tif = QString::fromStdString(dir.file("b.tif"));
  ovtest::writeFile(png.toStdString(), {1});
  ovtest::writeFile(tif.toStdString(), {1});
  ovtest::ScriptedBoxes boxes;
  EXPECT_TRUE(mayUseExisting({QString::fromStdString(dir.file("new.png")), 10}));
  EXPECT_TRUE(boxes.shown.empty());
  boxes.answer(Answer::kNo);
  EXPECT_FALSE(mayUseExisting({png, 10}));
  boxes.answer(Answer::kYes);
  EXPECT_TRUE(mayUseExisting({png, 10}));
  EXPECT_EQ(boxes.shown[0].text, "a.png already exists.\rDo you want to replace it?");
  boxes.answer(Answer::kYes);
  EXPECT_TRUE(mayUseExisting({tif, 15}));
  EXPECT_EQ(boxes.shown[2].caption, "TIFF Exists");
  EXPECT_EQ(
      boxes.shown[2].text,
      QString("The TIFF file %1 exists.\rOrvix Viewer will allow you to add additional images "
              "to this file.\rPress \"Yes\" to continue using this file name.")
          .arg(tif));
  EXPECT_EQ(boxes.unexpected, 0);
}

}  // namespace
