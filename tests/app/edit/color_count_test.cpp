// "Color Count..." and the 24-bit question of the brush tools: the colours a picture uses,
// the message that names them, and the promotion the question offers.
#include "edit/color_count.h"

#include <gtest/gtest.h>

#include <vector>

#include "documents/image_slots.h"
#include "edit/require_24bit.h"
#include "ovengine/ovengine.h"
#include "scripted_boxes.h"
#include "test_images.h"

using namespace ovedit;
using ovtest::ScopedImage;

namespace {

// A 24-bit picture whose pixels take `colours` distinct values, each at least once.
OV_IMAGE pictureOfColours(int colours, int width = 400) {
  // One row more than the colours need: 70000 colours at 400 wide give 175 + 1 = 176 rows, and 1
  // colour gives 2.
  const int height = (colours + width - 1) / width + 1;
  const OV_IMAGE image = ovtest::makeImage(width, height, 24);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  int next = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Once every colour is placed, the remaining pixels take 0, which is already the first
      // colour, so the count stays exact.
      const int c = next < colours ? next++ : 0;
      // The running number is spread over the three bytes, lowest first, so every value below 2^24
      // makes a distinct colour.
      row[3 * x] = static_cast<uint8_t>(c);
      row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
    }
    IG_DIB_raster_set(image, y, row.data(), OV_AREA_FORMAT);
  }
  return image;
}

}  // namespace

TEST(CountColors, CountsTheColoursThePixelsUse) {
  ScopedImage one(pictureOfColours(1));
  EXPECT_EQ(CountColors(one.get()), 1);
  ScopedImage many(pictureOfColours(70000));
  EXPECT_EQ(CountColors(many.get()), 70000);
  // The message names the file without its folder and groups the count in thousands.
  EXPECT_EQ(colorCountMessage("/pics/sea.png", 70000), "The image \"sea.png\" has 70,000 unique colors.");
  EXPECT_EQ(colorCountMessage("/pics/a.bmp", 12345678), "The image \"a.bmp\" has 12,345,678 unique colors.");

  // A 256-colour palette whose pixels use three entries, two of them the same colour.
  ScopedImage palette(ovtest::makeImage(10, 4, 8));
  const OV_RGB red{0, 0, 255}, blue{255, 0, 0};
  // Entries 3 and 4 hold the same colour, so pixels using indices 3, 4 and 9 show only two
  // colours: the count is by colour, not by index.
  IG_palette_entry_set(palette.get(), &red, 3);
  IG_palette_entry_set(palette.get(), &red, 4);
  IG_palette_entry_set(palette.get(), &blue, 9);
  const std::vector<uint8_t> indices = {3, 4, 9, 9, 3, 3, 4, 9, 9, 9};
  for (int y = 0; y < 4; ++y) IG_DIB_raster_set(palette.get(), y, indices.data(), OV_AREA_FORMAT);
  EXPECT_EQ(CountColors(palette.get()), 2);
  const uint8_t green = 200;
  // One pixel now uses entry 200, and the count reaching 3 shows that entry's colour is counted as
  // a third.
  IG_DIB_pixel_set(palette.get(), 0, 0, &green);
  EXPECT_EQ(CountColors(palette.get()), 3);

  ScopedImage bw(ovtest::makeImage(9, 9, 1));
  EXPECT_EQ(CountColors(bw.get()), 2);
  // A null image counts no colours.
  EXPECT_EQ(CountColors(0), 0);
}

TEST(Require24Bit, AsksForShallowPicturesAndPromotesOnYes) {
  ovtest::ScriptedBoxes boxes;
  ovdocs::ImageSlots slots;
  ovdocs::TIMAGEINFO info;
  info.fileName = "/pics/logo.gif";
  info.bitsPerPixel = 8;
  slots.install(0, ovtest::makeImage(4, 4, 8), info);
  int promotions = 0;
  const auto promote = [&] {
    ++promotions;
    return true;
  };

  // Answering No refuses without promoting; the single warning box names the file without its
  // folder and gives its depth, with \r between lines.
  boxes.answer(ovplatform::MessageBoxes::Answer::kNo);
  EXPECT_FALSE(Require24Bit(slots, 0, promote));
  EXPECT_EQ(promotions, 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, ovplatform::MessageBoxes::Icon::kWarning);
  EXPECT_EQ(boxes.shown[0].caption, "Orvix Viewer 3");
  EXPECT_EQ(boxes.shown[0].text,
            "This process requires a color depth of 24 bpp.\rThe image \"logo.gif\" is 8 bpp.\r\r"
            "Do you want to increase the color depth now and continue?");

  boxes.answer(ovplatform::MessageBoxes::Answer::kYes);
  EXPECT_TRUE(Require24Bit(slots, 0, promote));
  EXPECT_EQ(promotions, 1);
  boxes.answer(ovplatform::MessageBoxes::Answer::kYes);
  // Yes was answered but the promotion returned false, so the check fails too.
  EXPECT_FALSE(Require24Bit(slots, 0, [] { return false; }));  // the promotion failed

  // At 24 bpp no box appears: the count stays at the three from the calls above.
  slots[0].info.bitsPerPixel = 24;
  EXPECT_TRUE(Require24Bit(slots, 0, promote));
  EXPECT_EQ(boxes.shown.size(), 3u);  // no question
  EXPECT_EQ(boxes.unexpected, 0);
}
