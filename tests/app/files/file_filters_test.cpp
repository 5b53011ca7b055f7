// The file list's filters: the default one from the switches and the custom patterns, the
// filter box's entries, and names matched against them without regard to case.
#include "files/file_filters.h"

#include <gtest/gtest.h>

using namespace ovfiles;

namespace {

TEST(FileFilters, TheDefaultFilterFollowsTheSwitchesAndTheCustomPatterns) {
  std::bitset<kFileTypes> all;
  all.set();
  const QString every = BuildDefaultFilter(all, false, "*.raw;");
  EXPECT_TRUE(every.startsWith("*.bmp;*.rle;*.dib;*.clp;*.dcx;*.eps;"));
  EXPECT_TRUE(every.endsWith("*.xbm;*.xpm;*.xwd;"));
  EXPECT_FALSE(every.contains("raw"));
  EXPECT_TRUE(BuildDefaultFilter(all, true, "*.raw;").endsWith("*.xwd;*.raw;"));

  std::bitset<kFileTypes> some;
  some.set(7);   // JPEG
  some.set(17);  // TIFF
  EXPECT_EQ(BuildDefaultFilter(some, false, {}), "*.jpg;*.jpeg;*.jif;*.jiff;*.tif;*.tiff;");
  EXPECT_EQ(BuildDefaultFilter({}, false, "*.raw"), "");
}

TEST(FileFilters, TheFilterBoxEntries) {
  const QStringList entries = filterBoxEntries();
  ASSERT_EQ(entries.size(), 25);
  EXPECT_EQ(entries[0], " Default File Types");
  EXPECT_EQ(entries[7], " Windows icons(*.IC0)");
  EXPECT_EQ(entries[24], " All Files (*.*)");
  const struct {
    int entry;
    const char* filter;
  } cases[] = {{0, "*.png;"},         {1, "*.BMP;*.DIB;*.RLE"},
               {8, "*.JPG;*.JPEG;*.JIF;*.JIFF"}, {18, "*.TIF;*.TIFF"},
               {23, "*.XWD"},         {24, "*.*"},
               {-1, "*.*"}};
  for (const auto& c : cases) EXPECT_EQ(filterForEntry(c.entry, "*.png;"), c.filter) << c.entry;
}

TEST(FileFilters, NamesMatchIgnoringCaseAndBadPatternsAreSkipped) {
  const struct {
    const char* filter;
    const char* name;
    bool shown;
  } cases[] = {
      {"*.jpg;*.png;", "photo.JPG", true},
      {"*.jpg;*.png;", "Photo.Png", true},
      {"*.jpg;*.png;", "photo.jpeg", false},
      {"*.BMP;*.DIB;*.RLE", "icon.bmp", true},
      {"*.*", "README", true},  // every file, dotless ones too
      {"", "README", true},
      {"*.jpg", "README", false},
      {"*.jpg; *.raw ;", "x.RAW", true},   // blanks around a pattern
      {"*.[ab;*.gif", "x.gif", true},      // an unclosed "[" is skipped, the rest works
      {"*.[ab;*.gif", "x.[ab", false},
      {"sub/*.gif;*.png", "a.gif", false}, // a pattern with a folder is no name's
      {"img_??.tif", "IMG_01.TIF", true},
      {"img_??.tif", "img_001.tif", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NameFilter(c.filter).matches(c.name), c.shown)
        << c.filter << " / " << c.name;
}

TEST(FileFilters, DescriptionsAndThumbnailsAreHiddenLikeDotFiles) {
  for (const char* name : {".hidden", "descript.ion", "Orvix2_Thumbs"})
    EXPECT_TRUE(hiddenByDefault(name)) << name;
  for (const char* name : {"photo.jpg", "Descript.ion.bak", "thumbs"})
    EXPECT_FALSE(hiddenByDefault(name)) << name;
}

}  // namespace
