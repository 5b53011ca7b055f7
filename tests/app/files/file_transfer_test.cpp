// Several files and folders copied or moved into a folder: the replace question with "Yes to
// All", a stop between items, folders across file systems, descriptions carried.
#include "files/file_transfer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "files/shell_file_ops.h"
#include "settings_test_env.h"

using namespace ovfiles;
using Replace = FileTransfer::Replace;

namespace {

class FileTransferTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    from_ = path("from");
    to_ = path("to");
    QDir().mkpath(from_ + "/album/inner");
    QDir().mkpath(to_);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "album/x.png", "album/inner/y.png"})
      writeFile(from_ + "/" + name, QByteArray("new ") + name);
    writeFile(from_ + "/descript.ion", "a.jpg Alpha\r\nb.jpg Beta\r\n");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) writeFile(to_ + "/" + name, "old");
  }
  QStringList sources(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) list << from_ + "/" + name;
    return list;
  }
  QString from_, to_;
};

// Each case replays its answers in order, one per question, and `asked` counts how many questions
// came; every target is reset to "old" first so each of the three copies meets an existing file.
TEST_F(FileTransferTest, TheReplaceQuestionsAnswersDecideEachTarget) {
  struct Case {
    std::vector<Replace> answers;
    QByteArray a, b, c;
    int asked;
    bool cancelled;
  } const cases[] = {
      {{Replace::kYesToAll}, "new a.jpg", "new b.jpg", "new c.jpg", 1, false},
      {{Replace::kNo, Replace::kYes, Replace::kNo}, "old", "new b.jpg", "old", 3, false},
      {{Replace::kYes, Replace::kCancel}, "new a.jpg", "old", "old", 2, true},
  };
  for (const Case& c : cases) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) writeFile(to_ + "/" + name, "old");
    size_t asked = 0;
    FileTransfer transfer([&](const QString&) { return c.answers[asked++]; });
    // The third argument false copies; the move tests pass true and see their sources go.
    const FileTransfer::Result result = transfer.run(sources({"a.jpg", "b.jpg", "c.jpg"}), to_, false);
    EXPECT_EQ(readFile(to_ + "/a.jpg"), c.a);
    EXPECT_EQ(readFile(to_ + "/b.jpg"), c.b);
    EXPECT_EQ(readFile(to_ + "/c.jpg"), c.c);
    EXPECT_EQ(static_cast<int>(asked), c.asked);
    EXPECT_EQ(result.cancelled, c.cancelled);
    EXPECT_TRUE(QFileInfo::exists(from_ + "/a.jpg"));  // copies keep their sources
  }
}

TEST_F(FileTransferTest, AStopBetweenItemsKeepsWhatIsDoneAndLeavesTheRest) {
  // The target folder is emptied so no replace question comes up and the first callback can be
  // left empty.
  QDir(to_).removeRecursively();
  QDir().mkpath(to_);
  // The second callback is asked before each item by index and stops the run when it returns
  // false: index 0 passes, index 1 stops, so only a.jpg moves.
  FileTransfer transfer({}, [](int index, int, const QString&) { return index < 1; });
  const FileTransfer::Result result = transfer.run(sources({"a.jpg", "b.jpg"}), to_, true);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.done, QStringList{to_ + "/a.jpg"});
  EXPECT_FALSE(QFileInfo::exists(from_ + "/a.jpg"));
  EXPECT_TRUE(QFileInfo::exists(from_ + "/b.jpg"));
  // The moved file's description went with it, the other's stayed.
  EXPECT_EQ(readFile(to_ + "/descript.ion"), "a.jpg Alpha\r\n");
  EXPECT_EQ(readFile(from_ + "/descript.ion"), "b.jpg Beta\r\n");
}

TEST_F(FileTransferTest, FoldersMoveWholeAcrossFileSystemsAndNeverIntoThemselves) {
  FileTransfer transfer({});
  // With rename turned off, the folder moves are done as they would be between file systems, even
  // though both folders share the test's temp area.
  transfer.setRenameAllowed(false);
  // A folder moved into its own subfolder fails with an entry in `failed`, and its contents stay
  // in place.
  EXPECT_FALSE(transfer.run(sources({"album"}), from_ + "/album/inner", true).failed.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(from_ + "/album/inner/y.png"));

  // A legal target then takes the whole tree, nested file included, and the source folder is gone.
  const FileTransfer::Result result = transfer.run(sources({"album"}), to_, true);
  EXPECT_TRUE(result.failed.isEmpty());
  EXPECT_EQ(readFile(to_ + "/album/inner/y.png"), "new album/inner/y.png");
  EXPECT_FALSE(QFileInfo::exists(from_ + "/album"));
}

}  // namespace
