// The clone brush through the scripted host. The source's pixel (x, y) is (10x, 10y, 7), so
// every copied pixel tells where it came from.
#include <gtest/gtest.h>

#include <vector>

#include "brush_test_support.h"
#include "rasterfx32/rasterfx32.h"
#include "rfx_test_images.h"
#include "scripted_host.h"
#include "test_images.h"

using namespace rfxtest;
using ovtest::ScopedImage;
using ovtest::ScriptedHost;

namespace {

constexpr OV_HWND kWindow = ScriptedHost::kWindow;
const Bgr kBlack{0, 0, 0};

struct Clone {
  double transparency = 0;
  int32_t size = 3;
  bool lock = false;
  bool ellipse = false;
  bool soft = false;
};

void useClone(const Clone& c) {
  Clone_clear();
  int32_t size = c.size;
  double transparency = c.transparency;
  ASSERT_EQ(Clone_caps_set(2, &transparency), 0);
  ASSERT_EQ(Clone_caps_set(4, &size), 0);
  uint8_t lock = c.lock, ellipse = c.ellipse, soft = c.soft;
  ASSERT_EQ(Clone_caps_set(5, &lock), 0);
  ASSERT_EQ(Clone_caps_set(6, &ellipse), 0);
  ASSERT_EQ(Clone_caps_set(9, &soft), 0);
}

Bgr sourceAt(int x, int y) {
  return {static_cast<uint8_t>(10 * x), static_cast<uint8_t>(10 * y), 7};
}

OV_IMAGE sourceImage() {
  OV_IMAGE image = solid(20, 20, kBlack);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) setPixel(image, x, y, sourceAt(x, y));
  return image;
}

struct Scene {
  ScriptedHost host{60, 60};
  ScopedImage source{sourceImage()};
  ScopedImage target{solid(20, 20, kBlack)};

  int32_t stroke(int x, int y, std::initializer_list<std::pair<int, int>> moves,
                 OV_RECT* changed = nullptr) {
    const std::pair<int, int> last = moves.size() ? *(moves.end() - 1) : std::make_pair(x, y);
    script(host, moves, last);
    return ORV_Clone_Image(kWindow, x, y, target.get(), source.get(), changed);
  }
  Bgr at(int x, int y) const { return pixel(target.get(), x, y); }
};

}  // namespace

TEST(CloneBrush, WithoutAMarkNothingHappens) {
  useClone({});
  Scene s;
  s.host.release(5, 5);
  EXPECT_EQ(ORV_Clone_Image(kWindow, 5, 5, s.target.get(), s.source.get(), nullptr), -1000);
  EXPECT_TRUE(pixelsNot(s.target.get(), kBlack).empty());
  EXPECT_EQ(s.host.counts().set_capture, 0);
  EXPECT_EQ(s.host.pendingMessages(), 1u);

  EXPECT_EQ(Clone_mark_point_set(5, 5, 0), 0);  // not a valid image: no mark
  EXPECT_EQ(ORV_Clone_Image(kWindow, 5, 5, s.target.get(), s.source.get(), nullptr), -1000);
  ASSERT_EQ(Clone_mark_point_set(5, 5, s.source.get()), 1);
  EXPECT_EQ(Clone_mark_point_clear(), 0);
  EXPECT_EQ(ORV_Clone_Image(kWindow, 5, 5, s.target.get(), s.source.get(), nullptr), -1000);
}

TEST(CloneBrush, SourceStaysAlignedFromStrokeToStrokeUntilTheMarkIsSet) {
  useClone({});
  Scene s;
  ASSERT_EQ(Clone_mark_point_set(5, 5, s.source.get()), 1);
  OV_RECT changed{};
  // The first stroke starts at (10, 10): the source lies 5 up and 5 left of the brush.
  EXPECT_EQ(s.stroke(10, 10, {{11, 10}}, &changed), 1);
  EXPECT_EQ(s.at(9, 9), sourceAt(4, 4));
  EXPECT_EQ(s.at(10, 10), sourceAt(5, 5));
  EXPECT_EQ(s.at(12, 11), sourceAt(7, 6));
  EXPECT_EQ(s.at(8, 10), kBlack);
  // Footprints 9..11 x 9..11 and 10..12 x 9..11, grown by 1 left and up, 2 right and down.
  EXPECT_EQ(ltrb(changed), (std::vector<int>{8, 8, 14, 13}));

  EXPECT_EQ(s.stroke(15, 12, {}), 1);  // a second stroke keeps the offset
  EXPECT_EQ(s.at(15, 12), sourceAt(10, 7));

  ASSERT_EQ(Clone_mark_point_set(2, 2, s.source.get()), 1);  // a new mark, a new offset
  EXPECT_EQ(s.stroke(15, 15, {}), 1);
  EXPECT_EQ(s.at(15, 15), sourceAt(2, 2));
  EXPECT_EQ(s.at(16, 16), sourceAt(3, 3));
}

TEST(CloneBrush, LockedSourceCopiesFromAroundTheMarkEverywhere) {
  useClone({.lock = true});
  Scene s;
  ASSERT_EQ(Clone_mark_point_set(5, 5, s.source.get()), 1);
  EXPECT_EQ(s.stroke(10, 10, {{14, 12}}), 1);
  for (const auto& [cx, cy] : {std::make_pair(10, 10), std::make_pair(14, 12)}) {
    EXPECT_EQ(s.at(cx, cy), sourceAt(5, 5));
    EXPECT_EQ(s.at(cx - 1, cy - 1), sourceAt(4, 4));
    EXPECT_EQ(s.at(cx + 1, cy + 1), sourceAt(6, 6));
  }
}

TEST(CloneBrush, CopiesOnlyCellsInsideBothImages) {
  useClone({.size = 5});
  Scene s;
  ASSERT_EQ(Clone_mark_point_set(0, 0, s.source.get()), 1);
  OV_RECT changed{};
  // Brush at (10, 10) over target 8..12; its source cells -2..2 are inside from 0 on.
  EXPECT_EQ(s.stroke(10, 10, {}, &changed), 1);
  EXPECT_EQ(pixelsNot(s.target.get(), kBlack).size(), 9u);
  EXPECT_EQ(s.at(10, 10), sourceAt(0, 0));
  EXPECT_EQ(s.at(12, 12), sourceAt(2, 2));
  EXPECT_EQ(s.at(9, 11), kBlack);
  EXPECT_EQ(ltrb(changed), (std::vector<int>{7, 7, 14, 14}));

  // Across the target's edge as well: the brush at (0, 16) covers target columns -2..2.
  ASSERT_EQ(Clone_mark_point_set(4, 4, s.source.get()), 1);
  EXPECT_EQ(s.stroke(0, 16, {}, &changed), 1);
  EXPECT_EQ(s.at(0, 16), sourceAt(4, 4));
  EXPECT_EQ(s.at(1, 18), sourceAt(5, 6));
  EXPECT_EQ(ltrb(changed), (std::vector<int>{-1, 13, 4, 20}));
}

TEST(CloneBrush, TransparencyBlendsTowardsTheSource) {
  const struct {
    double transparency;
    int32_t size;
    Bgr expected;  // black towards the source pixel (50, 50, 7)
  } kCases[] = {
      {0, 1, {50, 50, 7}},   {0, 4, {50, 50, 7}},  {100, 1, kBlack},
      {100, 4, kBlack},      {50, 1, {25, 25, 4}},  // 3.5 rounds to the even 4
      {150, 1, kBlack},                             // below opacity 0: 0
      {-50, 1, {50, 50, 7}},                        // above opacity 1: 1
  };
  for (const auto& c : kCases) {
    useClone({.transparency = c.transparency, .size = c.size});
    Scene s;
    ASSERT_EQ(Clone_mark_point_set(5, 5, s.source.get()), 1);
    OV_RECT changed{};
    EXPECT_EQ(s.stroke(10, 10, {}, &changed), 1);
    EXPECT_EQ(s.at(10, 10), c.expected) << c.transparency << " size " << c.size;
    if (c.size == 1) {
      EXPECT_EQ(ltrb(changed), (std::vector<int>{9, 9, 12, 12}));
    }
  }
}

TEST(CloneBrush, SoftRoundBrushFadesAndLeavesOutTheCorners) {
  useClone({.size = 5, .ellipse = true, .soft = true});
  Scene s;
  s.source.reset(solid(20, 20, {200, 100, 50}));
  ASSERT_EQ(Clone_mark_point_set(3, 3, s.source.get()), 1);
  EXPECT_EQ(s.stroke(10, 10, {}), 1);
  EXPECT_EQ(s.at(10, 10), (Bgr{200, 100, 50}));  // weight 100
  EXPECT_EQ(s.at(9, 11), (Bgr{200, 100, 50}));
  EXPECT_EQ(s.at(8, 10), (Bgr{100, 50, 25}));  // weight 50
  EXPECT_EQ(s.at(11, 12), (Bgr{100, 50, 25}));
  EXPECT_EQ(s.at(8, 8), kBlack);  // a corner
  EXPECT_EQ(s.at(12, 12), kBlack);
  EXPECT_EQ(pixelsNot(s.target.get(), kBlack).size(), 21u);
}

TEST(CloneBrush, InvalidImagesStopTheStroke) {
  useClone({});
  Scene s;
  ASSERT_EQ(Clone_mark_point_set(5, 5, s.source.get()), 1);
  s.host.release(10, 10);
  OV_RECT changed{1, 2, 3, 4};
  EXPECT_EQ(ORV_Clone_Image(kWindow, 10, 10, s.target.get(), 0, &changed), -998);
  EXPECT_EQ(ORV_Clone_Image(kWindow, 10, 10, 0, s.source.get(), &changed), -998);
  EXPECT_TRUE(pixelsNot(s.target.get(), kBlack).empty());
  EXPECT_EQ(s.host.pendingMessages(), 1u);
  EXPECT_EQ(s.host.counts().set_capture, s.host.counts().release_capture);
  EXPECT_EQ(s.host.counts().get_dc, s.host.counts().release_dc);
  // The failed calls took no offset: the next stroke is aligned with the mark.
  EXPECT_EQ(s.stroke(12, 12, {}), 1);
  EXPECT_EQ(s.at(12, 12), sourceAt(5, 5));
}

TEST(CloneCaps, SizeBelowOneBecomesOneAndUnknownTypesAreRefused) {
  useClone({});
  int32_t size = 0;
  EXPECT_EQ(Clone_caps_set(4, &size), 0);
  EXPECT_EQ(size, 1);
  size = -7;
  EXPECT_EQ(Clone_caps_set(4, &size), 0);
  EXPECT_EQ(size, 1);
  int32_t value = 1;
  for (const uint32_t type : {0u, 1u, 7u, 8u, 12u, 21u})
    EXPECT_EQ(Clone_caps_set(type, &value), -997);
  EXPECT_EQ(Clone_caps_set(5, nullptr), -997);
  EXPECT_EQ(Clone_caps_set(10, nullptr), 0);  // the pointer itself is the value
  EXPECT_EQ(Clone_caps_set(20, &value), 0);

  // Size 1 took effect: one pixel per dab.
  Scene s;
  ASSERT_EQ(Clone_mark_point_set(5, 5, s.source.get()), 1);
  EXPECT_EQ(s.stroke(10, 10, {{11, 10}}), 1);
  EXPECT_EQ(pixelsNot(s.target.get(), kBlack),
            (std::vector<std::pair<int, int>>{{10, 10}, {11, 10}}));
}

TEST(CloneCursor, DrawsTheOutlineAndTheSourceMarker) {
  useClone({.size = 20});
  Scene s;
  Clone_cursor_draw(s.target.get(), kWindow, 0, 0, 1, 0);
  const std::vector<uint32_t> clean = s.host.pixels();

  // No mark: the marker sits on the cursor.
  EXPECT_EQ(Clone_initialize(s.target.get(), kWindow), 1);
  s.host.clearFigures();
  EXPECT_EQ(Clone_cursor_draw(s.target.get(), kWindow, 30, 30, 0, 1), 2);
  ASSERT_EQ(s.host.frames().size(), 1u);
  EXPECT_EQ(ltrb(s.host.frames()[0]), (std::vector<int>{20, 20, 40, 40}));
  ASSERT_EQ(s.host.lines().size(), 4u);
  EXPECT_EQ(s.host.lines()[0], (ScriptedHost::Line{20, 20, 41, 41}));
  EXPECT_EQ(s.host.lines()[1], (ScriptedHost::Line{41, 20, 20, 41}));
  EXPECT_EQ(s.host.lines()[2], (ScriptedHost::Line{21, 20, 41, 40}));
  EXPECT_EQ(s.host.lines()[3], (ScriptedHost::Line{40, 20, 20, 40}));

  // A mark not yet used: the marker sits on the mark.
  ASSERT_EQ(Clone_mark_point_set(5, 6, s.source.get()), 1);
  s.host.clearFigures();
  EXPECT_EQ(Clone_cursor_draw(s.target.get(), kWindow, 30, 30, 0, 1), 2);
  ASSERT_EQ(s.host.lines().size(), 8u);  // the old cross erased, the new one drawn
  EXPECT_EQ(s.host.lines()[4], (ScriptedHost::Line{-5, -4, 16, 17}));

  // Anchored 5 right and 4 down of the mark: the marker follows the source position.
  EXPECT_EQ(s.stroke(10, 10, {}), 1);
  EXPECT_EQ(Clone_cursor_draw(s.target.get(), kWindow, 30, 30, 0, 1), 0);  // skipped once
  s.host.clearFigures();
  EXPECT_EQ(Clone_cursor_draw(s.target.get(), kWindow, 30, 30, 0, 1), 2);
  ASSERT_EQ(s.host.lines().size(), 4u);
  EXPECT_EQ(s.host.lines()[0], (ScriptedHost::Line{15, 16, 36, 37}));

  EXPECT_EQ(Clone_cursor_draw(s.target.get(), kWindow, 30, 30, 0, 0), 0);
  EXPECT_EQ(s.host.pixels(), clean);

  uint8_t skip = 1;
  ASSERT_EQ(Clone_caps_set(11, &skip), 0);
  EXPECT_EQ(Clone_cursor_draw(s.target.get(), kWindow, 30, 30, 0, 1), 0);
  EXPECT_EQ(s.host.pixels(), clean);
  EXPECT_EQ(Clone_cursor_draw(s.target.get(), kWindow, 30, 30, 0, 1), 2);
  EXPECT_EQ(Clone_cursor_draw(s.target.get(), kWindow, 30, 30, 0, 0), 0);
  EXPECT_EQ(s.host.pixels(), clean);
}

TEST(CloneCursor, MarkerScalesWithTheDisplay) {
  useClone({.size = 20});
  Scene s;
  const OV_RECT twice{0, 0, 40, 40};
  ASSERT_EQ(IG_device_rect_set(s.target.get(), &twice), 0);
  ASSERT_EQ(IG_device_rect_set(s.source.get(), &twice), 0);
  Clone_cursor_draw(s.target.get(), kWindow, 0, 0, 1, 0);
  // The mark at window (10, 10) is image (5, 5); the stroke at window (20, 16) is image
  // (10, 8): offset (5, 3), 10 and 6 window pixels at twice the size.
  ASSERT_EQ(Clone_mark_point_set(10, 10, s.source.get()), 1);
  EXPECT_EQ(s.stroke(20, 16, {}), 1);
  EXPECT_EQ(s.at(10, 8), sourceAt(5, 5));
  Clone_cursor_draw(s.target.get(), kWindow, 30, 30, 1, 1);  // skipped once
  s.host.clearFigures();
  EXPECT_EQ(Clone_cursor_draw(s.target.get(), kWindow, 30, 30, 1, 1), 2);
  ASSERT_EQ(s.host.frames().size(), 1u);
  EXPECT_EQ(ltrb(s.host.frames()[0]), (std::vector<int>{10, 10, 50, 50}));  // 40 wide
  ASSERT_EQ(s.host.lines().size(), 4u);
  EXPECT_EQ(s.host.lines()[0], (ScriptedHost::Line{10, 14, 31, 35}));  // centre (20, 24)
  Clone_cursor_draw(s.target.get(), kWindow, 30, 30, 0, 0);
}
