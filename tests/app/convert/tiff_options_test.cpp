// The TIFF options: which compressions a picture's depth allows, appending to a file with
// its own compression, and the warning and question that come with appending.
#include "convert/tiff_options.h"

#include <gtest/gtest.h>

#include "ovengine/ovengine.h"
#include "scripted_boxes.h"

using namespace ovconvert;
using Answer = ovplatform::MessageBoxes::Answer;

namespace {

// Indexes of the enabled items in ascending order, so a whole set can be compared with one vector.
std::vector<int> enabledItems(const TiffOptions& o) {
  std::vector<int> out;
  for (int i = 0; i < TiffOptions::kItems; ++i)
    if (o.itemEnabled(i)) out.push_back(i);
  return out;
}

TEST(TiffOptions, ItemsAndTheirCompressions) {
  // codes[i] is the compression of item i, and itemOf is its inverse: code 8 gives item 1 and code
  // 4 gives item 7.
  const int codes[] = {0, 8, 6, 1, 2, 5, 3, 4};
  for (int i = 0; i < TiffOptions::kItems; ++i) {
    EXPECT_EQ(TiffOptions::items()[i].compression, codes[i]) << i;
    EXPECT_EQ(TiffOptions::itemOf(codes[i]), i);
  }
  EXPECT_STREQ(TiffOptions::items()[5].caption, "CCITT &2D");
  // A code that no item carries falls back to item 0, whose compression is 0.
  for (int none : {7, 9, 16}) EXPECT_EQ(TiffOptions::itemOf(none), 0) << none;
}

TEST(TiffOptions, ANewFileOffersWhatTheDepthAllows) {
  const struct {
    int bits;
    std::vector<int> enabled;
  } cases[] = {{24, {0, 1, 2, 3}}, {8, {0, 1, 3}}, {4, {0, 1, 3}}, {1, {0, 1, 3, 4, 5, 6, 7}}};
  for (const auto& c : cases) {
    ovtest::ScriptedBoxes boxes;
    // Zero pages and compression 0 stand for a file that does not exist yet, so there is nothing
    // to append to.
    TiffOptions o("/new.tif", 0, 0, c.bits);
    // start() sets the enabled items, the append state and the page from what the constructor was
    // given, so it must run before any query.
    o.start();
    EXPECT_EQ(enabledItems(o), c.enabled) << c.bits;
    EXPECT_FALSE(o.append());
    EXPECT_FALSE(o.appendEnabled());
    EXPECT_FALSE(o.pageEnabled());
    EXPECT_EQ(o.page(), 1);
    EXPECT_EQ(o.pagesText(), "File contains 0 page(s)");
    // A selection is kept only when its item is enabled: item 2 is open only at 24 bits, so the
    // other depths stay on item 0.
    o.select(2);
    EXPECT_EQ(o.selected(), c.bits == 24 ? 2 : 0) << c.bits;
    // A new file never needs a warning or a question.
    EXPECT_TRUE(boxes.shown.empty());
  }
}

TEST(TiffOptions, AnExistingFileAppendsAfterItsLastPageInItsOwnCompression) {
  ovtest::ScriptedBoxes boxes;
  // Three LZW pages: appending is ticked, the page is pages + 1 = 4, and only the item with the
  // file's own compression stays enabled, so the pages keep one compression.
  TiffOptions o("/three.tif", 3, IG_COMPRESSION_LZW, 24);
  o.start();
  EXPECT_TRUE(o.append());
  EXPECT_EQ(o.page(), 4);
  EXPECT_EQ(o.pageMax(), 4);
  EXPECT_EQ(o.selected(), 1);
  EXPECT_EQ(enabledItems(o), std::vector<int>{1});
  EXPECT_EQ(o.pagesText(), "File contains 3 page(s)");
  o.setPage(2);
  EXPECT_EQ(o.page(), 2);  // a lower page inserts
  // The save code joins the TIFF format with the file's compression, whichever item was chosen
  // before start().
  EXPECT_EQ(o.saveCode(), IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_LZW));
  // Unticking asks; Yes leaves it unticked at page 1 with the depth's choice back.
  boxes.answer(Answer::kYes);
  // Unticking asks first; the answer scripted just before decides whether append, the page and the
  // items change.
  o.setAppend(false);
  EXPECT_FALSE(o.append());
  EXPECT_EQ(o.page(), 1);
  EXPECT_FALSE(o.pageEnabled());
  EXPECT_EQ(enabledItems(o), (std::vector<int>{0, 1, 2, 3}));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith("Warning! The file \"/three.tif\" contains \"3\""));
  // No ticks it again.
  o.setAppend(true);
  // No answer is scripted before the re-tick, so ticking asks nothing; only unticking asks.
  boxes.answer(Answer::kNo);
  o.setAppend(false);
  EXPECT_TRUE(o.append());
  // Refusing keeps the append state and the last page, 4, not the page 2 set earlier.
  EXPECT_EQ(o.page(), 4);
}

TEST(TiffOptions, ABilevelFileWarnsAMultiBitPicture) {
  ovtest::ScriptedBoxes boxes;
  // A G4 file with an 8-bit picture: start() warns at once, before the user does anything.
  TiffOptions o("/fax.tif", 2, IG_COMPRESSION_CCITT_G4, 8);
  o.start();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, ovplatform::MessageBoxes::Icon::kWarning);
  EXPECT_EQ(boxes.shown[0].text,
            "Warning! The file \"/fax.tif\" compression only supports 1bit per pixel images.\r"
            "The image you are trying to save is 8 bits per pixel.\r"
            "You may un-check Append To Existing File and over write the existing file\r"
            "or select Cancle and chose another filename.");
  // The file's compression item is selected even though an 8-bit picture cannot use it.
  EXPECT_EQ(o.selected(), 7);
  // Overwriting instead: no CCITT for 8 bits, so no compression is chosen.
  boxes.answer(Answer::kYes);
  o.setAppend(false);
  // Once the file is overwritten, item 7 is not open for 8 bits, so the selection drops to item 0.
  EXPECT_EQ(o.selected(), 0);
  // With compression 0 the save code is the bare TIFF format.
  EXPECT_EQ(o.saveCode(), IG_FORMAT_TIF);
}

}  // namespace
