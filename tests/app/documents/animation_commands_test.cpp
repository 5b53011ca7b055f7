// The animation commands: when they are enabled, the animation window's size and the frame
// delay in milliseconds over the engine's hundredths.
#include "documents/animation_commands.h"

#include <gtest/gtest.h>

#include "ovengine/ovengine.h"
#include "test_images.h"

using namespace ovdocs;

// Play needs all three: an image handle that is not 0, the GIF save format index, and a count of 2
// or more pages; 1 or 0 pages, or any other index, disables it.
TEST(AnimationCommandsTest, PlayGifNeedsAGifImageOfSeveralPages) {
  const struct {
    bool image;
    qint32 format, pages;
    bool enabled;
  } cases[] = {
      {true, kGifSaveFormatIndex, 2, true},
      {true, kGifSaveFormatIndex, 40, true},
      {true, kGifSaveFormatIndex, 1, false},
      {true, kGifSaveFormatIndex, 0, false},
      {true, 4, 2, false},
      {true, -1, 3, false},
      {false, kGifSaveFormatIndex, 2, false},
  };
  // One image serves every case; only the record changes, and a handle of 0 stands for no image.
  ovtest::ScopedImage image(ovtest::makeImage(4, 4, 8));
  for (const auto& c : cases) {
    TIMAGEINFO info;
    info.fileName = "/pictures/a.gif";
    info.saveFormatIndex = c.format;
    info.pageCount = c.pages;
    EXPECT_EQ(canPlayGifAnimation(c.image ? image.get() : 0, info), c.enabled)
        << "format " << c.format << ", pages " << c.pages << ", image " << c.image;
  }
}

// The delay command needs both the main view and an image handle that is not 0.
TEST(AnimationCommandsTest, DelayNeedsTheMainViewAndAnImage) {
  EXPECT_TRUE(canSetAnimationDelay(true, 7));
  EXPECT_FALSE(canSetAnimationDelay(false, 7));
  EXPECT_FALSE(canSetAnimationDelay(true, 0));
}

// The width is at least 210 and the height is the picture's plus the toolbar's: 100x50 with a 30
// toolbar gives 210x80, while 640x480 with 28 gives 640x508.
TEST(AnimationCommandsTest, WindowIsAtLeast210WideAndHoldsTheToolbar) {
  const struct {
    QSize picture;
    int toolbar;
    QSize client;
  } cases[] = {
      {{100, 50}, 30, {210, 80}},
      {{209, 10}, 25, {210, 35}},
      {{210, 10}, 25, {210, 35}},
      {{640, 480}, 28, {640, 508}},
  };
  for (const auto& c : cases) EXPECT_EQ(gifWindowClientSize(c.picture, c.toolbar), c.client);
}

TEST(AnimationCommandsTest, DelayIsShownInMillisecondsAndStoredInHundredths) {
  ovtest::ScopedImage image(ovtest::makeImage(8, 8, 24));
  // The engine counts in hundredths of a second, so 7 reads as 70 ms.
  ASSERT_EQ(IG_display_animation_delay_set(image.get(), 7), 0);
  EXPECT_EQ(animationDelayMs(image.get()), 70);

  const struct {
    int ms;
    int32_t stored;
  } cases[] = {{155, 15}, {100, 10}, {9, 0}, {0, 0}, {1000, 100}};
  // Milliseconds are divided by 10 and the rest dropped: 155 is stored as 15, and 9 as 0.
  for (const auto& c : cases) {
    ASSERT_TRUE(setAnimationDelayMs(image.get(), c.ms));
    int32_t delay = -1;
    ASSERT_EQ(IG_display_animation_delay_get(image.get(), &delay), 0);
    EXPECT_EQ(delay, c.stored) << c.ms << " ms";
  }
}

// With no image the getter gives the default and the setter reports failure.
TEST(AnimationCommandsTest, NoImageGivesTheDefaultDelayAndStoresNothing) {
  EXPECT_EQ(animationDelayMs(0), kDefaultFrameDelayMs);
  EXPECT_FALSE(setAnimationDelayMs(0, 150));
}
