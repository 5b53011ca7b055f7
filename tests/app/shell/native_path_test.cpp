// Windows path forms and the command line's file.
#include "shell/native_path.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace ovshell;

namespace {

// C's root has no trailing slash and D's has one. The cases below show both joining with a single
// slash, as in "D:\photo.tif" becoming "/media/ann/CD/photo.tif".
const DriveMap kDrives({{QChar('C'), "/home/ann"}, {QChar('D'), "/media/ann/CD/"}});

}  // namespace

// An empty result means no native path could be formed: an unmapped letter, an unmounted share or
// a server without a share.
TEST(NativePath, DriveLettersSharesAndNativePaths) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\Pictures\\beach.jpg", "/home/ann/Pictures/beach.jpg"},
      {"c:\\", "/home/ann/"},
      {"C:", "/home/ann/"},
      {"D:\\photo.tif", "/media/ann/CD/photo.tif"},
      {"E:\\x.png", ""},  // not mapped
      {"\\\\nowhere-server\\share\\a.png", ""},  // not mounted
      {"\\\\server", ""},
      {"/srv/pictures/a.png", "/srv/pictures/a.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(toNative(c.in, kDrives), c.out) << c.in;
}

// Arguments split at blanks are joined again with single spaces before the path is read. A file:
// URL is decoded, and a relative path gives no file.
TEST(NativePath, CommandLineFileRules) {
  struct Case {
    QStringList args;
    const char* file;
  } cases[] = {
      {{"/home/ann/My", "Pictures/a", "b.jpg"}, "/home/ann/My Pictures/a b.jpg"},  // unquoted blanks
      {{"\"/home/ann/My Pictures/a b.jpg\""}, "/home/ann/My Pictures/a b.jpg"},
      {{"file:///home/ann/a%20b.png"}, "/home/ann/a b.png"},
      {{"C:\\Pictures\\a", "b.jpg"}, "/home/ann/Pictures/a b.jpg"},
      {{"pictures/a.jpg"}, ""},  // relative: no file
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(commandLineFile(c.args, kDrives), c.file) << c.args.join(' ').toStdString();
}

TEST(NativePath, TheDriveMapFromTheEnvironment) {
  // Entries are split at ';' as letter=path. A lower-case letter is accepted, while an entry with
  // no '=' or a two-letter key is dropped.
  qputenv("ORVIX_DRIVES", "C=/home/bob;d=/mnt/disc;bad;XY=/no");
  const DriveMap drives = DriveMap::fromSystem();
  // The variable is cleared straight after the read, so the second fromSystem call below sees none
  // and falls back to the default.
  qunsetenv("ORVIX_DRIVES");
  EXPECT_EQ(drives.root('C'), "/home/bob");
  EXPECT_EQ(drives.root('d'), "/mnt/disc");
  EXPECT_EQ(drives.root('X'), "");
  // With no variable set, C is mapped to the user's home folder.
  EXPECT_EQ(DriveMap::fromSystem().root('C'), QDir::homePath());
}
