// "&Copy" and "C&ut": slot 0's selection or the whole picture onto the clipboard; a cut leaves
// white behind, marks the picture changed and takes no undo step.
#include "edit/clipboard_edits.h"

#include <gtest/gtest.h>

#include <optional>

#include "documents/image_slots.h"
#include "edit/slot_selection.h"
#include "edit/undo_store.h"
#include "ovengine/ovengine.h"
#include "scripted_host.h"
#include "test_images.h"

using namespace ovedit;
using ovtest::ScopedImage;

namespace {

// A selection the test sets by hand through rect_; clear() empties it.
class FixedSelection : public SlotSelection {
 public:
  std::optional<OV_RECT> rect() const override { return rect_; }
  void clear() override { rect_.reset(); }
  std::optional<OV_RECT> rect_;
};

class ClipboardEditsTest : public ::testing::Test {
 protected:
  // Installs a 40 x 30, 24-bit picture into the slot and sets only its width in the info.
  void load(int slot) {
    slots_.install(slot, ovtest::makeImage(40, 30, 24), {});
    slots_[slot].info.width = 40;
  }
  // Pastes back what the clipboard holds and gives its width, height and depth, or "none" when
  // nothing can be pasted.
  std::string pasted() {
    ScopedImage image;
    if (IG_clipboard_paste(image.out()) != 0) return "none";
    return ovtest::shapeOf(image.get());
  }

  ovtest::ScriptedHost host_{800, 600};
  ovdocs::ImageSlots slots_;
  UndoStore undo_{slots_};
  FixedSelection selection_;
};

}  // namespace

TEST_F(ClipboardEditsTest, CopyTakesSlot0sSelectionOrTheWholePicture) {
  load(0);
  load(2);
  // The rectangle's right and bottom count as inside: 14 - 5 + 1 = 10 columns and 9 - 5 + 1 = 5
  // rows, hence 10x5.
  selection_.rect_ = OV_RECT{5, 5, 14, 9};
  ASSERT_TRUE(copyToClipboard(slots_, 0, selection_));
  EXPECT_EQ(pasted(), "10x5x24");
  ASSERT_TRUE(copyToClipboard(slots_, 2, selection_));  // a cell is always whole
  EXPECT_EQ(pasted(), "40x30x24");
  EXPECT_FALSE(slots_[0].info.modified);
  EXPECT_FALSE(copyToClipboard(slots_, 5, selection_));  // no picture
}

TEST_F(ClipboardEditsTest, CutLeavesWhiteMarksTheChangeAndTakesNoUndoStep) {
  load(0);
  selection_.rect_ = OV_RECT{5, 5, 14, 9};
  int edits = 0;
  QObject::connect(&slots_, &ovdocs::ImageSlots::edited, [&] { ++edits; });
  // Set beforehand so the cut can be seen to clear it.
  slots_.shadowInStep = true;
  ASSERT_TRUE(cutToClipboard(slots_, 0, selection_));
  EXPECT_EQ(pasted(), "10x5x24");
  uint8_t inside[3] = {}, outside[3] = {};
  // Pixel (7, 6) lies inside the cut rectangle and must be white; (20, 20) lies outside and must
  // not be.
  IG_DIB_pixel_get(slots_[0].image, 7, 6, inside);
  IG_DIB_pixel_get(slots_[0].image, 20, 20, outside);
  EXPECT_EQ(inside[0] + inside[1] + inside[2], 3 * 255);
  EXPECT_NE(outside[0] + outside[1] + outside[2], 3 * 255);
  EXPECT_TRUE(slots_[0].info.modified);
  EXPECT_FALSE(slots_.shadowInStep);
  // One edited signal per cut, and the empty undo caption shows that no step was recorded.
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(undo_.undoCaption(0), "");

  slots_.editing = true;  // an edit runs: the picture is not touched
  EXPECT_FALSE(cutToClipboard(slots_, 0, selection_));
  EXPECT_FALSE(copyToClipboard(slots_, 0, selection_));
}
