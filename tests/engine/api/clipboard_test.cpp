// Copy, cut and paste of pictures through the window services' clipboard.
#include <gtest/gtest.h>

#include "scripted_host.h"
#include "test_images.h"

using namespace ovtest;

namespace {

// Returns 0 when the paste fails, after recording the failure.
OV_IMAGE paste() {
  OV_IMAGE image = 0;
  EXPECT_EQ(IG_clipboard_paste(&image), 0);
  return image;
}

// The pixels of `rect` of `image` as a new image.
OV_IMAGE cropped(OV_IMAGE image, const OV_RECT& rect) {
  OV_IMAGE copy = 0;
  EXPECT_EQ(IG_image_duplicate(image, &copy), 0);
  EXPECT_EQ(IG_IP_crop(copy, &rect), 0);
  return copy;
}

}  // namespace

// The clipboard is cleared at the end of each round, so nothing can be pasted at the start of the
// next.
TEST(Clipboard, CopyThenPasteGivesTheSamePictureAtEveryDepth) {
  ScriptedHost host(8, 8);
  for (int bpp : {1, 4, 8, 24}) {
    SCOPED_TRACE(bpp);
    ScopedImage image(makeImage(13, 7, bpp));
    EXPECT_FALSE(IG_clipboard_paste_available());
    ASSERT_EQ(IG_clipboard_copy(image.get(), nullptr), 0);
    EXPECT_TRUE(IG_clipboard_paste_available());
    ScopedImage pasted(paste());
    EXPECT_EQ(shapeOf(pasted.get()), shapeOf(image.get()));
    EXPECT_EQ(differingPixels(pasted.get(), image.get()), 0);
    host.clipboard().clear();
  }
}

TEST(Clipboard, CopyOfARectangleTakesOnlyThatAreaClippedToTheImage) {
  ScriptedHost host(8, 8);
  ScopedImage image(makeImage(20, 10, 24));
  const OV_RECT over{15, 4, 40, 30};  // hangs over the right and bottom edges
  ASSERT_EQ(IG_clipboard_copy(image.get(), &over), 0);
  ScopedImage pasted(paste());
  // Clipped to the 20 by 10 image, the area becomes 15..19 across and 4..9 down.
  ScopedImage expected(cropped(image.get(), OV_RECT{15, 4, 19, 9}));
  EXPECT_EQ(shapeOf(pasted.get()), "5x6x24");
  EXPECT_EQ(differingPixels(pasted.get(), expected.get()), 0);
}

// The cut copies the area first and then fills it. 1- and 8-bit images can only take a palette
// entry, which must be at least as near to white as every other entry. At 24 bits the fill is
// white itself.
TEST(Clipboard, CutFillsTheAreaWithTheColourOrItsNearestPaletteEntry) {
  ScriptedHost host(8, 8);
  const OV_RGB white{255, 255, 255};
  for (int bpp : {1, 8, 24}) {
    SCOPED_TRACE(bpp);
    ScopedImage image(makeImage(10, 10, bpp));
    ScopedImage before;
    ASSERT_EQ(IG_image_duplicate(image.get(), before.out()), 0);
    const OV_RECT area{2, 3, 5, 8};
    ASSERT_EQ(IG_clipboard_cut(image.get(), &area, &white), 0);
    ScopedImage pasted(paste());
    ScopedImage expected(cropped(before.get(), area));
    EXPECT_EQ(differingPixels(pasted.get(), expected.get()), 0);
    // The area holds one colour, and no palette entry is nearer to white than it.
    const auto colours = coloursOf(image.get()), old = coloursOf(before.get());
    // Row 3, column 2 is the top-left pixel of the area 2..5 by 3..8.
    const OV_RGB fill = colours[3 * 10 + 2];
    const auto distance = [](OV_RGB c) {
      return (255 - c.r) * (255 - c.r) + (255 - c.g) * (255 - c.g) + (255 - c.b) * (255 - c.b);
    };
    // For palette depths, all 2^bpp entries are checked.
    for (int i = 0; bpp < 24 && i < (1 << bpp); ++i) {
      OV_RGB entry{};
      ASSERT_EQ(IG_palette_entry_get(image.get(), i, &entry), 0);
      EXPECT_GE(distance(entry), distance(fill));
    }
    int changedOutside = 0, otherInside = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const OV_RGB c = colours[y * 10 + x], o = old[y * 10 + x];
        const bool inside = x >= 2 && x <= 5 && y >= 3 && y <= 8;
        if (inside && (c.r != fill.r || c.g != fill.g || c.b != fill.b)) ++otherInside;
        if (!inside && (c.r != o.r || c.g != o.g || c.b != o.b)) ++changedOutside;
      }
    EXPECT_EQ(otherInside, 0);
    EXPECT_EQ(changedOutside, 0);
    if (bpp == 24) {
      EXPECT_EQ(distance(fill), 0);
    }
    host.clipboard().clear();
  }
}

TEST(Clipboard, FailuresLeaveImageAndClipboardAlone) {
  ScopedImage image(makeImage(6, 6, 24));
  const OV_RGB white{255, 255, 255};
  OV_IMAGE out = 0;
  {
    // Without window services nothing can reach or come from the clipboard.
    EXPECT_FALSE(IG_clipboard_paste_available());
    // Before ScriptedHost exists there are no window services.
    EXPECT_EQ(IG_clipboard_copy(image.get(), nullptr), 1);
    EXPECT_EQ(takeErrorCode(), IGE_WINDOW_SERVICE_FAILED);
    EXPECT_EQ(IG_clipboard_paste(&out), 1);
    EXPECT_EQ(out, 0u);
  }
  ScriptedHost host(8, 8);
  ScopedImage before;
  ASSERT_EQ(IG_image_duplicate(image.get(), before.out()), 0);
  // A clipboard that refuses must leave the cut image unchanged.
  host.setClipboardRefuses(true);
  EXPECT_EQ(IG_clipboard_cut(image.get(), nullptr, &white), 1);
  EXPECT_EQ(takeErrorCode(), IGE_WINDOW_SERVICE_FAILED);
  EXPECT_EQ(differingPixels(image.get(), before.get()), 0);
  host.setClipboardRefuses(false);

  const OV_RECT outside{10, 10, 20, 20};
  EXPECT_EQ(IG_clipboard_copy(image.get(), &outside), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_RECTANGLE);
  EXPECT_EQ(IG_clipboard_copy(0, nullptr), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_IMAGE);
  // None of the failed calls put anything on the clipboard.
  EXPECT_TRUE(host.clipboard().empty());

  // Empty, truncated and hostile clipboard contents give an error and no image.
  EXPECT_EQ(IG_clipboard_paste(&out), 1);
  // A short byte sequence set by hand; the paste must fail and leave out at 0.
  host.clipboard() = {40, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 24, 0};
  EXPECT_EQ(IG_clipboard_paste(&out), 1);
  EXPECT_EQ(out, 0u);
  ASSERT_EQ(IG_clipboard_copy(image.get(), nullptr), 0);
  // Half of a real copy is left. Any non-zero return is accepted.
  host.clipboard().resize(host.clipboard().size() / 2);
  EXPECT_GE(IG_clipboard_paste(&out), 1);
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(IG_clipboard_paste(nullptr), 1);
}
