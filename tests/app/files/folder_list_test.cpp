// The fast folders and move/copy folders: read from the settings in their Windows forms,
// written back only where they changed, and proposals asked about only when they change
// something.
#include "files/folder_list.h"

#include <gtest/gtest.h>

#include <QDir>

#include "scripted_boxes.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"

using namespace ovfiles;
using Answer = ovplatform::MessageBoxes::Answer;

namespace {

class FolderListTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    home_ = path("home");
    QDir().mkpath(home_ + "/Pictures");
    setVariable("ORVIX_DRIVES", "C=" + home_);
    store_ = std::make_unique<ovsettings::RegStore>();
  }
  void TearDown() override {
    unsetenv("ORVIX_DRIVES");
    SettingsTest::TearDown();
  }
  QString stored(const char* section, const QString& name) {
    return store_->readString(ovsettings::RegStore::sectionPath(section), name, "(none)");
  }

  QString home_;
  std::unique_ptr<ovsettings::RegStore> store_;
  ovtest::ScriptedBoxes boxes_;
};

TEST_F(FolderListTest, ReadsWindowsFormsAndWritesOnlyWhatChanged) {
  FolderList fast = fastFolders();
  fast.load(*store_);  // no key yet: the defaults stay
  EXPECT_EQ(QDir::cleanPath(fast.get(3)), home_);
  const QString key = ovsettings::RegStore::sectionPath("Default\\Folders");
  store_->writeString(key, "Directory2", "C:\\Pictures");
  fast.load(*store_);
  EXPECT_EQ(fast.get(2), home_ + "/Pictures");
  EXPECT_EQ(QDir::cleanPath(fast.get(1)), home_);  // a missing value is "c:\"
  EXPECT_EQ(fast.get(9), fast.get(1));             // outside 1..8: entry 1

  fast.set(2, home_ + "/Pictures");  // the same: nothing to write
  fast.set(5, "/srv/photos");
  ASSERT_TRUE(fast.save(*store_));
  EXPECT_EQ(stored("Default\\Folders", "Directory2"), "C:\\Pictures");
  EXPECT_EQ(stored("Default\\Folders", "Directory5"), "/srv/photos");
  EXPECT_EQ(stored("Default\\Folders", "Directory6"), "(none)");

  FolderList copies = moveCopyFolders();
  copies.markAllChanged();  // after a settings reset all eight are written
  ASSERT_TRUE(copies.save(*store_));
  for (int n = 1; n <= 8; ++n)
    EXPECT_NE(stored("FileSifter\\Folders", QString("Folder%1").arg(n)), "(none)") << n;
}

TEST_F(FolderListTest, AProposalAsksOnlyWhenItChangesSomething) {
  FolderList fast = fastFolders();
  const QString pictures = home_ + "/Pictures";
  EXPECT_FALSE(proposeFastFolder(fast, *store_, 4, home_ + "/missing"));
  fast.set(4, pictures);
  EXPECT_FALSE(proposeFastFolder(fast, *store_, 4, pictures));  // already entry 4
  EXPECT_TRUE(boxes_.shown.empty());

  int beeps = 0;
  boxes_.answer(Answer::kNo);
  EXPECT_FALSE(proposeFastFolder(fast, *store_, 3, pictures, [&beeps] { ++beeps; }));
  boxes_.answer(Answer::kYes);
  EXPECT_TRUE(proposeFastFolder(fast, *store_, 3, pictures, [&beeps] { ++beeps; }));
  EXPECT_EQ(beeps, 2);
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[1].text, "Change Default Folder # 3 to " + pictures);
  EXPECT_EQ(stored("Default\\Folders", "Directory3"), pictures);  // written at once

  FolderList copies = moveCopyFolders();
  boxes_.answer(Answer::kYes);
  EXPECT_TRUE(proposeMoveCopyFolder(copies, *store_, 2, pictures + "/"));
  EXPECT_EQ(boxes_.shown.back().text, "Set Move / Copy Folder #2 To \"" + pictures + "\"");
  EXPECT_EQ(copies.get(2), pictures);
}

}  // namespace
