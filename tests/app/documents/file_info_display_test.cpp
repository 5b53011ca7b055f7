// The file information panel's commands on the mask: the dialog's entries, showing and
// hiding, and where the splitter goes.
#include "documents/file_info_display.h"

#include <gtest/gtest.h>

#include <set>

using namespace ovdocs;

// The thirteen entries carry distinct single bits whose union 0x3FFE is bits 1 to 13. The captions
// and bits checked at indexes 0, 3, 8 and 12 pin down the dialog's order.
TEST(FileInfoDisplay, ThirteenEntriesOneLineBitEachInTheDialogsOrder) {
  std::set<quint32> bits;
  quint32 all = 0;
  for (const FileInfoEntry& e : kFileInfoEntries) {
    bits.insert(e.bit);
    all |= e.bit;
  }
  EXPECT_EQ(bits.size(), 13u);
  EXPECT_EQ(all, 0x3FFEu);  // every line bit, not the list's own bit 0x1
  EXPECT_STREQ(kFileInfoEntries[0].caption, "Show File Path");
  EXPECT_EQ(kFileInfoEntries[3].bit, kInfoCompression);
  EXPECT_STREQ(kFileInfoEntries[8].caption, "Show FIle Date");
  EXPECT_EQ(kFileInfoEntries[12].bit, kInfoLoadTime);
}

TEST(FileInfoDisplay, OkShowsTheListWithExactlyTheCheckedLines) {
  const struct {
    quint32 checked, mask;
  } cases[] = {
      {0, 0x1},
      {4088, 4089},
      {kInfoName | kInfoPage, 0x1 | kInfoName | kInfoPage},
      {0xFFFFFFFF, 0x3FFF},  // bits no entry has are dropped
  };
  // Each checked set gains the list bit 0x1. Nothing checked still shows an empty list, 4088
  // becomes 4089, and a value with all 32 bits set is cut to the 0x3FFF covered by the entries and
  // the list bit.
  for (const auto& c : cases) EXPECT_EQ(fileInfoMaskFromDialog(c.checked), c.mask) << c.checked;
}

TEST(FileInfoDisplay, ShowFileInformationTogglesOnlyTheListBit) {
  // Only bit 0x1 flips; 4088 and 4089 differ in that bit alone.
  EXPECT_EQ(toggleFileInfoShown(4089), 4088u);
  EXPECT_EQ(toggleFileInfoShown(4088), 4089u);
  EXPECT_EQ(toggleFileInfoShown(0), 1u);
}

TEST(FileInfoDisplay, ShownTheListIs200PixelsHighHiddenItIsClosed) {
  const struct {
    bool shown;
    int area, position;
  } cases[] = {
      {true, 600, 400}, {false, 600, 600}, {true, 200, 0}, {true, 150, 0}, {false, 0, 0},
  };
  // Shown, the list takes the lowest 200 pixels, so the splitter sits at area − 200, clamped to 0
  // for areas of 200 or less. Hidden, it sits at the area's bottom.
  for (const auto& c : cases)
    EXPECT_EQ(fileInfoSplitterPosition(c.shown, c.area), c.position) << c.shown << " " << c.area;
}

TEST(FileInfoDisplay, ADropMoreThan20PixelsAboveTheBottomShowsTheListLowerClosesIt) {
  const struct {
    int position;
    quint32 maskBefore;
    int positionAfter;
    quint32 maskAfter;
  } cases[] = {
      {579, 4088, 579, 4089},  // 21 pixels above the bottom
      {580, 4089, 600, 4088},  // 20: closed
      {595, 4089, 600, 4088}, {100, 4088, 100, 4089},
      {0, 4089, 0, 4089},     {-5, 4089, 0, 4089},  // clamped into the area
      {700, 4089, 600, 4088},
  };
  // In the 600-pixel area, a drop at 579 leaves 21 pixels, more than 20, so the list shows where
  // it was dropped. At 580 only 20 remain, so it snaps closed to 600 and the list bit is cleared.
  for (const auto& c : cases) {
    const FileInfoDrop d = dropFileInfoSplitter(c.position, 600, c.maskBefore);
    EXPECT_EQ(d.position, c.positionAfter) << c.position;
    EXPECT_EQ(d.mask, c.maskAfter) << c.position;
  }
}
