// The title line's text, the exclusive case bits and the alignment rule.
#include "documents/title_text.h"

#include <gtest/gtest.h>

using namespace ovdocs;

TEST(TitleText, ShapedByTheMode) {
  const struct {
    const char* file;
    const char* description;
    quint32 mode;
    const char* title;
  } cases[] = {
      {"/pics/sea/beach.jpg", "", 49, "/pics/sea/beach.jpg"},  // the default: folder and extension
      {"/pics/sea/beach.jpg", "", 1, "beach"},
      {"/pics/sea/beach.jpg", "", 1 | kTitleShowExtension, "beach.jpg"},
      {"/pics/sea/beach.jpg", "", 1 | kTitleShowPath, "/pics/sea/beach"},
      {"/pics/sea/Beach.JPG", "", 49 | kTitleUpperCase, "/PICS/SEA/BEACH.JPG"},
      {"/pics/sea/Beach.JPG", "", 1 | kTitleShowExtension | kTitleLowerCase, "beach.jpg"},
      // A description is used whole, whatever the path and extension bits say.
      {"/pics/sea/beach.jpg", "Sunset at sea.", 1 | kTitleUpperCase, "SUNSET AT SEA."},
      {"/pics/sea/beach.jpg", "Sunset at Sea", 1 | kTitleLowerCase, "sunset at sea"},
      {"/pics/sea/beach.jpg", "Sunset at Sea", 49, "Sunset at Sea"},
      // Only the name's last dot starts the extension; a dot in the folder does not count.
      {"/pics/v1.2/readme", "", 1 | kTitleShowPath, "/pics/v1.2/readme"},
      {"/pics/scan.tar.gz", "", 1, "scan.tar"},
      {"/pics/.hidden", "", 1, ".hidden"},
      {"", "", 49, ""},
      {"", "A description", 49 | kTitleUpperCase, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(titleText(c.file, c.description, c.mode), QString(c.title))
        << c.file << " / " << c.description << " / " << c.mode;
}

TEST(TitleText, UpperAndLowerCaseExcludeEachOther) {
  const struct {
    quint32 mode, bit;
    bool on;
    quint32 result;
  } cases[] = {
      {49 | kTitleLowerCase, kTitleUpperCase, true, 49 | kTitleUpperCase},
      {49 | kTitleUpperCase, kTitleLowerCase, true, 49 | kTitleLowerCase},
      {49 | kTitleUpperCase, kTitleUpperCase, false, 49},
      {49 | kTitleLowerCase, kTitleShowPath, false, 33 | kTitleLowerCase},
      {0, kTitleShown | kTitleCustomFont, true, 3},
      {0x7F, kCustomViewColour, false, 0x3F},
  };
  for (const auto& c : cases)
    EXPECT_EQ(withTitleBit(c.mode, c.bit, c.on), c.result) << c.mode << " " << c.bit;
}

TEST(TitleText, LeftAlignedOnlyWhenWiderThanTheLabel) {
  EXPECT_TRUE(titleAlignment(201, 200) & Qt::AlignLeft);
  EXPECT_TRUE(titleAlignment(200, 200) & Qt::AlignHCenter);
  EXPECT_TRUE(titleAlignment(10, 200) & Qt::AlignHCenter);
  EXPECT_TRUE(titleAlignment(10, 0) & Qt::AlignLeft);
}
