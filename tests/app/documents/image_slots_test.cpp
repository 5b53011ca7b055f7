// The slots own their pictures and announce each change once: a new picture or none
// (`replaced`), changed pixels or size (`edited`, with the record read again).
#include "documents/image_slots.h"

#include <gtest/gtest.h>

#include <vector>

#include "ovengine/ovengine.h"
#include "test_images.h"

using namespace ovdocs;

namespace {

class ImageSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QObject::connect(&slots_, &ImageSlots::replaced, [this](int slot) { replaced_.push_back(slot); });
    QObject::connect(&slots_, &ImageSlots::edited,
                     [this](int slot, bool refit) { edited_.emplace_back(slot, refit); });
  }
  OV_IMAGE put(int slot, int width, int height, int bits = 24) {
    const OV_IMAGE image = ovtest::makeImage(width, height, bits);
    TIMAGEINFO info;
    info.fileName = "/pictures/a.png";
    info.width = width;
    info.height = height;
    info.bitsPerPixel = static_cast<qint16>(bits);
    slots_.install(slot, image, info);
    return image;
  }

  ImageSlots slots_;
  std::vector<int> replaced_;
  std::vector<std::pair<int, bool>> edited_;
};

TEST_F(ImageSlotsTest, InstallingKeepsThePreviousRecordAndDeletesTheOldPicture) {
  const OV_IMAGE first = put(0, 20, 10);
  EXPECT_EQ(slots_.currentInfo.width, 20);
  const OV_IMAGE second = put(0, 30, 10);
  EXPECT_FALSE(IG_image_is_valid(first));
  EXPECT_EQ(slots_[0].image, second);
  EXPECT_EQ(slots_.previousInfo().width, 20);
  EXPECT_EQ(slots_.currentInfo.width, 30);
  EXPECT_TRUE(replaced_.empty());  // the loader announces once the picture is fitted
}

TEST_F(ImageSlotsTest, ClearingAnnouncesTheEmptySlotOnce) {
  const OV_IMAGE image = put(4, 20, 10);
  slots_.clearSlot(4);
  EXPECT_FALSE(IG_image_is_valid(image));
  EXPECT_TRUE(slots_[4].info.empty());
  EXPECT_EQ(replaced_, std::vector<int>{4});
  slots_.clearSlot(27);  // no such slot: nothing
  EXPECT_EQ(replaced_, std::vector<int>{4});
}

TEST_F(ImageSlotsTest, AnEditIsAnnouncedOnceWithTheRecordReadAgain) {
  put(0, 20, 10);
  ASSERT_EQ(IG_IP_rotate_multiple_90(slots_[0].image, 1), 0);
  slots_.RedisplaySlot(0, true);
  EXPECT_EQ(edited_, (std::vector<std::pair<int, bool>>{{0, true}}));
  EXPECT_EQ(slots_[0].info.width, 10);
  EXPECT_EQ(slots_[0].info.height, 20);
  EXPECT_EQ(slots_[0].info.imageSize, 32 * 20);  // rows padded to four bytes
  EXPECT_EQ(slots_.currentInfo.width, 10);
  EXPECT_EQ(slots_[0].info.fileName, "/pictures/a.png");
  // A cell that is not the active slot leaves the current record alone.
  put(3, 8, 8, 8);
  slots_.currentInfo = slots_[0].info;
  ASSERT_EQ(IG_IP_color_promote(slots_[3].image, 3), 0);
  slots_.RedisplaySlot(3, false);
  EXPECT_EQ(slots_[3].info.bitsPerPixel, 24);
  EXPECT_EQ(slots_.currentInfo.width, 10);
  EXPECT_EQ(edited_.back(), std::make_pair(3, false));
}

}  // namespace
