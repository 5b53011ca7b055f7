// Device rectangles and the window/image conversions, with expectations worked out from
// x' = origin' + floor((x - origin) * extent' / extent).
#include <gtest/gtest.h>

#include <vector>

#include "test_images.h"

using namespace ovtest;

namespace {

// Flattens the points into x, y, x, y so a mismatch prints every coordinate; the caller supplies
// the count, so the array must hold at least that many points.
std::vector<int> xy(const OV_POINT* p, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(p[i].x), out.push_back(p[i].y);
  return out;
}

std::vector<int> ltrb(const OV_RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

// A device rectangle may start left of the window and be larger than the image: {-30, 7, 170, 107}
// is 200 x 100 for a 100 x 50 image.
TEST(DeviceRect, DefaultsToTheImageSizeAndIsCopiedByDuplicate) {
  ScopedImage image(makeImage(100, 50, 24));
  OV_RECT r{};
  ASSERT_EQ(IG_device_rect_get(image.get(), &r), 0);
  EXPECT_EQ(ltrb(r), (std::vector<int>{0, 0, 100, 50}));

  const OV_RECT set{-30, 7, 170, 107};
  ASSERT_EQ(IG_device_rect_set(image.get(), &set), 0);
  ScopedImage copy;
  ASSERT_EQ(IG_image_duplicate(image.get(), copy.out()), 0);
  for (OV_IMAGE handle : {image.get(), copy.get()}) {
    ASSERT_EQ(IG_device_rect_get(handle, &r), 0);
    EXPECT_EQ(ltrb(r), ltrb(set));
  }
  // Zero width and height is accepted; only an inverted rectangle is refused.
  const OV_RECT empty{5, 5, 5, 5};
  EXPECT_EQ(IG_device_rect_set(image.get(), &empty), 0);
}

TEST(DeviceRect, RefusesBadArguments) {
  ScopedImage image(makeImage(4, 4, 8));
  // Right 9 below left 10 is reported as IGE_INVALID_RECTANGLE, unlike a null pointer, which is
  // IGE_INVALID_ARGUMENT.
  const OV_RECT inverted{10, 0, 9, 5};
  EXPECT_EQ(IG_device_rect_set(image.get(), &inverted), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_RECTANGLE);
  EXPECT_EQ(IG_device_rect_set(image.get(), nullptr), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_ARGUMENT);
  OV_RECT r{};
  EXPECT_EQ(IG_device_rect_get(0, &r), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_IMAGE);
  EXPECT_EQ(IG_device_rect_get(image.get(), nullptr), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_ARGUMENT);
}

// One conversion scenario: has_image_rect decides whether the image rectangle is set, to_image
// picks the direction, and expected must be as long as points.
struct ConversionCase {
  const char* name;
  OV_RECT device;
  bool has_image_rect;
  // Inclusive bounds: {20, 10, 69, 39} spans 50 x 30 pixels.
  OV_RECT image_rect;  // inclusive
  bool to_image;
  std::vector<OV_POINT> points, expected;
};

// Rounding is toward minus infinity: in the moved case, window x 9 gives 0 + floor((9 - 10) * 100
// / 200) = floor(-0.5) = -1, and image x 99 gives 10 + floor(99 * 200 / 100) = 208. With the image
// rectangle set, window x 99 gives 20 + floor(99 * 50 / 100) = 69. A zero-width device sends every
// window point to the image origin and every image point to the device origin.
TEST(DisplayConversion, MapsLinearlyAndRoundsDown) {
  // A 100 x 50 picture throughout.
  const ConversionCase kCases[] = {
      {"default: one to one",
       {0, 0, 100, 50},
       false,
       {},
       true,
       {{37, 12}, {-1, -1}},
       {{37, 12}, {-1, -1}}},
      {"twice the size, moved: to image",
       {10, 20, 210, 120},
       false,
       {},
       true,
       {{10, 20}, {11, 21}},
       {{0, 0}, {0, 0}}},
      {"twice the size, moved: last pixel",
       {10, 20, 210, 120},
       false,
       {},
       true,
       {{209, 119}, {210, 120}},
       {{99, 49}, {100, 50}}},
      {"twice the size, moved: left of the picture rounds down",
       {10, 20, 210, 120},
       false,
       {},
       true,
       {{9, 19}},
       {{-1, -1}}},
      {"twice the size, moved: to window",
       {10, 20, 210, 120},
       false,
       {},
       false,
       {{0, 0}, {99, 49}},
       {{10, 20}, {208, 118}}},
      {"twice the size, moved: before the first pixel",
       {10, 20, 210, 120},
       false,
       {},
       false,
       {{-1, -1}},
       {{8, 18}}},
      {"half the size: to image", {0, 0, 50, 25}, false, {}, true, {{1, 1}}, {{2, 2}}},
      {"half the size: to window, rounding down",
       {0, 0, 50, 25},
       false,
       {},
       false,
       {{3, 3}, {-1, -1}},
       {{1, 1}, {-1, -1}}},
      {"image rectangle twice the size: to image",
       {0, 0, 100, 60},
       true,
       {20, 10, 69, 39},
       true,
       {{0, 0}, {99, 59}},
       {{20, 10}, {69, 39}}},
      {"image rectangle twice the size: to window",
       {0, 0, 100, 60},
       true,
       {20, 10, 69, 39},
       false,
       {{20, 10}, {21, 11}},
       {{0, 0}, {2, 2}}},
      {"nothing shown: to image",
       {5, 5, 5, 5},
       false,
       {},
       true,
       {{5, 5}, {400, -3}},
       {{0, 0}, {0, 0}}},
      {"nothing shown: to window",
       {5, 5, 5, 5},
       false,
       {},
       false,
       {{0, 0}, {99, 49}},
       {{5, 5}, {5, 5}}},
      {"zero width only", {5, 0, 5, 50}, false, {}, true, {{7, 30}}, {{0, 30}}},
  };
  // A new image for each case keeps one case's device and image rectangles out of the next.
  for (const auto& c : kCases) {
    ScopedImage image(makeImage(100, 50, 24));
    ASSERT_EQ(IG_device_rect_set(image.get(), &c.device), 0) << c.name;
    if (c.has_image_rect) {
      ASSERT_EQ(IG_image_rect_set(image.get(), &c.image_rect), 0) << c.name;
    }
    // The conversion rewrites the points in place, so it works on a copy of the case's input.
    std::vector<OV_POINT> p = c.points;
    const int n = static_cast<int>(p.size());
    const OV_ERRCOUNT rc = c.to_image ? IG_display_device_to_image(image.get(), 1, p.data(), n)
                                      : IG_display_image_to_device(image.get(), 1, p.data(), n);
    ASSERT_EQ(rc, 0) << c.name;
    // Only the first n points are compared.
    EXPECT_EQ(xy(p.data(), n), xy(c.expected.data(), n)) << c.name;
  }
}

// Any count other than 1 or 2 fails; the loop tries 0, 3 and -1 in both directions.
TEST(DisplayConversion, TakesOneOrTwoPoints) {
  ScopedImage image(makeImage(10, 10, 8));
  OV_POINT p[3] = {{1, 2}, {3, 4}, {5, 6}};
  for (int count : {0, 3, -1}) {
    EXPECT_EQ(IG_display_device_to_image(image.get(), 0, p, count), 1) << count;
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_ARGUMENT);
    EXPECT_EQ(IG_display_image_to_device(image.get(), 0, p, count), 1) << count;
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_ARGUMENT);
  }
  // A refused call leaves the points untouched.
  EXPECT_EQ(xy(p, 3), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(IG_display_device_to_image(image.get(), 0, nullptr, 1), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_ARGUMENT);
  // A null image handle with valid points fails as IGE_INVALID_IMAGE rather than as a bad
  // argument.
  EXPECT_EQ(IG_display_image_to_device(0, 0, p, 1), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_IMAGE);
}
