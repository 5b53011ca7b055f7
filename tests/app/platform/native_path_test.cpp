// Windows path forms and the command line's file.
#include "platform/native_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "temp_dir.h"

using namespace ovplatform;

namespace {

// One root has a trailing slash and one does not. The cases show that joining gives a single slash
// either way, for example "D:\photo.tif" becomes the D root plus "photo.tif".
const DriveMap kDrives({{QChar('C'), "/home/ann"}, {QChar('D'), "/media/ann/CD/"}});

}  // namespace

TEST(NativePath, DriveLettersSharesAndNativePaths) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\Pictures\\beach.jpg", "/home/ann/Pictures/beach.jpg"},
      {"c:\\", "/home/ann/"},
      {"C:", "/home/ann/"},
      {"D:\\photo.tif", "/media/ann/CD/photo.tif"},
      {"E:\\x.png", ""},                         // not mapped
      {"\\\\nowhere-server\\share\\a.png", ""},  // not mounted
      {"\\\\server", ""},
      {"/srv/pictures/a.png", "/srv/pictures/a.png"},
  };
  // Backslashes become slashes, a drive letter matches in either case, and a bare "C:" gives the
  // root with a trailing slash. Unmapped drives and unmounted shares give an empty string, and
  // native paths pass through unchanged.
  for (const Case& c : cases) EXPECT_EQ(toNative(c.in, kDrives), c.out) << c.in;
}

TEST(NativePath, CommandLineFileRules) {
  struct Case {
    QStringList args;
    const char* file;
  } cases[] = {
      {{"/home/ann/My", "Pictures/a", "b.jpg"},
       "/home/ann/My Pictures/a b.jpg"},  // unquoted blanks
      {{"\"/home/ann/My Pictures/a b.jpg\""}, "/home/ann/My Pictures/a b.jpg"},
      {{"file:///home/ann/a%20b.png"}, "/home/ann/a b.png"},
      {{"C:\\Pictures\\a", "b.jpg"}, "/home/ann/Pictures/a b.jpg"},
      // Relative names: from the caller's working folder.
      {{"meadow.jpg"}, "/home/ann/work/meadow.jpg"},
      {{"pictures/a.jpg"}, "/home/ann/work/pictures/a.jpg"},
      {{"./x.png"}, "/home/ann/work/x.png"},
      {{"../x.png"}, "/home/ann/x.png"},
      {{"\"../My Pictures/a b.jpg\""}, "/home/ann/My Pictures/a b.jpg"},
      {{}, ""},
  };
  // Split arguments are joined with blanks, and quotes and file URLs are undone. Relative names
  // resolve against the third argument, so "../x.png" from the folder ending in "work" lands in
  // its parent. An empty list gives an empty string.
  for (const Case& c : cases)
    EXPECT_EQ(commandLineFile(c.args, kDrives, "/home/ann/work"), c.file)
        << c.args.join(' ').toStdString();
}

// A file manager's several files come as arguments of their own: the first one that exists.
TEST(NativePath, SeveralFilesGiveTheFirstThatExists) {
  ovtest::TempDir dir;
  const QString folder = QString::fromStdString(dir.path());
  // Opening for writing creates each empty file, and the temporary QFile closes it at once.
  for (const char* name : {"a.jpg", "b c.png"}) QFile(folder + "/" + name).open(QIODevice::WriteOnly);
  // The first argument does not exist, so the second is taken. The pair "b" and "c.png" is joined
  // with a blank into the existing "b c.png".
  EXPECT_EQ(commandLineFile({folder + "/gone.jpg", folder + "/a.jpg", folder + "/b c.png"},
                            kDrives, "/"),
            folder + "/a.jpg");
  EXPECT_EQ(commandLineFile({folder + "/b", "c.png"}, kDrives, "/"), folder + "/b c.png");
}

TEST(NativePath, TheDriveMapFromTheEnvironment) {
  // Entries are separated by semicolons in letter=path form. "bad" has no '=' and "XY" has two
  // letters, so neither maps anything, while the lowercase "d" is kept. The variable is unset
  // right after reading, and without it C maps to the home folder.
  qputenv("ORVIX_DRIVES", "C=/home/bob;d=/mnt/disc;bad;XY=/no");
  const DriveMap drives = DriveMap::fromSystem();
  qunsetenv("ORVIX_DRIVES");
  EXPECT_EQ(drives.root('C'), "/home/bob");
  EXPECT_EQ(drives.root('d'), "/mnt/disc");
  EXPECT_EQ(drives.root('X'), "");
  EXPECT_EQ(DriveMap::fromSystem().root('C'), QDir::homePath());
}
