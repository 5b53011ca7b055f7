// The air brush and the stroke loop the three brushes share, driven through the scripted
// host. Expected pixels are worked out by hand from the blend rule
// a + round_half_even(t * (b - a)) and the brush masks.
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

struct Airbrush {
  Bgr colour{200, 200, 200};
  double opacity = 100;
  int32_t size = 1;
  bool ellipse = true;
  bool soft = false;
};

void useAirbrush(const Airbrush& a) {
  const uint8_t colour[3] = {a.colour.b, a.colour.g, a.colour.r};
  ASSERT_EQ(AirBrush_caps_set(1, colour), 0);
  ASSERT_EQ(AirBrush_caps_set(2, &a.opacity), 0);
  ASSERT_EQ(AirBrush_caps_set(4, &a.size), 0);
  const uint8_t ellipse = a.ellipse, soft = a.soft;
  ASSERT_EQ(AirBrush_caps_set(7, &ellipse), 0);
  ASSERT_EQ(AirBrush_caps_set(9, &soft), 0);
}

// Clears the skip-once flag a stroke leaves behind and the outline an earlier test left, so
// cursor tests start alike.
void settleCursor(OV_IMAGE image) {
  AirBrush_cursor_draw(image, kWindow, 0, 0, 1, 0);
  AirBrush_cursor_draw(image, kWindow, 0, 0, 1, 0);
}

}  // namespace

TEST(Airbrush, OpacityIsKeptBetweenOneAndOneHundredPercent) {
  const struct {
    double opacity;
    uint8_t painted;  // black towards 255
  } kCases[] = {
      {0, 3},      // 0.01 * 255 = 2.55
      {-5, 3},     // below: 0.01
      {0.5, 3},    // 0.005 is below 0.01
      {50, 128},   // 127.5 rounds to the even 128
      {150, 255},  // above: 1.0
  };
  for (const auto& c : kCases) {
    useAirbrush({.colour = {255, 255, 255}, .opacity = c.opacity});
    ScopedImage image(solid(4, 4, kBlack));
    EXPECT_EQ(ORV_Airbrush_Image(0, 1, 1, image.get(), 0, nullptr), 1);
    EXPECT_EQ(pixel(image.get(), 1, 1), (Bgr{c.painted, c.painted, c.painted})) << c.opacity;
  }
}

TEST(Airbrush, BlendRoundsHalvesToEven) {
  const struct {
    Bgr before, colour, after;
  } kCases[] = {
      // 0->1: 0.5 -> 0; 0->3: 1.5 -> 2; 7->0: 3.5 -> 4, so 3.
      {{0, 0, 7}, {1, 3, 0}, {0, 2, 3}},
      // 10->5: 2.5 -> 2, so 8; 250->255: 2.5 -> 2, so 252; 1->0: 0.5 -> 0, so 1.
      {{10, 250, 1}, {5, 255, 0}, {8, 252, 1}},
  };
  for (const auto& c : kCases) {
    useAirbrush({.colour = c.colour, .opacity = 50});
    ScopedImage image(solid(3, 3, c.before));
    ORV_Airbrush_Image(0, 2, 0, image.get(), 0, nullptr);
    EXPECT_EQ(pixel(image.get(), 2, 0), c.after);
  }
}

TEST(AirbrushStroke, SizeOneChangesOnePixelPerMessageAndReportsItGrownByTwo) {
  useAirbrush({});
  ScriptedHost host(40, 40);
  ScopedImage image(solid(20, 20, kBlack));
  script(host, {{7, 6}, {7, 9}}, {7, 9});
  OV_RECT changed{};
  EXPECT_EQ(ORV_Airbrush_Image(kWindow, 5, 6, image.get(), 0, &changed), 1);
  EXPECT_EQ(pixelsNot(image.get(), kBlack),
            (std::vector<std::pair<int, int>>{{5, 6}, {7, 6}, {7, 9}}));
  EXPECT_EQ(pixel(image.get(), 7, 9), (Bgr{200, 200, 200}));
  EXPECT_EQ(ltrb(changed), (std::vector<int>{3, 4, 9, 11}));
  // One repaint per dab; the image pixels 3..7 are window pixels 3..7, right excluded at 8.
  EXPECT_EQ(host.counts().invalidate, 3);
  EXPECT_EQ(host.counts().update, 3);
  EXPECT_EQ(ltrb(host.invalidated()[0]), (std::vector<int>{3, 4, 8, 9}));
  EXPECT_EQ(host.counts().set_capture, 1);
  EXPECT_EQ(host.counts().release_capture, 1);
  EXPECT_EQ(host.counts().get_dc, 1);
  EXPECT_EQ(host.counts().release_dc, 1);
  EXPECT_EQ(host.pendingMessages(), 0u);
}

TEST(AirbrushStroke, WithoutMovementAppliesTheFirstDab) {
  useAirbrush({});
  for (const bool with_host : {true, false}) {
    ScopedImage image(solid(10, 10, kBlack));
    OV_RECT changed{};
    if (with_host) {
      ScriptedHost host(10, 10);
      host.release(5, 5);
      ORV_Airbrush_Image(kWindow, 5, 5, image.get(), 0, &changed);
      EXPECT_EQ(host.counts().invalidate, 1);
    } else {
      ORV_Airbrush_Image(kWindow, 5, 5, image.get(), 0, &changed);  // no host: released at once
    }
    EXPECT_EQ(pixelsNot(image.get(), kBlack), (std::vector<std::pair<int, int>>{{5, 5}}));
    EXPECT_EQ(ltrb(changed), (std::vector<int>{3, 3, 7, 7})) << with_host;
  }
}

TEST(AirbrushStroke, DabsOutsideTheImageChangeNothing) {
  for (const int32_t size : {1, 5, 6}) {
    useAirbrush({.size = size, .ellipse = false});
    ScriptedHost host(40, 40);
    ScopedImage image(solid(10, 10, kBlack));
    // Size 5 reaches 2 pixels each way, size 6 two to the left and three to the right.
    script(host, {{-4, 3}, {12, 3}, {3, -4}, {3, 12}, {-30, -30}}, {3, 12});
    OV_RECT changed{1, 1, 1, 1};
    ORV_Airbrush_Image(kWindow, -4, 4, image.get(), 0, &changed);
    EXPECT_EQ(ltrb(changed), (std::vector<int>{0, 0, 0, 0})) << size;
    EXPECT_TRUE(pixelsNot(image.get(), kBlack).empty()) << size;
    EXPECT_EQ(host.counts().invalidate, 0) << size;
  }
}

TEST(AirbrushStroke, ChangedRectangleIsTheUnionOfTheDabsThatChangedSomething) {
  useAirbrush({.size = 3, .ellipse = false});
  ScriptedHost host(40, 40);
  ScopedImage image(solid(10, 10, kBlack));
  script(host, {{30, 30}, {8, 2}, {-20, 5}}, {-20, 5});
  OV_RECT changed{};
  ORV_Airbrush_Image(kWindow, 2, 6, image.get(), 0, &changed);
  // Dabs at (2, 6): 1..3 x 5..7, and (8, 2): 7..9 x 1..3; each grown by 2.
  EXPECT_EQ(ltrb(changed), (std::vector<int>{-1, -1, 11, 9}));
  EXPECT_EQ(pixelsNot(image.get(), kBlack).size(), 18u);
}

TEST(AirbrushStroke, FootprintAcrossTheEdgeKeepsThePixelsInside) {
  const struct {
    const char* name;
    int32_t size;
    bool ellipse;
    int x, y;
    std::vector<int> changed;
    std::vector<std::pair<int, int>> painted;
  } kCases[] = {
      {"size 5 at the top-left corner",
       5,
       false,
       0,
       0,
       {-2, -2, 4, 4},
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
      // The ellipse of size 5 leaves out its corner cells; cell (4, 4) lies on pixel (2, 2).
      {"round size 5 at the top-left corner",
       5,
       true,
       0,
       0,
       {-2, -2, 4, 4},
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}}},
      // Size 4 reaches one pixel up and left, two down and right: 8..11 x 6..9.
      {"size 4 at the bottom-right corner",
       4,
       false,
       9,
       7,
       {6, 4, 11, 9},
       {{8, 6}, {9, 6}, {8, 7}, {9, 7}}},
      {"size 2 over the top-right corner", 2, false, 10, 0, {7, -2, 11, 2}, {{9, 0}}},
  };
  for (const auto& c : kCases) {
    useAirbrush({.size = c.size, .ellipse = c.ellipse});
    ScriptedHost host(20, 20);
    host.release(c.x, c.y);
    ScopedImage image(solid(10, 8, kBlack));
    OV_RECT changed{};
    ORV_Airbrush_Image(kWindow, c.x, c.y, image.get(), 0, &changed);
    EXPECT_EQ(ltrb(changed), c.changed) << c.name;
    EXPECT_EQ(pixelsNot(image.get(), kBlack), c.painted) << c.name;
  }
}

TEST(AirbrushStroke, EllipsePaintsAPixelAgainOnlyWithAHigherWeight) {
  // Size 5, soft edge, full opacity, 200 onto 0: the ring of weight 50 gives 100, the inner
  // 3 x 3 of weight 100 gives 200. Dabs at (5, 5), then (6, 5).
  const struct {
    int x, y;
    int ellipse, rectangle;
  } kPixels[] = {
      {5, 3, 100, 150},  // ring in both dabs: the ellipse does not paint it again
      {5, 4, 200, 200},  // inner in both
      {4, 5, 200, 200},  // inner, then ring: a lower weight changes nothing
      {7, 4, 200, 200},  // ring, then inner: painted again
      {8, 5, 100, 100},  // second dab only
      {7, 3, 100, 150},  // a corner left out by the first round dab
      {3, 3, 0, 100},    // a corner of the first dab only
      {4, 3, 100, 150},  // a corner left out by the second round dab
      {3, 5, 100, 100},  // first dab only
  };
  for (const bool ellipse : {true, false}) {
    useAirbrush({.size = 5, .ellipse = ellipse, .soft = true});
    ScriptedHost host(20, 20);
    script(host, {{6, 5}}, {6, 5});
    ScopedImage image(solid(12, 12, kBlack));
    ORV_Airbrush_Image(kWindow, 5, 5, image.get(), 0, nullptr);
    for (const auto& p : kPixels)
      EXPECT_EQ(pixel(image.get(), p.x, p.y).b, ellipse ? p.ellipse : p.rectangle)
          << (ellipse ? "ellipse " : "rectangle ") << p.x << "," << p.y;
  }
}

TEST(AirbrushStroke, FollowsTheDisplayOfTheImage) {
  useAirbrush({});
  ScriptedHost host(40, 40);
  ScopedImage image(solid(20, 20, kBlack));
  const OV_RECT twice{0, 0, 40, 40};
  ASSERT_EQ(IG_device_rect_set(image.get(), &twice), 0);
  host.release(10, 11);
  OV_RECT changed{};
  ORV_Airbrush_Image(kWindow, 10, 11, image.get(), 0, &changed);
  EXPECT_EQ(pixelsNot(image.get(), kBlack), (std::vector<std::pair<int, int>>{{5, 5}}));
  EXPECT_EQ(ltrb(changed), (std::vector<int>{3, 3, 7, 7}));
  // Image pixels 3..7 are window pixels 6..15.
  EXPECT_EQ(ltrb(host.invalidated().at(0)), (std::vector<int>{6, 6, 15, 15}));
}

TEST(AirbrushStroke, ClosingTheWindowEndsTheStroke) {
  useAirbrush({});
  ScriptedHost host(20, 20);
  host.move(6, 6);
  host.closeWindow();
  script(host, {{7, 7}}, {7, 7});
  ScopedImage image(solid(10, 10, kBlack));
  OV_RECT changed{};
  EXPECT_EQ(ORV_Airbrush_Image(kWindow, 5, 5, image.get(), 0, &changed), 1);
  EXPECT_EQ(pixelsNot(image.get(), kBlack), (std::vector<std::pair<int, int>>{{5, 5}, {6, 6}}));
  EXPECT_EQ(ltrb(changed), (std::vector<int>{3, 3, 8, 8}));
  EXPECT_EQ(host.pendingMessages(), 2u);
  EXPECT_EQ(host.counts().release_capture, 1);
  EXPECT_EQ(host.counts().release_dc, 1);
}

TEST(AirbrushStroke, SkipsMessagesThatAreNotMouseMessages) {
  useAirbrush({});
  ScriptedHost host(20, 20);
  host.send(0x100, 1, 1);  // a key press
  host.send(OV_WM_RBUTTONDOWN, 2, 2, OV_MK_RBUTTON);
  host.release(9, 9);
  ScopedImage image(solid(10, 10, kBlack));
  ORV_Airbrush_Image(kWindow, 5, 5, image.get(), 0, nullptr);
  EXPECT_EQ(pixelsNot(image.get(), kBlack), (std::vector<std::pair<int, int>>{{2, 2}, {5, 5}}));
}

TEST(AirbrushStroke, LeavesNoOutlineAndSkipsTheNextCursorCall) {
  useAirbrush({.size = 3});
  ScriptedHost host(40, 40);
  ScopedImage image(solid(40, 40, kBlack));
  settleCursor(image.get());
  const std::vector<uint32_t> clean = host.pixels();
  ASSERT_EQ(AirBrush_cursor_draw(image.get(), kWindow, 10, 10, 1, 1), 1);
  ASSERT_NE(host.pixels(), clean);

  script(host, {{12, 12}, {14, 13}}, {14, 13});
  const int64_t before = host.inversions();
  ORV_Airbrush_Image(kWindow, 10, 10, image.get(), 0, nullptr);
  EXPECT_GT(host.inversions(), before);  // the outline followed the mouse
  EXPECT_EQ(host.pixels(), clean);       // and nothing is left of it

  EXPECT_EQ(AirBrush_cursor_draw(image.get(), kWindow, 20, 20, 0, 1), 0);
  EXPECT_EQ(host.pixels(), clean);
  EXPECT_EQ(AirBrush_cursor_draw(image.get(), kWindow, 20, 20, 0, 1), 1);
  EXPECT_NE(host.pixels(), clean);
  EXPECT_EQ(AirBrush_cursor_draw(image.get(), kWindow, 20, 20, 0, 0), 0);
  EXPECT_EQ(host.pixels(), clean);
}

TEST(AirbrushCursor, SizeIsTheBrushInWindowPixelsAndAtLeast16) {
  // A 50 x 40 picture in a 100 x 80 window; the cursor at (30, 30) with the rectangle shape.
  const struct {
    const char* name;
    OV_RECT device;
    int32_t size;
    std::vector<int> frame;
  } kCases[] = {
      {"one to one", {0, 0, 50, 40}, 20, {20, 20, 40, 40}},
      {"small brush", {0, 0, 50, 40}, 4, {22, 22, 38, 38}},
      {"twice the size", {0, 0, 100, 80}, 20, {10, 10, 50, 50}},
      {"twice the size, odd", {0, 0, 100, 80}, 9, {21, 21, 39, 39}},
      {"half the size", {0, 0, 25, 20}, 20, {22, 22, 38, 38}},
      // 100 window pixels show 33 image pixels: scale 100 / 33, 30.3 truncated.
      {"three times", {0, 0, 150, 120}, 10, {15, 15, 45, 45}},
      {"no image pixel visible", {0, 0, 100000, 80000}, 20, {22, 22, 38, 38}},
      {"nothing shown", {0, 0, 0, 0}, 20, {22, 22, 38, 38}},
  };
  for (const auto& c : kCases) {
    useAirbrush({.size = c.size, .ellipse = false});
    ScriptedHost host(100, 80);
    ScopedImage image(solid(50, 40, kBlack));
    ASSERT_EQ(IG_device_rect_set(image.get(), &c.device), 0);
    settleCursor(image.get());
    EXPECT_EQ(AirBrush_cursor_calc_rect(kWindow, image.get()), 1) << c.name;
    host.clearFigures();
    EXPECT_EQ(AirBrush_cursor_draw(image.get(), kWindow, 30, 30, 0, 1), 1) << c.name;
    ASSERT_EQ(host.frames().size(), 1u) << c.name;
    EXPECT_EQ(ltrb(host.frames()[0]), c.frame) << c.name;
    AirBrush_cursor_draw(image.get(), kWindow, 30, 30, 0, 0);
  }
}

TEST(AirbrushCursor, OutlinesDrawnTwiceLeaveTheWindowAsBefore) {
  for (const bool ellipse : {true, false}) {
    useAirbrush({.size = 20, .ellipse = ellipse});
    ScriptedHost host(100, 80);
    ScopedImage image(solid(100, 80, kBlack));
    settleCursor(image.get());
    const std::vector<uint32_t> clean = host.pixels();
    host.clearFigures();
    EXPECT_EQ(AirBrush_cursor_draw(image.get(), kWindow, 30, 30, 1, 1), 1);
    EXPECT_NE(host.pixels(), clean);
    EXPECT_EQ(AirBrush_cursor_draw(image.get(), kWindow, 45, 20, 0, 1), 1);
    EXPECT_EQ(AirBrush_cursor_draw(image.get(), kWindow, 45, 20, 0, 0), 0);
    EXPECT_EQ(host.pixels(), clean) << ellipse;
    if (ellipse) {
      // The inscribed ellipse and the one a pixel inside, drawn, erased, drawn, erased.
      ASSERT_EQ(host.ellipses().size(), 8u);
      EXPECT_EQ(ltrb(host.ellipses()[0]), (std::vector<int>{20, 20, 40, 40}));
      EXPECT_EQ(ltrb(host.ellipses()[1]), (std::vector<int>{21, 21, 39, 39}));
      EXPECT_EQ(ltrb(host.ellipses()[2]), (std::vector<int>{20, 20, 40, 40}));
      EXPECT_EQ(ltrb(host.ellipses()[4]), (std::vector<int>{35, 10, 55, 30}));
    } else {
      ASSERT_EQ(host.frames().size(), 4u);
      EXPECT_EQ(ltrb(host.frames()[3]), (std::vector<int>{35, 10, 55, 30}));
    }
  }
}

TEST(AirbrushCursor, NeedsAValidImageAndAClientRectangle) {
  useAirbrush({.size = 20});
  ScopedImage image(solid(10, 10, kBlack));
  EXPECT_EQ(AirBrush_cursor_calc_rect(kWindow, image.get()), 0);  // no host
  ScriptedHost host(20, 20);
  EXPECT_EQ(AirBrush_cursor_calc_rect(kWindow, 0), 0);
  host.setClientRectFails(true);
  EXPECT_EQ(AirBrush_cursor_calc_rect(kWindow, image.get()), 0);
  host.setClientRectFails(false);
  EXPECT_EQ(AirBrush_cursor_calc_rect(kWindow, image.get()), 1);
}

TEST(AirbrushCaps, UnknownTypesChangeNothing) {
  useAirbrush({.colour = {10, 20, 30}, .opacity = 100});
  const uint8_t white[3] = {255, 255, 255};
  const double half = 50;
  for (const uint32_t type : {0u, 8u, 10u, 99u}) EXPECT_EQ(AirBrush_caps_set(type, white), -1);
  EXPECT_EQ(AirBrush_caps_set(1, nullptr), -1);
  EXPECT_EQ(AirBrush_caps_set(8, &half), -1);
  const uint8_t stored = 1;
  EXPECT_EQ(AirBrush_caps_set(5, &stored), 0);
  EXPECT_EQ(AirBrush_caps_set(6, &stored), 0);
  ScopedImage image(solid(3, 3, kBlack));
  ORV_Airbrush_Image(0, 1, 1, image.get(), 0, nullptr);
  EXPECT_EQ(pixel(image.get(), 1, 1), (Bgr{10, 20, 30}));
}

TEST(AirbrushStroke, PaletteImagesAreLeftAlone) {
  useAirbrush({.size = 4});
  ScopedImage image(ovtest::makeImage(10, 10, 8));
  const auto before = bytes(image.get());
  OV_RECT changed{};
  ORV_Airbrush_Image(0, 5, 5, image.get(), 0, &changed);
  EXPECT_EQ(bytes(image.get()), before);
  EXPECT_EQ(ltrb(changed), (std::vector<int>{0, 0, 0, 0}));
}
