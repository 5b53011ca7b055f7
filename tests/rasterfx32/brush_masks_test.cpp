// The brushes' masks, seen through single air-brush dabs at full opacity with the soft edge:
// 200 blended onto 0 with weight f gives 2f, and cells outside the round shape stay 0. The
// weights are worked out by hand from the rings, the centre cell and the gap filling.
#include <gtest/gtest.h>

#include <vector>

#include "brush_test_support.h"
#include "rasterfx32/rasterfx32.h"
#include "rfx_test_images.h"
#include "test_images.h"

using namespace rfxtest;
using ovtest::ScopedImage;

namespace {

using Grid = std::vector<std::vector<int>>;

void useSoftAirbrush(int32_t size, bool ellipse, bool soft = true) {
  const uint8_t colour[3] = {200, 200, 200};
  const double opacity = 100;
  const uint8_t round = ellipse, soft_edge = soft;
  AirBrush_caps_set(1, colour);
  AirBrush_caps_set(2, &opacity);
  AirBrush_caps_set(4, &size);
  AirBrush_caps_set(7, &round);
  AirBrush_caps_set(9, &soft_edge);
}

// One dab at (x, y) of a black image; no host, so the stroke ends after it.
OV_IMAGE dab(int w, int h, int x, int y) {
  OV_IMAGE image = solid(w, h, {0, 0, 0});
  ORV_Airbrush_Image(0, x, y, image, 0, nullptr);
  return image;
}

size_t nonZero(const Grid& grid) {
  size_t n = 0;
  for (const auto& row : grid)
    for (int v : row) n += v != 0;
  return n;
}

int ringCount(int size) {
  return size == 2 ? 1 : size % 2 ? (size - 1) / 2 : size / 2 - 1;
}

}  // namespace

TEST(BrushMasks, WeightsOfSmallBrushes) {
  const struct {
    int32_t size;
    bool ellipse;
    Grid painted;  // 2 x weight where the shape covers the cell
  } kCases[] = {
      {2, true, {{200, 100}, {100, 60}}},
      {2, false, {{200, 100}, {100, 60}}},
      // Radius 1: the plus sign is the round shape; every weight is 100.
      {3, true, {{0, 200, 0}, {200, 200, 200}, {0, 200, 0}}},
      {3, false, {{200, 200, 200}, {200, 200, 200}, {200, 200, 200}}},
      {4, true, {{0, 200, 0, 0}, {200, 200, 200, 0}, {0, 200, 0, 0}, {0, 0, 0, 0}}},
      {4,
       false,
       {{200, 200, 200, 200}, {200, 200, 200, 200}, {200, 200, 200, 200}, {200, 200, 200, 200}}},
      // Radius 2: the outer ring weighs 50, the inner 100; the round shape leaves out the
      // corners.
      {5,
       true,
       {{0, 100, 100, 100, 0},
        {100, 200, 200, 200, 100},
        {100, 200, 200, 200, 100},
        {100, 200, 200, 200, 100},
        {0, 100, 100, 100, 0}}},
      {5,
       false,
       {{100, 100, 100, 100, 100},
        {100, 200, 200, 200, 100},
        {100, 200, 200, 200, 100},
        {100, 200, 200, 200, 100},
        {100, 100, 100, 100, 100}}},
      // Even sizes: the circle leaves the last row and column out of the round shape, while
      // the squares of the rectangle cover them.
      {6,
       true,
       {{0, 100, 100, 100, 0, 0},
        {100, 200, 200, 200, 100, 0},
        {100, 200, 200, 200, 100, 0},
        {100, 200, 200, 200, 100, 0},
        {0, 100, 100, 100, 0, 0},
        {0, 0, 0, 0, 0, 0}}},
      {6,
       false,
       {{100, 100, 100, 100, 100, 100},
        {100, 200, 200, 200, 200, 100},
        {100, 200, 200, 200, 200, 100},
        {100, 200, 200, 200, 200, 100},
        {100, 200, 200, 200, 200, 100},
        {100, 100, 100, 100, 100, 100}}},
      // Radius 3: rings weigh 33 (100 / 3 truncated), 66 and 100; the cells between the
      // circles of radius 2 and 1 take the ring on their left.
      {7,
       true,
       {{0, 0, 66, 66, 66, 0, 0},
        {0, 66, 132, 132, 132, 66, 0},
        {66, 132, 200, 200, 200, 132, 66},
        {66, 132, 200, 200, 200, 132, 66},
        {66, 132, 200, 200, 200, 132, 66},
        {0, 66, 132, 132, 132, 66, 0},
        {0, 0, 66, 66, 66, 0, 0}}},
  };
  for (const auto& c : kCases) {
    useSoftAirbrush(c.size, c.ellipse);
    const int r = ringCount(c.size);
    ScopedImage image(dab(20, 20, 10, 10));
    EXPECT_EQ(blueBlock(image.get(), 10 - r, 10 - r, c.size, c.size), c.painted)
        << "size " << c.size << (c.ellipse ? " ellipse" : " rectangle");
    EXPECT_EQ(pixelsNot(image.get(), {0, 0, 0}).size(), nonZero(c.painted))
        << "nothing outside the footprint, size " << c.size;
  }
}

TEST(BrushMasks, EverySizeUpTo64CoversItsFootprint) {
  constexpr int kCentre = 70;
  for (int32_t size = 1; size <= 64; ++size) {
    const int r = size == 1 ? 0 : ringCount(size);
    const int first = kCentre - r, last = kCentre - r + size - 1;

    useSoftAirbrush(size, false, false);
    ScopedImage square(dab(150, 150, kCentre, kCentre));
    const auto painted = pixelsNot(square.get(), {0, 0, 0});
    ASSERT_EQ(painted.size(), static_cast<size_t>(size * size)) << size;
    EXPECT_EQ(painted.front(), std::make_pair(first, first)) << size;
    EXPECT_EQ(painted.back(), std::make_pair(last, last)) << size;

    useSoftAirbrush(size, true, false);
    ScopedImage round(dab(150, 150, kCentre, kCentre));
    // Mirror-symmetric about the centre, inside the circle's square, with the centre row
    // and column whole.
    for (const auto& [x, y] : pixelsNot(round.get(), {0, 0, 0})) {
      ASSERT_TRUE(x >= first && y >= first && x <= last && y <= last) << size;
      if (size > 2) {
        EXPECT_LE(x, kCentre + r) << size;
        EXPECT_LE(y, kCentre + r) << size;
        EXPECT_EQ(pixel(round.get(), 2 * kCentre - x, y).b, 200) << size << " " << x << "," << y;
        EXPECT_EQ(pixel(round.get(), x, 2 * kCentre - y).b, 200) << size << " " << x << "," << y;
      }
    }
    for (int i = kCentre - r; size > 2 && i <= kCentre + r; ++i) {
      EXPECT_EQ(pixel(round.get(), i, kCentre).b, 200) << size;
      EXPECT_EQ(pixel(round.get(), kCentre, i).b, 200) << size;
    }
  }
}
