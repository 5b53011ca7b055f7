/*
 * Checks the sixteen-slot colour list file: a missing file loads as all white, save writes one
 * ColorX=RRGGBB line per slot lettered A to P, load skips lines it cannot read and leaves their
 * slots white, and the file sits in the program folder when one is set.
 */
#include "settings/color_list.h"

#include <gtest/gtest.h>

#include "settings_test_env.h"

using ovsettings::ColorList;

using ColorListTest = SettingsTest;

TEST_F(ColorListTest, AMissingFileGivesSixteenWhites) {
  const ColorList list = ColorList::load(path("program/color.lst"));
  for (int i = 0; i < ColorList::kCount; ++i) EXPECT_EQ(list.colour(i), 0xFFFFFFu) << i;
}

TEST_F(ColorListTest, SavesOneLinePerColour) {
  ColorList list;
  list.setColour(0, 0x0000FF);
  list.setColour(15, 0x123456);
  ASSERT_TRUE(list.save(path("program/color.lst")));
  // Each colour is six upper-case hex digits, so 0x0000FF keeps its leading zeros.
  EXPECT_EQ(readFile(path("program/color.lst")),
            "ColorA=0000FF\nColorB=FFFFFF\nColorC=FFFFFF\nColorD=FFFFFF\nColorE=FFFFFF\n"
            "ColorF=FFFFFF\nColorG=FFFFFF\nColorH=FFFFFF\nColorI=FFFFFF\nColorJ=FFFFFF\n"
            "ColorK=FFFFFF\nColorL=FFFFFF\nColorM=FFFFFF\nColorN=FFFFFF\nColorO=FFFFFF\n"
            "ColorP=123456\n");
  EXPECT_EQ(ColorList::load(path("program/color.lst")), list);
}

TEST_F(ColorListTest, LinesItDoesNotUnderstandAreSkipped) {
  // Names match without case and allow blanks around =, so colorc gives 0xABC, and a CR LF ending
  // is accepted; non-hex, empty and nine-digit values and lines without a single letter from A to
  // P are skipped.
  writeFile(path("color.lst"),
            "ColorB=00FF00\n"
            "colorc = abc\n"
            "ColorD=0000FF\r\n"
            "ColorE=xyz\n"
            "ColorF=\n"
            "ColorG=123456789\n"
            "ColorQ=000000\n"
            "Color=000000\n"
            "Colour1=000000\n"
            "junk\n");
  const ColorList list = ColorList::load(path("color.lst"));
  const quint32 expected[ColorList::kCount] = {
      0xFFFFFF, 0x00FF00, 0xABC,    0x0000FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
      0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  for (int i = 0; i < ColorList::kCount; ++i) EXPECT_EQ(list.colour(i), expected[i]) << i;
}

TEST_F(ColorListTest, TheFileLivesInTheProgramFolder) {
  // With the fixture's ORVIX_PROGRAM_DIR the file is under path("program"); once that is unset it
  // falls back to the data folder.
  EXPECT_EQ(ColorList::filePath(), path("program/color.lst"));
  unsetenv("ORVIX_PROGRAM_DIR");
  EXPECT_EQ(ColorList::filePath(), path("data/orvixview/color.lst"));
}
