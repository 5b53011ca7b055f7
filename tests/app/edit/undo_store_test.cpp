// The one-level undo of the image slots: what is kept, when it is dropped, and that Undo and
// Redo trade image handles with the slots without copying or losing any.
#include "edit/undo_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "ovengine/ovengine.h"
#include "test_images.h"

using namespace ovdocs;
using ovedit::UndoStore;

namespace {

// Every PrepareUndo call gets this colour. ThePendingCopyTakesTheViewBackground compares it
// channel by channel with the pending copy's desktop pattern, so each channel has its own value
// and a swap of two channels would show.
constexpr OV_RGB kBackground{10, 20, 30};

// Each test gets a fresh ImageSlots and UndoStore. store_ is declared after slots_, so it is built
// from an already constructed slots_ and destroyed before it. The store's destructor therefore
// still finds the slots it refers to.
class UndoStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The changed and edited signals are recorded in order, so tests can compare exact sequences.
    // Tests clear these vectors right before the step they check, so set-up signals do not count.
    QObject::connect(&store_, &UndoStore::changed, [this](int slot) { changed_.push_back(slot); });
    QObject::connect(&slots_, &ImageSlots::edited,
                     [this](int slot, bool refit) { edited_.emplace_back(slot, refit); });
  }

  // A 24-bit picture with its record, as a load leaves the slot; pixel (0, 0) is `value`.
  OV_IMAGE load(int slot, uint8_t value = 10, int width = 20, int height = 10) {
    const OV_IMAGE image = ovtest::makeImage(width, height, 24);
    TIMAGEINFO info;
    info.fileName = "/tmp/picture.bmp";
    info.width = width;
    info.height = height;
    info.bitsPerPixel = 24;
    // The record's size is the row length rounded up to whole 4-byte units, times the height. For
    // 20 by 10 that is (60 + 3) / 4 * 4 = 60 bytes a row, 600 in all.
    // SmallImagesAreCopiedWithTheProgressRoutineOff overwrites this value afterwards.
    info.imageSize = qint64{(width * 3 + 3) / 4 * 4} * height;
    slots_.install(slot, image, info);
    // A newly announced picture drops the slot's undo state, as ANewPictureInTheSlotDropsItsUndo
    // shows. So calling load() again at the start of a loop case clears whatever the last case
    // left in that slot.
    slots_.announceReplaced(slot);
    paint(slot, value);
    return image;
  }
  void paint(int slot, uint8_t value) {
    const uint8_t bgr[3] = {value, value, value};
    ASSERT_EQ(IG_DIB_pixel_set(slots_[slot].image, 0, 0, bgr), 0);
  }
  uint8_t pixel(int slot) {
    uint8_t bgr[3] = {};
    EXPECT_EQ(IG_DIB_pixel_get(slots_[slot].image, 0, 0, bgr), 0);
    // All three channels were painted the same value, so reading blue alone is enough.
    return bgr[0];
  }
  // A successful same-size edit the way a command does it.
  void edit(int slot, uint8_t value, const QString& caption) {
    // The order matters. PrepareUndo copies the picture before paint() changes it, the redisplay
    // passes false because the size stayed the same, and only then does CommitUndo keep the copy
    // under the caption.
    store_.PrepareUndo(slot, kBackground);
    paint(slot, value);
    slots_.RedisplaySlot(slot, false);
    ASSERT_TRUE(store_.CommitUndo(slot, caption));
  }

  std::vector<int> changed_;
  std::vector<std::pair<int, bool>> edited_;
  ImageSlots slots_;
  UndoStore store_{slots_};
};

}  // namespace

TEST_F(UndoStoreTest, UndoAndRedoSwapTheHandlesAndToggleAsOftenAsAsked) {
  const OV_IMAGE edited = load(0, 10);
  edit(0, 200, "Invert");
  // This is the copy PrepareUndo made of the unedited picture; the store now holds it.
  const OV_IMAGE before = store_.undoImage(0);
  ASSERT_NE(before, 0u);
  EXPECT_EQ(store_.undoText(0), "Undo Invert");
  EXPECT_EQ(store_.redoText(0), "Redo");
  EXPECT_EQ(changed_, std::vector<int>{0});

  // Three rounds show that undo and redo only swap the same two handles. No round makes a new
  // copy, and only one level exists, so a second undo or redo in a row fails.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(store_.undo(0));
    EXPECT_EQ(slots_[0].image, before);
    EXPECT_EQ(store_.undoImage(0), edited);
    EXPECT_EQ(pixel(0), 10);
    EXPECT_EQ(store_.undoCaption(0), "");
    EXPECT_EQ(store_.redoCaption(0), "Invert");
    EXPECT_EQ(store_.undoText(0), "Undo");
    EXPECT_EQ(store_.redoText(0), "Redo Invert");
    EXPECT_FALSE(store_.undo(0));

    ASSERT_TRUE(store_.redo(0));
    EXPECT_EQ(slots_[0].image, edited);
    EXPECT_EQ(store_.undoImage(0), before);
    EXPECT_EQ(pixel(0), 200);
    EXPECT_EQ(store_.undoCaption(0), "Invert");
    EXPECT_EQ(store_.redoCaption(0), "");
    EXPECT_FALSE(store_.redo(0));
  }
  // One changed signal comes from the commit, then one each from the undo and the redo in every
  // round: 1 + 3 * 2 = 7.
  EXPECT_EQ(changed_.size(), 1u + 3 * 2);
  EXPECT_TRUE(IG_image_is_valid(before));
  EXPECT_TRUE(IG_image_is_valid(edited));
}

TEST_F(UndoStoreTest, ANewEditDropsTheStateItReplaces) {
  load(0, 10);
  edit(0, 100, "Invert");
  // After this undo the store holds the picture painted 100 as its redo state. The next edit's
  // commit deletes it, and undo then leads back to the picture painted 10.
  ASSERT_TRUE(store_.undo(0));
  const OV_IMAGE redoable = store_.undoImage(0);
  edit(0, 50, "Flip");
  EXPECT_FALSE(IG_image_is_valid(redoable));
  EXPECT_EQ(store_.undoCaption(0), "Flip");
  EXPECT_EQ(store_.redoCaption(0), "");
  ASSERT_TRUE(store_.undo(0));
  EXPECT_EQ(pixel(0), 10);
}

TEST_F(UndoStoreTest, AnEditThatFailsAfterPrepareLeavesTheLastEditUndoable) {
  load(0, 10);
  edit(0, 200, "Invert");
  const OV_IMAGE before = store_.undoImage(0);
  changed_.clear();

  // The first prepare makes a pending copy. The second one deletes that copy and makes a new one.
  // Neither touches the committed Invert state, and neither emits changed.
  store_.PrepareUndo(0, kBackground);
  const OV_IMAGE first = store_.pendingImage(0);
  ASSERT_TRUE(IG_image_is_valid(first));
  store_.PrepareUndo(0, kBackground);  // the edit failed; the next one prepares again
  EXPECT_FALSE(IG_image_is_valid(first));
  ASSERT_TRUE(IG_image_is_valid(store_.pendingImage(0)));

  EXPECT_EQ(store_.undoImage(0), before);
  EXPECT_EQ(store_.undoCaption(0), "Invert");
  EXPECT_EQ(store_.redoCaption(0), "");
  EXPECT_TRUE(changed_.empty());
  ASSERT_TRUE(store_.undo(0));
  EXPECT_EQ(pixel(0), 10);
}

TEST_F(UndoStoreTest, ThePendingCopyTakesTheViewBackground) {
  load(0);
  store_.PrepareUndo(0, kBackground);
  OV_RGB colour{};
  OV_BOOL on = 0;
  ASSERT_EQ(IG_display_desktop_pattern_get(store_.pendingImage(0), nullptr, nullptr, &colour, &on),
            0);
  EXPECT_TRUE(on);
  EXPECT_EQ(colour.b, kBackground.b);
  EXPECT_EQ(colour.g, kBackground.g);
  EXPECT_EQ(colour.r, kBackground.r);
}

TEST_F(UndoStoreTest, CommitNeedsACopyFromPrepare) {
  load(0);
  // Without a prepare there is no copy to keep, so the commit fails, sets no caption and leaves
  // the record unmodified.
  EXPECT_FALSE(store_.CommitUndo(0, "Invert"));
  EXPECT_EQ(store_.undoCaption(0), "");
  EXPECT_FALSE(slots_[0].info.modified);

  // An empty slot gives nothing to commit.
  store_.PrepareUndo(3, kBackground);
  EXPECT_EQ(store_.pendingImage(3), 0u);
  EXPECT_FALSE(store_.CommitUndo(3, "Invert"));

  // A commit uses the copy up.
  edit(0, 200, "Invert");
  // The commit inside edit() used up the pending copy, so a second commit fails and the caption
  // and signal list stay as the first commit left them.
  EXPECT_EQ(store_.pendingImage(0), 0u);
  EXPECT_FALSE(store_.CommitUndo(0, "Flip"));
  EXPECT_EQ(store_.undoCaption(0), "Invert");
  EXPECT_EQ(changed_, std::vector<int>{0});
}

TEST_F(UndoStoreTest, ANewPictureInTheSlotDropsItsUndo) {
  struct Case {
    const char* what;
    // Captureless lambdas convert to this plain function pointer, so each case only needs the
    // slots.
    void (*replace)(ImageSlots&);
  };
  const Case cases[] = {
      {"a clear", [](ImageSlots& slots) { slots.clearSlot(2); }},
      {"a load",
       [](ImageSlots& slots) {
         slots.install(2, ovtest::makeImage(8, 8, 24), TIMAGEINFO{});
         slots.announceReplaced(2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(1);
    edit(1, 200, "Invert");
    load(2);
    edit(2, 200, "Invert");
    ASSERT_TRUE(store_.undo(2));
    // Slot 2 now holds both kinds of image a replacement must delete: the redo picture left by the
    // undo and a fresh pending copy. Slot 1 keeps a committed edit to show that other slots are
    // left alone.
    store_.PrepareUndo(2, kBackground);
    const OV_IMAGE held = store_.undoImage(2);
    const OV_IMAGE pending = store_.pendingImage(2);
    changed_.clear();

    c.replace(slots_);
    EXPECT_FALSE(IG_image_is_valid(held));
    EXPECT_FALSE(IG_image_is_valid(pending));
    EXPECT_EQ(store_.undoImage(2), 0u);
    EXPECT_EQ(store_.pendingImage(2), 0u);
    EXPECT_EQ(store_.undoCaption(2), "");
    EXPECT_EQ(store_.redoCaption(2), "");
    EXPECT_FALSE(store_.redo(2));
    EXPECT_EQ(changed_, std::vector<int>{2});
    EXPECT_EQ(store_.undoCaption(1), "Invert");  // the other slots keep theirs
  }
}

TEST_F(UndoStoreTest, TheStoreDeletesOnlyTheImagesItHolds) {
  load(0, 10);
  // The store lives on the heap so the test can destroy it halfway through.
  auto store = std::make_unique<UndoStore>(slots_);
  store->PrepareUndo(0, kBackground);
  paint(0, 200);
  ASSERT_TRUE(store->CommitUndo(0, "Invert"));
  ASSERT_TRUE(store->undo(0));
  store->PrepareUndo(0, kBackground);
  // After the undo the slot shows the unedited picture, while the store holds the edited one as
  // its redo state plus a pending copy.
  const OV_IMAGE shown = slots_[0].image;
  const OV_IMAGE held = store->undoImage(0);
  const OV_IMAGE pending = store->pendingImage(0);

  store.reset();
  EXPECT_TRUE(IG_image_is_valid(shown));
  EXPECT_EQ(pixel(0), 10);
  EXPECT_FALSE(IG_image_is_valid(held));
  EXPECT_FALSE(IG_image_is_valid(pending));
  slots_.clearSlot(0);  // the slot's image is the slot's to delete, once
  EXPECT_FALSE(IG_image_is_valid(shown));
}

TEST_F(UndoStoreTest, UndoAsksForANewFitOnlyWhenTheSizeChanged) {
  struct Case {
    const char* what;
    bool rotate;
  };
  for (const Case& c : {Case{"rotation", true}, Case{"same size", false}}) {
    SCOPED_TRACE(c.what);
    load(5, 10, 20, 10);
    store_.PrepareUndo(5, kBackground);
    if (c.rotate) {
      // A quarter turn swaps width and height, so the 20 by 10 picture becomes 10 by 20, and the
      // redisplay asks for a refit.
      ASSERT_EQ(IG_IP_rotate_multiple_90(slots_[5].image, 1), 0);
    } else {
      paint(5, 200);
    }
    slots_.RedisplaySlot(5, c.rotate);
    ASSERT_TRUE(store_.CommitUndo(5, "Edit"));
    edited_.clear();

    ASSERT_TRUE(store_.undo(5));
    // Undo restores the record's width together with the image, and redo brings back the rotated
    // width.
    EXPECT_EQ(slots_[5].info.width, 20);
    ASSERT_TRUE(store_.redo(5));
    EXPECT_EQ(slots_[5].info.width, c.rotate ? 10 : 20);
    // Undo and redo each emit edited once, and they ask for a refit only in the rotated case.
    EXPECT_EQ(edited_, (std::vector<std::pair<int, bool>>{{5, c.rotate}, {5, c.rotate}}));
  }
}

TEST_F(UndoStoreTest, CommitUndoAndRedoMarkTheImageModified) {
  struct Case {
    const char* what;
    int slot;
    int activeSlot;
  };
  const Case cases[] = {
      {"the active slot", 0, 0},
      {"another slot", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.slot);
    // Here the record the view shows is the active slot's, so currentInfo.modified follows the
    // edit only when the edited slot is the active one. shadowInStep is set beforehand so its
    // clearing can be seen.
    slots_.activeSlot = c.activeSlot;
    slots_.currentInfo = slots_[c.activeSlot].info;
    slots_.shadowInStep = true;
    edit(c.slot, 200, "Invert");
    EXPECT_TRUE(slots_[c.slot].info.modified);
    EXPECT_EQ(slots_.currentInfo.modified, c.slot == c.activeSlot);
    // Only the main view's image has the brush tools' copy.
    EXPECT_EQ(slots_.shadowInStep, c.slot != 0);

    // After a save, Undo and Redo each give a picture that differs from the file.
    for (const bool undo : {true, false}) {
      // Clearing modified acts as a save between the steps.
      slots_[c.slot].info.modified = false;
      slots_.shadowInStep = true;
      ASSERT_TRUE(undo ? store_.undo(c.slot) : store_.redo(c.slot));
      EXPECT_TRUE(slots_[c.slot].info.modified);
      EXPECT_EQ(slots_.shadowInStep, c.slot != 0);
    }
  }
}

TEST_F(UndoStoreTest, SmallImagesAreCopiedWithTheProgressRoutineOff) {
  struct Case {
    qint64 imageSize;
    std::vector<bool> switched;
  };
  const Case cases[] = {
      {UndoStore::kQuietCopyBytes - 1, {false, true}},
      {UndoStore::kQuietCopyBytes, {}},
  };
  std::vector<bool> switched;
  store_.setProgressSwitch([&switched](bool on) { switched.push_back(on); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.imageSize);
    switched.clear();
    load(0);
    // The size in the slot's record, not the real pixel count, decides which case applies.
    slots_[0].info.imageSize = c.imageSize;
    store_.PrepareUndo(0, kBackground);
    EXPECT_TRUE(IG_image_is_valid(store_.pendingImage(0)));
    EXPECT_EQ(switched, c.switched);
  }
}
