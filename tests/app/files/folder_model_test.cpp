// The file list's entries: names in their natural order, what a folder reading keeps, and the
// model following the disk while selections stay on their entries.
#include "files/folder_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QUrl>
#include <functional>

#include "files/natural_order.h"
#include "temp_dir.h"

using namespace ovfiles;

namespace {

// Makes one QCoreApplication on first use; argc and argv are static because Qt needs them to stay
// valid for the application's whole life.
QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "folder_model_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Runs the event loop until `done`; false when it never came (a generous bound, so a
// broken model fails instead of hanging).
bool waitUntil(const std::function<bool()>& done) {
  // Makes sure the application exists before events are processed.
  application();
  QDeadlineTimer deadline(20000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // Each pass handles pending events for up to 20 ms, which lets the model's loading and
    // file-watching signals arrive; after 20 seconds the wait gives up.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Writes `bytes` copies of 'x', then sets both access and modification time to `modified` seconds
// since the epoch; 0 keeps the current time.
void touch(const QString& path, qint64 bytes = 0, time_t modified = 0) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(bytes, 'x'));
  file.close();
  if (modified) {
    const utimbuf times{modified, modified};
    ::utime(QFile::encodeName(path).constData(), &times);
  }
}

QStringList names(const std::vector<FolderEntry>& entries) {
  QStringList list;
  for (const FolderEntry& entry : entries) list << entry.name;
  return list;
}

QStringList names(const FolderModel& model) {
  QStringList list;
  for (int row = 0; row < model.count(); ++row) list << model.entry(row).name;
  return list;
}

// Only the sign of naturalCompare is checked; (order > 0) - (order < 0) turns any result into -1,
// 0 or 1.
TEST(NaturalOrder, ComparesCaseFreeWithNumbersByValue) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } const cases[] = {
      {"img2.jpg", "img10.jpg", -1}, {"IMG10.jpg", "img9.jpg", 1},  {"a.jpg", "B.jpg", -1},
      {"b.jpg", "A.jpg", 1},         {"x007", "x7", -1},           {"x7", "x007", 1},
      {"Same", "same", -1},          {"same", "same", 0},          {"a", "a1", -1},
      {"9", "10", -1},               {"12345678901234567890", "9", 1},
  };
  for (const Case& c : cases) {
    const int order = naturalCompare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
  }
}

class FolderScanTest : public ::testing::Test {
 protected:
  FolderScanTest() { application(); }
  void SetUp() override {
    folder_ = QString::fromStdString(temp_.path());
    // Sizes 30, 10 and 20 and times 3000, 1000 and 2000 are chosen so the size order, the date
    // order and the name order of the three files all differ.
    touch(folder_ + "/photo10.JPG", 30, 3000);
    touch(folder_ + "/photo9.jpg", 10, 1000);
    touch(folder_ + "/notes", 20, 2000);
    // The dot file, descript.ion and Orvix2_Thumbs show up only with the hidden switch on, as the
    // last model case shows.
    touch(folder_ + "/.hidden.jpg");
    touch(folder_ + "/descript.ion");
    QDir(folder_).mkdir("Orvix2_Thumbs");
    QDir(folder_).mkdir("trip");
  }
  ovtest::TempDir temp_;
  QString folder_;
};

// A trailing ';' is ignored, matching ignores case (photo10.JPG passes "*.jpg"), "*.*" also keeps
// the dotless "notes", and an empty filter keeps everything. Folders bypass the name filter, so
// "*.png" with folders on lists only the two folders.
TEST_F(FolderScanTest, KeepsWhatTheFilterAndSwitchesShow) {
  struct Case {
    const char* filter;
    bool hidden;
    bool folders;
    QStringList expected;
  } const cases[] = {
      {"*.jpg;", false, false, {"photo9.jpg", "photo10.JPG"}},
      {"*.*", false, false, {"notes", "photo9.jpg", "photo10.JPG"}},
      {"", false, true, {"trip", "notes", "photo9.jpg", "photo10.JPG"}},
      {"*.jpg", true, false, {".hidden.jpg", "photo9.jpg", "photo10.JPG"}},
      {"*.png", true, true, {"Orvix2_Thumbs", "trip"}},
  };
  for (const Case& c : cases) {
    std::vector<FolderEntry> entries =
        ScanFolder(folder_, {NameFilter(QString::fromLatin1(c.filter)), c.hidden, c.folders});
    // Sorting by name puts the scan in a fixed order so it can be compared.
    SortEntries(entries, SortKey::kName, false);
    EXPECT_EQ(names(entries), c.expected) << c.filter;
  }
  // A folder that does not exist scans to an empty list.
  EXPECT_TRUE(ScanFolder(folder_ + "/missing", ScanOptions{}).empty());
}

TEST_F(FolderScanTest, SortsByEveryColumnWithFoldersFirst) {
  std::vector<FolderEntry> entries = ScanFolder(folder_, ScanOptions{NameFilter("*.*"), false, true});
  // Folders always come first. Ascending size is then 10, 20, 30 bytes; descending date is 3000,
  // 2000, 1000.
  SortEntries(entries, SortKey::kSize, false);
  EXPECT_EQ(names(entries), (QStringList{"trip", "photo9.jpg", "notes", "photo10.JPG"}));
  SortEntries(entries, SortKey::kModified, true);
  EXPECT_EQ(names(entries), (QStringList{"trip", "photo10.JPG", "notes", "photo9.jpg"}));
  SortEntries(entries, SortKey::kType, false);
  EXPECT_EQ(entries.front().name, "trip");
  // Sorting by type keeps the two JPEG types adjacent and puts the typeless "notes" after them.
  EXPECT_EQ(entries[1].type, entries[2].type);  // the two JPEGs side by side
  EXPECT_EQ(entries[3].name, "notes");
}

class FolderModelTest : public FolderScanTest {
 protected:
  void SetUp() override {
    FolderScanTest::SetUp();
    // The filter takes several ';'-separated patterns. setFolder loads in the background, so each
    // test waits until loading ends.
    model_.setFilter("*.jpg;*.png");
    model_.setFolder(folder_);
    ASSERT_TRUE(waitUntil([this] { return !model_.loading(); }));
  }
  FolderModel model_;
};

TEST_F(FolderModelTest, ListsTheFolderAndTellsRowsAndPaths) {
  EXPECT_EQ(names(model_), (QStringList{"photo9.jpg", "photo10.JPG"}));
  EXPECT_EQ(model_.rowOf("photo10.JPG"), 1);
  // rowOf matches names exactly, case included.
  EXPECT_EQ(model_.rowOf("photo10.jpg"), -1);
  EXPECT_EQ(model_.path(0), folder_ + "/photo9.jpg");
  // A 30-byte file shows as "1 KB", so sizes are shown in whole kilobytes and small files round up
  // to 1.
  EXPECT_EQ(model_.data(model_.index(1, FolderModel::kSize), Qt::DisplayRole).toString(), "1 KB");
  model_.sort(FolderModel::kSize, Qt::DescendingOrder);
  EXPECT_EQ(names(model_), (QStringList{"photo10.JPG", "photo9.jpg"}));

  // mimeData hands back a new object that the unique_ptr owns. After the size sort, row 0 is
  // photo10.JPG and is dragged as a local-file URL.
  std::unique_ptr<QMimeData> drag(model_.mimeData({model_.index(0, 0)}));
  EXPECT_EQ(drag->urls(), QList<QUrl>{QUrl::fromLocalFile(folder_ + "/photo10.JPG")});
}

TEST_F(FolderModelTest, FollowsChangesOnDiskKeepingTheSelectedEntry) {
  // A persistent index must keep pointing at photo10.JPG while rows are inserted, removed and
  // renamed around it.
  const QPersistentModelIndex selected = model_.index(model_.rowOf("photo10.JPG"), 0);
  touch(folder_ + "/photo1.png");
  // The new file arrives through the model's watch on the folder, not through a reload by the
  // test.
  ASSERT_TRUE(waitUntil([this] { return model_.count() == 3; }));
  EXPECT_EQ(names(model_), (QStringList{"photo1.png", "photo9.jpg", "photo10.JPG"}));
  EXPECT_EQ(selected.data().toString(), "photo10.JPG");

  ASSERT_TRUE(QFile::remove(folder_ + "/photo9.jpg"));
  ASSERT_TRUE(waitUntil([this] { return model_.rowOf("photo9.jpg") < 0; }));
  ASSERT_TRUE(QFile::rename(folder_ + "/photo1.png", folder_ + "/photo99.png"));
  ASSERT_TRUE(waitUntil([this] { return model_.rowOf("photo99.png") >= 0; }));
  EXPECT_EQ(names(model_), (QStringList{"photo10.JPG", "photo99.png"}));
  EXPECT_EQ(selected.data().toString(), "photo10.JPG");
  // With photo9 gone and photo1 renamed to photo99, photo10.JPG has moved to row 0 and the
  // persistent index followed it.
  EXPECT_EQ(selected.row(), 0);
}

TEST_F(FolderModelTest, FilterAndSwitchChangesMerge) {
  const QPersistentModelIndex selected = model_.index(1, 0);
  // A switch change reloads, and the selected row still names photo10.JPG even though "trip" was
  // inserted before it.
  model_.setShowFolders(true);
  ASSERT_TRUE(waitUntil([this] { return !model_.loading(); }));
  EXPECT_EQ(names(model_), (QStringList{"trip", "photo9.jpg", "photo10.JPG"}));
  EXPECT_EQ(selected.data().toString(), "photo10.JPG");
  // Two changes made before waiting both land in the one merged listing.
  model_.setFilter("*.*");
  model_.setShowHidden(true);
  ASSERT_TRUE(waitUntil([this] { return !model_.loading(); }));
  EXPECT_EQ(names(model_), (QStringList{"Orvix2_Thumbs", "trip", ".hidden.jpg", "descript.ion",
                                        "notes", "photo9.jpg", "photo10.JPG"}));
}

TEST_F(FolderModelTest, RenamesThroughItsOwnerAndKeepsTheEntrySelected) {
  QStringList renames;
  bool allow = false;
  // The renamer gets full old and new paths; whatever it returns decides whether the edit sticks.
  model_.setRenamer([&](const QString& from, const QString& to) {
    renames << from + " > " + to;
    return allow && QFile::rename(from, to);
  });
  const QModelIndex first = model_.index(0, 0);
  EXPECT_TRUE(model_.flags(first) & Qt::ItemIsEditable);
  // A refused rename makes setData fail and leaves the rows unchanged.
  EXPECT_FALSE(model_.setData(first, "zz.jpg", Qt::EditRole));
  EXPECT_EQ(names(model_), (QStringList{"photo9.jpg", "photo10.JPG"}));

  allow = true;
  const QPersistentModelIndex selected = first;
  EXPECT_TRUE(model_.setData(first, "zz.jpg", Qt::EditRole));
  EXPECT_EQ(names(model_), (QStringList{"photo10.JPG", "zz.jpg"}));
  EXPECT_EQ(selected.data().toString(), "zz.jpg");
  // The renamer was called twice with the same paths, once for the refused try and once for the
  // accepted one; the accepted rename re-sorted zz.jpg after photo10.JPG.
  EXPECT_EQ(renames, (QStringList{folder_ + "/photo9.jpg > " + folder_ + "/zz.jpg",
                                  folder_ + "/photo9.jpg > " + folder_ + "/zz.jpg"}));
  EXPECT_TRUE(QFile::exists(folder_ + "/zz.jpg"));
}

TEST_F(FolderModelTest, AnotherFolderReplacesTheEntriesAndAVanishedOneEmpties) {
  QDir(folder_).mkpath("trip");
  touch(folder_ + "/trip/b.png");
  model_.setFolder(folder_ + "/trip");
  // Switching folders empties the model at once, before the new listing arrives.
  EXPECT_EQ(model_.count(), 0);  // the old entries go at once
  ASSERT_TRUE(waitUntil([this] { return !model_.loading(); }));
  EXPECT_EQ(names(model_), QStringList{"b.png"});
  ASSERT_TRUE(QDir(folder_ + "/trip").removeRecursively());
  // Deleting the shown folder from disk empties the model through its watch.
  ASSERT_TRUE(waitUntil([this] { return model_.count() == 0; }));
}

}  // namespace
