// Copies, moves and deletes that never lose a file between two steps, and "Move Copy n" with
// the description going along.
#include "files/shell_file_ops.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "files/file_descriptions.h"
#include "files/folder_list.h"
#include "files/move_copy.h"
#include "scripted_boxes.h"
#include "settings_test_env.h"

using namespace ovfiles;
using Answer = ovplatform::MessageBoxes::Answer;

namespace {

class ShellFileOpsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    from_ = path("from");
    to_ = path("to");
    QDir().mkpath(from_);
    QDir().mkpath(to_);
    // The 300000-byte size lets the tests stop a copy part way, at 100000 bytes. Mode 0640 and the
    // 2020 date differ from the defaults, so a copy that kept them is visible.
    writeFile(from_ + "/a.jpg", QByteArray(300000, 'x'));
    ::chmod(QFile::encodeName(from_ + "/a.jpg").constData(), 0640);
    QFile old(from_ + "/a.jpg");
    old.open(QIODevice::ReadWrite);
    old.setFileTime(QDateTime(QDate(2020, 5, 1), QTime(12, 0)), QFileDevice::FileModificationTime);
  }
  // Hidden files are counted too, so a leftover partial file would show up even if hidden.
  int entries(const QString& folder) {
    return static_cast<int>(QDir(folder).entryList(QDir::Files | QDir::Hidden).size());
  }
  QString from_, to_;
  ovtest::ScriptedBoxes boxes_;
};

TEST_F(ShellFileOpsTest, ACopyKeepsDateAndPermissionsAndNeverItself) {
  ShellFileOps ops;
  ASSERT_TRUE(ops.copyFile(from_ + "/a.jpg", to_ + "/a.jpg", false));
  const QFileInfo copy(to_ + "/a.jpg");
  EXPECT_EQ(copy.size(), 300000);
  EXPECT_EQ(copy.lastModified(), QFileInfo(from_ + "/a.jpg").lastModified());
  EXPECT_EQ(copy.permissions(), QFileInfo(from_ + "/a.jpg").permissions());
  // The "../from" spelling resolves to the source itself, so the copy is refused and the source
  // keeps its full size.
  EXPECT_FALSE(ops.copyFile(from_ + "/a.jpg", from_ + "/../from/a.jpg", false));  // itself
  EXPECT_EQ(QFileInfo(from_ + "/a.jpg").size(), 300000);
}

TEST_F(ShellFileOpsTest, AFailedOrCancelledCopyLeavesNoPartialFileAndAKeptTarget) {
  writeFile(to_ + "/a.jpg", "older");
  ShellFileOps refused([](const QString&) { return false; });
  // With the third argument true, the asker is consulted about the existing target; answering
  // false fails the copy and keeps the old target.
  EXPECT_FALSE(refused.copyFile(from_ + "/a.jpg", to_ + "/a.jpg", true));
  EXPECT_EQ(readFile(to_ + "/a.jpg"), "older");

  // The progress callback returns false once 100000 bytes are done, which cancels the copy; the
  // old target survives and no extra file is left behind.
  ShellFileOps cancelled({}, [](qint64 done, qint64) { return done < 100000; });
  EXPECT_FALSE(cancelled.copyFile(from_ + "/a.jpg", to_ + "/a.jpg", false));
  EXPECT_EQ(readFile(to_ + "/a.jpg"), "older");
  EXPECT_EQ(entries(to_), 1);

  // A move between file systems that fails halfway keeps its source.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // A 100000-byte limit below the 300000-byte file makes the copy half of the move fail.
  small.rlim_cur = 100000;
  ShellFileOps across;
  across.setRenameAllowed(false);
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool moved = across.moveFile(from_ + "/a.jpg", to_ + "/b.jpg", false);
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(moved);
  EXPECT_TRUE(across.error().contains(QString::fromLocal8Bit(strerror(EFBIG))));
  EXPECT_EQ(QFileInfo(from_ + "/a.jpg").size(), 300000);
  // Only the earlier "older" a.jpg is in the target; no partial b.jpg was left.
  EXPECT_EQ(entries(to_), 1);
  ASSERT_TRUE(across.moveFile(from_ + "/a.jpg", to_ + "/b.jpg", false));
  EXPECT_FALSE(QFileInfo::exists(from_ + "/a.jpg"));
  EXPECT_EQ(QFileInfo(to_ + "/b.jpg").size(), 300000);
}

TEST_F(ShellFileOpsTest, DeletesGoToTheTrashAndRefuseWhatIsNoFile) {
  ShellFileOps ops;
  // An empty path, a relative name, the root and the home folder are all refused.
  for (const QString& refused : {QString(), QString("a.jpg"), QString("/"), QDir::homePath()})
    EXPECT_FALSE(ops.deleteFile(refused)) << refused.toStdString();
  ASSERT_TRUE(ops.deleteFile(from_ + "/a.jpg"));
  EXPECT_FALSE(QFileInfo::exists(from_ + "/a.jpg"));
  // The deleted file lands in the trash under the test's data folder.
  EXPECT_EQ(QDir(path("data") + "/Trash/files").entryList(QDir::Files).size(), 1);
}

TEST_F(ShellFileOpsTest, MoveCopyTakesTheDescriptionAlong) {
  FolderList folders = moveCopyFolders();
  folders.set(1, to_);
  {
    FileDescriptions d;
    d.setFolder(from_);
    d.set("a.jpg", "A red barn");
  }
  ShellFileOps ops;
  boxes_.answer(Answer::kCancel);
  // Folder 1 as a copy with confirmation: answering Cancel to the confirm box stops before
  // anything is written.
  EXPECT_FALSE(moveCopyFile(ops, folders, from_ + "/a.jpg", {1, false, true}));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, "Confirm Copy");
  // The box text uses '\r' line breaks and shows the source folder and the full target path.
  EXPECT_EQ(boxes_.shown[0].text, "Do you want to copy the file \"a.jpg\"?\r\rFrom: " + from_ +
                                      "\rTo:    " + to_ + "/a.jpg");
  EXPECT_FALSE(QFileInfo::exists(to_ + "/a.jpg"));

  ASSERT_TRUE(moveCopyFile(ops, folders, from_ + "/a.jpg", {1, false, false}));
  // A copy puts the description line in the target's descript.ion and keeps it in the source's.
  EXPECT_EQ(readFile(to_ + "/descript.ion"), "a.jpg A red barn\r\n");
  EXPECT_EQ(readFile(from_ + "/descript.ion"), "a.jpg A red barn\r\n");

  QFile::remove(to_ + "/a.jpg");
  QFile::remove(to_ + "/descript.ion");
  // Number 9 is outside 1..8 and falls back to folder 1, as FolderList does. This time it is a
  // move.
  ASSERT_TRUE(moveCopyFile(ops, folders, from_ + "/a.jpg", {9, true, false}));  // 9 is folder 1
  EXPECT_EQ(readFile(to_ + "/descript.ion"), "a.jpg A red barn\r\n");
  // The moved file's line was the only one in the source descript.ion, so that file is removed
  // instead of being left empty.
  EXPECT_FALSE(QFileInfo::exists(from_ + "/descript.ion"));  // its last line went with the file
  EXPECT_FALSE(QFileInfo::exists(from_ + "/a.jpg"));

  boxes_.shown.clear();
  // An empty path shows "No file selected." and fails.
  EXPECT_FALSE(moveCopyFile(ops, folders, QString(), {1, false, false}));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "No file selected.");
}

}  // namespace

namespace {

TEST_F(ShellFileOpsTest, FoldersAreCopiedWholeDeletedToTheTrashOrForGoodAndMasksCopied) {
  QDir().mkpath(from_ + "/inner");
  writeFile(from_ + "/inner/b.png", "b");
  writeFile(from_ + "/c.png", "c");
  writeFile(to_ + "/a.jpg", "older");
  // The asker refuses every replacement: a.jpg keeps "older", but files with no clash, such as
  // inner/b.png, are still copied and the call reports failure.
  ShellFileOps asking([](const QString&) { return false; });  // keeps what is there
  EXPECT_FALSE(asking.copyFolderContents(from_, to_));
  EXPECT_EQ(readFile(to_ + "/a.jpg"), "older");
  EXPECT_EQ(readFile(to_ + "/inner/b.png"), "b");
  // Copying a folder into its own subfolder is refused and creates nothing.
  EXPECT_FALSE(asking.copyFolderContents(from_, from_ + "/inner/deeper"));
  EXPECT_FALSE(QFileInfo::exists(from_ + "/inner/deeper"));

  ShellFileOps ops;
  const QString pictures = path("pictures");
  // A mask copies only the matching files, creating the target folder as needed.
  EXPECT_TRUE(ops.copyAllFiles(from_ + "/*.png", pictures));
  EXPECT_EQ(QDir(pictures).entryList(QDir::Files), QStringList{"c.png"});
  EXPECT_TRUE(ops.copyAllFiles(from_ + "/*.jpg", pictures));
  EXPECT_EQ(QFileInfo(pictures + "/a.jpg").size(), 300000);

  for (const QString& refused : {QString("/"), QDir::homePath(), QString("relative")}) {
    EXPECT_FALSE(ops.deleteFolder(refused)) << refused.toStdString();
    EXPECT_FALSE(ops.deleteFolderSilently(refused)) << refused.toStdString();
  }
  // deleteFolder sends the folder to the trash, but deleteFolderSilently removes it for good, so
  // the trash still holds a single folder afterwards.
  EXPECT_TRUE(ops.deleteFolder(to_));
  EXPECT_FALSE(QFileInfo::exists(to_));
  EXPECT_EQ(QDir(path("data") + "/Trash/files").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
  EXPECT_TRUE(ops.deleteFolderSilently(pictures));
  EXPECT_FALSE(QFileInfo::exists(pictures));
  EXPECT_EQ(QDir(path("data") + "/Trash/files").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

}  // namespace
