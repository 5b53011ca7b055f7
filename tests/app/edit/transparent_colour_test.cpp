// The transparent colour of the main view's picture: read from the picture when its display
// is opaque, picked from a pixel and kept in the picture's last row, switched on and off; no
// undo step and no change to save.
#include "edit/transparent_colour.h"

#include <gtest/gtest.h>

#include "documents/image_slots.h"
#include "ovengine/ovengine.h"
#include "test_images.h"

using namespace ovedit;

namespace {

class TransparentColourTest : public ::testing::Test {
 protected:
  void load(int bits) {
    ovdocs::TIMAGEINFO info;
    info.fileName = "/pics/logo.gif";
    info.width = 12;
    info.height = 8;
    info.bitsPerPixel = static_cast<qint16>(bits);
    slots_.install(0, ovtest::makeImage(12, 8, bits), info);
    slots_.currentInfo = info;
  }
  OV_IMAGE image() { return slots_[0].image; }

  ovdocs::ImageSlots slots_;
  TransparentColour colour_{slots_};
};

}  // namespace

TEST_F(TransparentColourTest, AnOpaquePictureOffersTheColourKeptInItsLastRow) {
  load(24);
  const uint8_t kept[3] = {10, 20, 30};  // B, G, R
  ASSERT_EQ(IG_DIB_pixel_set(image(), 0, 7, kept), 0);
  colour_.open();
  EXPECT_FALSE(colour_.on());
  EXPECT_EQ(TransparentColour::text(colour_.colour()), "R: 30 G: 20 B: 10");
  OV_RGB set{};
  OV_BOOL on = 1;
  IG_display_transparent_get(image(), &set, &on);
  EXPECT_FALSE(on);
  EXPECT_EQ(set.r, 30);
}

TEST_F(TransparentColourTest, APickedPixelBecomesTheTransparentColourAndIsKept) {
  load(24);
  uint8_t value[3] = {};
  IG_DIB_pixel_get(image(), 5, 3, value);
  colour_.open();
  ASSERT_TRUE(colour_.pick({5, 3}));
  EXPECT_TRUE(colour_.on());
  EXPECT_EQ(colour_.colour().b, value[0]);
  uint8_t kept[3] = {};
  IG_DIB_pixel_get(image(), 0, 7, kept);
  EXPECT_EQ(kept[0], value[0]);
  EXPECT_EQ(kept[2], value[2]);
  EXPECT_TRUE(slots_[0].info.transparent);
  EXPECT_TRUE(slots_.currentInfo.transparent);
  EXPECT_FALSE(slots_[0].info.modified);

  // Opening again finds the colour in use.
  TransparentColour again(slots_);
  again.open();
  EXPECT_TRUE(again.on());
  EXPECT_EQ(again.colour().r, value[2]);

  colour_.setOn(false);
  OV_BOOL on = 1;
  IG_display_transparent_get(image(), nullptr, &on);
  EXPECT_FALSE(on);
  EXPECT_FALSE(slots_[0].info.transparent);
  EXPECT_FALSE(colour_.pick({12, 0}));  // outside the picture
  EXPECT_FALSE(colour_.pick({-1, 3}));
}

TEST_F(TransparentColourTest, OnAPalettePictureTheIndexIsKeptAndItsColourShown) {
  load(8);
  uint8_t index = 0;
  IG_DIB_pixel_get(image(), 4, 2, &index);
  OV_RGB entry{};
  IG_palette_entry_get(image(), index, &entry);
  ASSERT_TRUE(colour_.pick({4, 2}));
  EXPECT_EQ(colour_.colour().r, entry.r);
  EXPECT_EQ(colour_.colour().g, entry.g);
  EXPECT_EQ(colour_.colourAt({4, 2}).b, entry.b);
  uint8_t kept = 0;
  IG_DIB_pixel_get(image(), 0, 7, &kept);
  EXPECT_EQ(kept, index);
}
