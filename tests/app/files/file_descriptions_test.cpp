// The descriptions of a folder's files in its "descript.ion": the bytes on disk, names matched
// whole, other programs' lines and encodings kept, and failures that never pass for success.
#include "files/file_descriptions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "temp_dir.h"

using ovfiles::FileDescriptions;

// "\x1A" is split from a following letter, which would otherwise join the escape.
namespace {

// A missing file and an empty one both read as an empty array. Tests that care whether the file
// exists check QFileInfo::exists instead.
QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// This writes the file directly, outside any store. Tests use it to change the file as another
// writer would.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class FileDescriptionsTest : public ::testing::Test {
 protected:
  QString folder() const { return QString::fromStdString(dir_.path()); }
  QString ion() const { return folder() + "/descript.ion"; }
  // mkpath also succeeds when the folder already exists.
  QString subfolder(const QString& name) const {
    QDir(folder()).mkpath(name);
    return folder() + '/' + name;
  }
  // A store of the folder, after the file was given `bytes`.
  void start(FileDescriptions& store, const QByteArray& bytes) {
    // The bytes must be on disk before setFolder, because setFolder is what reads them.
    writeBytes(ion(), bytes);
    store.setFolder(folder());
  }

  ovtest::TempDir dir_;
};

TEST_F(FileDescriptionsTest, AMultiLineTextIsOneLineOnDisk) {
  FileDescriptions store;
  store.setFolder(folder());
  // set writes the file at once, so nothing is left pending.
  EXPECT_TRUE(store.set("photo.jpg", "a\r\nb"));
  EXPECT_FALSE(store.isModified());
  EXPECT_EQ(readBytes(ion()), QByteArray("photo.jpg a\x1A" "b\r\n"));

  FileDescriptions again;
  again.setFolder(folder());
  const auto d = again.get("photo.jpg");
  EXPECT_EQ(d.index, 0);
  EXPECT_EQ(d.text.split("\r\n"), QStringList({"a", "b"}));
}

TEST_F(FileDescriptionsTest, EveryKindOfLineBreakIsOneByte) {
  const struct {
    const char* text;
    QByteArray stored;
    const char* readBack;
  } cases[] = {
      {"a\nb", "a\x1A" "b", "a\r\nb"},            // an editor's LF
      {"a\rb", "a\x1A" "b", "a\r\nb"},            // a lone CR
      {"a\r\nb", "a\x1A" "b", "a\r\nb"},
      {"a\n\nb", "a\x1A\x1A" "b", "a\r\n\r\nb"},
      {"a\r\r\nb", "a\x1A\x1A" "b", "a\r\n\r\nb"},
      {"a\n\rb", "a\x1A\x1A" "b", "a\r\n\r\nb"},
      {"a\n", "a\x1A", "a\r\n"},
  };
  for (const auto& c : cases) {
    FileDescriptions store;
    store.setFolder(folder());
    EXPECT_TRUE(store.set("p.jpg", c.text)) << c.text;
    EXPECT_EQ(readBytes(ion()), "p.jpg " + c.stored + "\r\n") << c.text;
    // reload reads the file again, so the text below comes from disk, not from memory.
    store.reload();
    EXPECT_EQ(store.get("p.jpg").text, c.readBack) << c.text;
  }
}

TEST_F(FileDescriptionsTest, EmptyTextRemovesTheLine) {
  FileDescriptions store;
  start(store, "a.jpg one\r\nb.jpg two\r\n");
  EXPECT_TRUE(store.set("a.jpg", ""));
  EXPECT_EQ(store.get("a.jpg").index, -1);
  EXPECT_EQ(readBytes(ion()), "b.jpg two\r\n");
  // No line left: no file.
  EXPECT_TRUE(store.set("b.jpg", ""));
  // Removing the last line deletes the file. Removing a name that has no line creates no file
  // either.
  EXPECT_FALSE(QFileInfo::exists(ion()));
  EXPECT_TRUE(store.set("none.jpg", ""));
  EXPECT_FALSE(QFileInfo::exists(ion()));
}

TEST_F(FileDescriptionsTest, AMissingFileMeansNoDescriptions) {
  FileDescriptions store;
  store.setFolder(folder());
  EXPECT_EQ(store.count(), 0);
  EXPECT_EQ(store.get("a.jpg").index, -1);
  EXPECT_TRUE(store.get("a.jpg").text.isEmpty());
  // With nothing to write, save succeeds and leaves the folder empty.
  EXPECT_TRUE(store.save());
  EXPECT_EQ(dir_.entries(), 0);
}

TEST_F(FileDescriptionsTest, NamesMatchWholeAndExactly) {
  // Both orders are tried. A match on a prefix of "a.jpg.bak" would then give the wrong text in
  // one of them.
  const QByteArray orders[] = {"a.jpg one\r\na.jpg.bak two\r\n", "a.jpg.bak two\r\na.jpg one\r\n"};
  for (const QByteArray& bytes : orders) {
    FileDescriptions store;
    start(store, bytes);
    EXPECT_EQ(store.get("a.jpg").text, "one") << bytes.constData();
    EXPECT_EQ(store.get("a.jpg.bak").text, "two") << bytes.constData();
    EXPECT_EQ(store.get("A.jpg").index, -1);
    EXPECT_EQ(store.get("a").index, -1);
    EXPECT_TRUE(store.set("a.jpg", "new"));
    // The changed line moves to the end, and every other line stays as it was.
    EXPECT_EQ(readBytes(ion()), "a.jpg.bak two\r\na.jpg new\r\n") << bytes.constData();
    EXPECT_EQ(store.take("a.jpg.bak").text, "two");
    EXPECT_EQ(readBytes(ion()), "a.jpg new\r\n") << bytes.constData();
  }
}

TEST_F(FileDescriptionsTest, EveryLineOfTheNameGoes) {
  FileDescriptions store;
  // Both lines of the repeated name are dropped, and one new line is appended.
  start(store, "a.jpg one\r\nb.jpg x\r\na.jpg again\r\n");
  EXPECT_TRUE(store.set("a.jpg", "new"));
  EXPECT_EQ(readBytes(ion()), "b.jpg x\r\na.jpg new\r\n");
}

TEST_F(FileDescriptionsTest, NamesWithBlanksAreQuoted) {
  const QByteArray original = "\"my photo.jpg\" holiday\r\nplain.jpg x\r\n\"quoted.jpg\" q\r\n";
  FileDescriptions store;
  start(store, original);
  EXPECT_EQ(store.get("my photo.jpg").text, "holiday");
  EXPECT_EQ(store.get("plain.jpg").text, "x");
  EXPECT_EQ(store.get("quoted.jpg").text, "q");
  EXPECT_TRUE(store.set("other one.jpg", "t"));
  // Appending leaves the existing bytes as they were, including the quotes around a name that has
  // no blank.
  EXPECT_EQ(readBytes(ion()), original + "\"other one.jpg\" t\r\n");
  EXPECT_TRUE(store.set("my photo.jpg", "new"));
  EXPECT_EQ(readBytes(ion()),
            "plain.jpg x\r\n\"quoted.jpg\" q\r\n\"other one.jpg\" t\r\n\"my photo.jpg\" new\r\n");
}

TEST_F(FileDescriptionsTest, ANameThatCannotBeOnOneLineIsRefused) {
  FileDescriptions store;
  start(store, "a.jpg one\r\n");
  // Each of these names is refused: a line break, an empty name, and a folder part. Nothing is
  // written and nothing is marked modified.
  for (const char* name : {"two\nlines.jpg", "two\rlines.jpg", "", "sub/a.jpg"}) {
    EXPECT_FALSE(store.set(name, "x")) << name;
  }
  EXPECT_FALSE(store.isModified());
  EXPECT_EQ(readBytes(ion()), "a.jpg one\r\n");
}

TEST_F(FileDescriptionsTest, WindowsTextIsReadAndItsBytesKept) {
  const QByteArray original = "caf\xE9.jpg caf\xE9\r\nq.jpg \x93hi\x94\r\n";
  FileDescriptions store;
  start(store, original);
  EXPECT_EQ(store.get(QStringLiteral("caf\u00E9.jpg")).text, QStringLiteral("caf\u00E9"));
  EXPECT_EQ(store.get("q.jpg").text, QStringLiteral("\u201Chi\u201D"));
  EXPECT_TRUE(store.set("new.jpg", QStringLiteral("\u00E9")));
  // The original bytes come back unchanged, and only the added line is UTF-8.
  EXPECT_EQ(readBytes(ion()), original + "new.jpg \xC3\xA9\r\n");
  // A line changed here is written as UTF-8; the others stay as they were.
  EXPECT_TRUE(store.set(QStringLiteral("caf\u00E9.jpg"), QStringLiteral("th\u00E9")));
  EXPECT_EQ(readBytes(ion()),
            "q.jpg \x93hi\x94\r\nnew.jpg \xC3\xA9\r\ncaf\xC3\xA9.jpg th\xC3\xA9\r\n");
}

TEST_F(FileDescriptionsTest, TakeGivesTheStoredText) {
  FileDescriptions store;
  start(store, "b.jpg other\r\nphoto.jpg a\x1A" "b\r\n");
  const auto taken = store.take("photo.jpg");
  // The index is the line's position in file order. Unlike get, take returns the stored byte where
  // get would show a line break.
  EXPECT_EQ(taken.index, 1);
  EXPECT_EQ(taken.text, QString("a") + QChar(0x1A) + "b");
  EXPECT_EQ(store.get("photo.jpg").index, -1);
  EXPECT_EQ(readBytes(ion()), "b.jpg other\r\n");
  EXPECT_EQ(store.take("photo.jpg").index, -1);
}

TEST_F(FileDescriptionsTest, RenameMovesTheText) {
  FileDescriptions store;
  start(store, "a.jpg one\r\nb.jpg two\r\nc.jpg old\r\n");
  // A rename onto a name that already has a line drops that line. The moved text goes to the end,
  // and a new name with a blank is quoted. Renaming a name without a line succeeds and changes
  // nothing.
  EXPECT_TRUE(store.rename("a.jpg", "c.jpg"));
  EXPECT_EQ(readBytes(ion()), "b.jpg two\r\nc.jpg one\r\n");
  EXPECT_TRUE(store.rename("b.jpg", "my b.jpg"));
  EXPECT_EQ(readBytes(ion()), "c.jpg one\r\n\"my b.jpg\" two\r\n");
  EXPECT_TRUE(store.rename("x.jpg", "y.jpg"));
  EXPECT_EQ(readBytes(ion()), "c.jpg one\r\n\"my b.jpg\" two\r\n");
}

TEST_F(FileDescriptionsTest, SetFolderSavesPendingChanges) {
  FileDescriptions store;
  start(store, "a.jpg one\r\nb.jpg two\r\n");
  // remove only changes memory: the file still has both lines until something saves.
  store.remove(store.get("a.jpg").index);
  EXPECT_TRUE(store.isModified());
  EXPECT_EQ(readBytes(ion()), "a.jpg one\r\nb.jpg two\r\n");
  // Moving to another folder first writes the pending change into the old folder's file.
  EXPECT_TRUE(store.setFolder(subfolder("other")));
  EXPECT_EQ(readBytes(ion()), "b.jpg two\r\n");
}

TEST_F(FileDescriptionsTest, AnotherWritersChangesAreKept) {
  FileDescriptions store;
  start(store, "a.jpg one\r\n");
  writeBytes(ion(), "a.jpg one\r\nb.jpg two\r\n");
  // The file is read again before writing, so the line another writer added survives.
  EXPECT_TRUE(store.set("c.jpg", "three"));
  EXPECT_EQ(readBytes(ion()), "a.jpg one\r\nb.jpg two\r\nc.jpg three\r\n");
  EXPECT_EQ(store.get("b.jpg").text, "two");

  // A change not saved yet survives a re-read too.
  store.remove(store.get("a.jpg").index);
  // The pending removal is applied on top of the file as it is now, so the line added here is kept
  // too.
  writeBytes(ion(), "a.jpg one\r\nb.jpg two\r\nc.jpg three\r\nd.jpg four\r\n");
  EXPECT_TRUE(store.save());
  EXPECT_EQ(readBytes(ion()), "b.jpg two\r\nc.jpg three\r\nd.jpg four\r\n");
}

TEST_F(FileDescriptionsTest, AReadOnlyFolderKeepsTheChangeInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  FileDescriptions store;
  start(store, "a.jpg one\r\n");
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
  // The write fails, but the new text stays in memory, marked modified, with an error text. The
  // count of one entry shows that no other file was left in the folder.
  EXPECT_FALSE(store.set("a.jpg", "two"));
  EXPECT_TRUE(store.isModified());
  EXPECT_FALSE(store.lastError().isEmpty());
  EXPECT_EQ(store.get("a.jpg").text, "two");
  EXPECT_EQ(readBytes(ion()), "a.jpg one\r\n");
  EXPECT_EQ(dir_.entries(), 1);
  // Write access is given back so save can succeed and the folder can be removed afterwards.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  EXPECT_TRUE(store.save());
  EXPECT_TRUE(store.lastError().isEmpty());
  EXPECT_EQ(readBytes(ion()), "a.jpg two\r\n");
}

TEST_F(FileDescriptionsTest, AFullVolumeIsSaidByItsMountPointAndKeepsTheChange) {
  const auto describe = [this](qint64 free) {
    // The folder is listed as its own root, so its free space is the one the store sees. Five
    // bytes cannot hold the 11 bytes of "a.jpg two\r\n"; 100 bytes can. The message names the
    // folder because it is that root.
    const QString volumes =
        QStringLiteral(R"([{"root": "/", "free": 1000000}, {"root": "%1", "free": %2}])")
            .arg(folder())
            .arg(free);
    setenv("ORVIX_FAKE_VOLUMES", volumes.toUtf8().constData(), 1);
  };
  FileDescriptions store;
  start(store, "a.jpg one\r\n");
  describe(5);
  EXPECT_FALSE(store.set("a.jpg", "two"));
  EXPECT_TRUE(store.lastErrorIsSpace());
  EXPECT_EQ(store.lastError(),
            QStringLiteral("The file \"descript.ion\" cannot be written to drive \"%1\" due to "
                           "insufficient disk space.\rDelete some files to make more room")
                .arg(folder()));
  EXPECT_EQ(store.get("a.jpg").text, "two");
  EXPECT_EQ(readBytes(ion()), "a.jpg one\r\n");
  describe(100);
  EXPECT_TRUE(store.save());
  EXPECT_FALSE(store.lastErrorIsSpace());
  // This is unset so later tests see the real volumes.
  unsetenv("ORVIX_FAKE_VOLUMES");
  EXPECT_EQ(readBytes(ion()), "a.jpg two\r\n");
}

TEST_F(FileDescriptionsTest, AFileThatCannotBeReadIsNotWrittenOver) {
  // Not a file at all.
  {
    // A folder under the file's name cannot be read as a file. The set fails and the folder stays
    // as it is.
    QDir(folder()).mkdir("descript.ion");
    FileDescriptions store;
    store.setFolder(folder());
    EXPECT_FALSE(store.set("a.jpg", "x"));
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_TRUE(QFileInfo(ion()).isDir());
    store.reload();  // drops the change
    QDir(folder()).rmdir("descript.ion");
  }
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  FileDescriptions store;
  start(store, "a.jpg one\r\n");
  // With no read access the store cannot know the file's lines. It keeps the change in memory
  // rather than write over the lines it could not read.
  ASSERT_EQ(::chmod(ion().toLocal8Bit().constData(), 0), 0);
  store.reload();
  EXPECT_FALSE(store.set("b.jpg", "x"));
  EXPECT_FALSE(store.lastError().isEmpty());
  EXPECT_EQ(store.get("b.jpg").text, "x");
  ASSERT_EQ(::chmod(ion().toLocal8Bit().constData(), 0644), 0);
  EXPECT_EQ(readBytes(ion()), "a.jpg one\r\n");
  // Readable again: its lines and the pending change both.
  EXPECT_TRUE(store.save());
  EXPECT_EQ(readBytes(ion()), "a.jpg one\r\nb.jpg x\r\n");
}

TEST_F(FileDescriptionsTest, CopyDescriptionForASaveUnderANewName) {
  const QString a = subfolder("a"), b = subfolder("b");
  {
    FileDescriptions store;
    store.setFolder(a);
    ASSERT_TRUE(store.set("src.jpg", "line1\nline2"));
  }
  // The description is copied into the target folder's file under the new name, still with one
  // byte for each line break. In the same folder the copy is appended, quoted because of the
  // blank.
  EXPECT_TRUE(FileDescriptions::copyDescription(a + "/src.jpg", b + "/dst.jpg"));
  EXPECT_EQ(readBytes(b + "/descript.ion"), QByteArray("dst.jpg line1\x1A" "line2\r\n"));

  EXPECT_TRUE(FileDescriptions::copyDescription(a + "/src.jpg", a + "/copy of src.jpg"));
  EXPECT_EQ(readBytes(a + "/descript.ion"),
            QByteArray("src.jpg line1\x1A" "line2\r\n\"copy of src.jpg\" line1\x1A" "line2\r\n"));

  // Nothing to copy is no failure.
  EXPECT_TRUE(FileDescriptions::copyDescription(a + "/none.jpg", b + "/x.jpg"));
  EXPECT_EQ(readBytes(b + "/descript.ion"), QByteArray("dst.jpg line1\x1A" "line2\r\n"));
}

}  // namespace
