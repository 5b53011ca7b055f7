// Opening from the file list: a second click on the same file does nothing, Enter and a
// double click reload it; the pictures a contact sheet takes from the list.
#include "files/list_opening.h"

#include <gtest/gtest.h>

#include <QFile>

#include "ovengine/ovengine.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovfiles;

namespace {

TEST(ListOpening, TheSameFileOpensOnceUnlessEnterOrDoubleClickAsks) {
  ListOpening list;
  // mayOpen takes the path, whether it is a folder, the trigger and whether the viewer is busy.
  EXPECT_TRUE(list.mayOpen("/p/a.jpg", false, ListTrigger::kClick, false));
  list.opened("/p/a.jpg");
  // After opened() records a file, a click or a key release on that same file is refused; a double
  // click or Enter opens it again.
  EXPECT_FALSE(list.mayOpen("/p/a.jpg", false, ListTrigger::kClick, false));
  EXPECT_FALSE(list.mayOpen("/p/a.jpg", false, ListTrigger::kKeyRelease, false));
  EXPECT_TRUE(list.mayOpen("/p/a.jpg", false, ListTrigger::kDoubleClick, false));
  list.opened("/p/a.jpg");
  EXPECT_TRUE(list.mayOpen("/p/a.jpg", false, ListTrigger::kEnter, false));
  EXPECT_TRUE(list.mayOpen("/p/b.jpg", false, ListTrigger::kClick, false));
  // A busy viewer refuses even a new file, and a folder is never opened this way.
  EXPECT_FALSE(list.mayOpen("/p/b.jpg", false, ListTrigger::kClick, true));  // busy
  EXPECT_FALSE(list.mayOpen("/p/sub", true, ListTrigger::kEnter, false));    // a folder
  // forget() clears the remembered file, so it can also be called when nothing was opened.
  list.forget();  // "Clear Image": the same file opens again
  list.opened("/p/a.jpg");
  list.forget();
  EXPECT_TRUE(list.mayOpen("/p/a.jpg", false, ListTrigger::kClick, false));
}

TEST(ListOpening, ContactSheetsTakeTheViewablePicturesOrTheSelectedOnes) {
  for (int format :
       {int{IG_FORMAT_BMP}, int{IG_FORMAT_JPG}, int{IG_FORMAT_PNG}, int{IG_FORMAT_TIF}, 47})
    EXPECT_TRUE(viewableFormat(format)) << format;
  for (int format : {0, 1, 3, 34, 46, 48, 100}) EXPECT_FALSE(viewableFormat(format)) << format;

  ovtest::TempDir dir;
  // Saves an 8x8 24-bit picture in the given format and returns its full path.
  const auto picture = [&dir](const char* name, int format) {
    ovtest::ScopedImage image(ovtest::makeImage(8, 8, 24));
    EXPECT_EQ(IG_save_file(image.get(), dir.file(name).c_str(), format), 0);
    return QString::fromStdString(dir.file(name));
  };
  const QString a = picture("a.png", IG_FORMAT_PNG), b = picture("b.jpg", IG_FORMAT_JPG);
  const QString text = QString::fromStdString(dir.file("notes.txt"));
  QFile(text).open(QIODevice::WriteOnly);
  // Each entry is path, is-folder, selected: a folder, two pictures and a text file, with only
  // b.jpg selected.
  std::vector<ListEntry> entries{{QString::fromStdString(dir.path()) + "/sub", true, false},
                                 {a, false, false},
                                 {text, false, false},
                                 {b, false, true}};
  // With the second argument true, every viewable picture is taken as a full path, skipping the
  // folder and notes.txt.
  EXPECT_EQ(CollectImageFiles(entries, true), QStringList({a, b}));  // one selected: all
  entries[1].selected = true;
  entries[2].selected = true;
  // With false, only the selected entries are taken, as bare names; the selected notes.txt is
  // dropped because it is not a picture.
  EXPECT_EQ(CollectImageFiles(entries, false), QStringList({"a.png", "b.jpg"}));
  entries[1].selected = false;
  EXPECT_EQ(CollectImageFiles(entries, false), QStringList({"b.jpg"}));
}

}  // namespace
