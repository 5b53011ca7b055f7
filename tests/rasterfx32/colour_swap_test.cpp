// The colour swap brush through the scripted host: which pixels match the target colour and
// become the replacement colour.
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

// Every brush and cursor call below passes this handle, the window the scripted host stands in
// for.
constexpr OV_HWND kWindow = ScriptedHost::kWindow;
// Colour written into matched pixels; each check compares against it to tell replaced pixels from
// kept ones.
const Bgr kReplacement{1, 2, 3};

// Settings for one brush run. The defaults match {10, 20, 30} exactly with channel value 8, which
// the first table case shows compares all three channels, on a one-pixel square brush without
// inversion.
struct Swap {
  Bgr target{10, 20, 30};
  double threshold = 1;
  bool invert = false;
  int32_t channels = 8;
  int32_t size = 1;
  bool ellipse = false;
};

// Pushes every Swap field into the library's settings, which persist between calls and tests, so
// each test sets all of them first. Colours go in as blue, green, red byte triples, and each type
// number is fed from the field beside it. A failing ASSERT here returns only from this helper, not
// from the calling test.
void useSwap(const Swap& s) {
  const uint8_t replacement[3] = {kReplacement.b, kReplacement.g, kReplacement.r};
  const uint8_t target[3] = {s.target.b, s.target.g, s.target.r};
  ASSERT_EQ(RFX_color_swap_caps_set(1, replacement), 0);
  ASSERT_EQ(RFX_color_swap_caps_set(2, target), 0);
  ASSERT_EQ(RFX_color_swap_caps_set(3, &s.threshold), 0);
  // Flag settings take a single byte, so the bools are copied into uint8_t before their addresses
  // are passed.
  const uint8_t invert = s.invert, ellipse = s.ellipse;
  ASSERT_EQ(RFX_color_swap_caps_set(7, &invert), 0);
  ASSERT_EQ(RFX_color_swap_caps_set(8, &s.channels), 0);
  ASSERT_EQ(RFX_color_swap_caps_set(5, &s.size), 0);
  ASSERT_EQ(RFX_color_swap_caps_set(12, &ellipse), 0);
}

}  // namespace

// Each case lays its pixels along one row, presses a 15-pixel brush at its middle and records
// which pixels become kReplacement. Threshold 255 on a black target replaces {254, 254, 254} but
// not {255, 0, 0}, so a difference must stay below the threshold; 2.9 acts as 2, letting a
// difference of 1 through but not 2. With channels 4 | 1 only the blue difference decides: {14, 0,
// 0} is replaced though its red is 30 away. Channel value 16 replaces everything.
TEST(ColourSwap, ReplacesThePixelsThatMatch) {
  const struct {
    const char* name;
    Swap swap;
    std::vector<Bgr> pixels;
    std::vector<bool> replaced;
  } kCases[] = {
      {"threshold 1: only the exact colour",
       {},
       {{10, 20, 30}, {11, 20, 30}, {10, 20, 31}, {10, 19, 30}, {0, 0, 0}},
       {true, false, false, false, false}},
      {"threshold 255: all but a difference of 255",
       {.target = {0, 0, 0}, .threshold = 255},
       {{0, 0, 0}, {254, 254, 254}, {255, 0, 0}, {0, 0, 255}, {200, 100, 254}},
       {true, true, false, false, true}},
      {"invert, threshold 1: all but the exact colour",
       {.invert = true},
       {{10, 20, 30}, {11, 20, 30}, {0, 0, 0}},
       {false, true, true}},
      {"red channel only",
       {.channels = 1},
       {{200, 7, 30}, {10, 20, 31}, {10, 20, 30}},
       {true, false, true}},
      {"green channel only",
       {.threshold = 5, .channels = 2},
       {{10, 24, 99}, {10, 25, 30}, {10, 15, 30}},
       {true, false, false}},
      {"blue before red",
       {.threshold = 5, .channels = 4 | 1},
       {{14, 0, 0}, {15, 20, 30}},
       {true, false}},
      {"no channel: no difference", {.channels = 16}, {{0, 0, 0}, {255, 255, 255}}, {true, true}},
      {"threshold truncated", {.threshold = 2.9}, {{11, 20, 30}, {12, 20, 30}}, {true, false}},
      {"threshold below 1 matches nothing", {.threshold = 0.9}, {{10, 20, 30}}, {false}},
  };
  for (const auto& c : kCases) {
    Swap swap = c.swap;
    swap.size = 15;  // covers the whole row from its middle
    useSwap(swap);
    const int w = static_cast<int>(c.pixels.size());
    ScopedImage image(solid(w, 1, {0, 0, 0}));
    for (int x = 0; x < w; ++x) setPixel(image.get(), x, 0, c.pixels[x]);
    ScriptedHost host(20, 20);
    host.release(w / 2, 0);
    // For five pixels the press lands at x = 2, and the 15-pixel brush reaches every pixel on both
    // sides.
    EXPECT_EQ(RFX_color_swap_brush(kWindow, w / 2, 0, image.get(), 0, nullptr), 1);
    for (int x = 0; x < w; ++x)
      EXPECT_EQ(pixel(image.get(), x, 0), c.replaced[x] ? kReplacement : c.pixels[x])
          << c.name << ", pixel " << x;
  }
}

// The brush starts at (2, 1) and visits (3, 1) and (4, 1); a size-1 brush tests only the pixel
// under each position, so (1, 1) and (5, 1) keep the target colour.
TEST(ColourSwap, SizeOneTestsOnePixelPerMessage) {
  useSwap({});
  ScriptedHost host(20, 20);
  ScopedImage image(solid(8, 3, {10, 20, 30}));
  setPixel(image.get(), 4, 1, {50, 50, 50});
  script(host, {{3, 1}, {4, 1}}, {4, 1});
  OV_RECT changed{};
  RFX_color_swap_brush(kWindow, 2, 1, image.get(), 0, &changed);
  // (4, 1) is listed only because it was set to {50, 50, 50} before the call.
  EXPECT_EQ(pixelsNot(image.get(), {10, 20, 30}),
            (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(pixel(image.get(), 3, 1), kReplacement);
  EXPECT_EQ(pixel(image.get(), 4, 1), (Bgr{50, 50, 50}));  // under the brush, not matching
  // The changed rectangle reaches two pixels past the visited span x 2..4, y 1 on every side, even
  // above the image; the host sees one invalidate per position.
  EXPECT_EQ(ltrb(changed), (std::vector<int>{0, -1, 6, 3}));
  EXPECT_EQ(host.counts().invalidate, 3);
}

// A size-3 brush at the centre of a 5 x 5 image replaces 9 pixels when square and 5 when round, so
// corners such as (1, 1) are skipped. The changed rectangle, 2 - 3 to 2 + 3, is the same for both
// shapes.
TEST(ColourSwap, RoundBrushLeavesOutItsCorners) {
  for (const bool ellipse : {true, false}) {
    useSwap({.size = 3, .ellipse = ellipse});
    ScriptedHost host(20, 20);
    ScopedImage image(solid(5, 5, {10, 20, 30}));
    host.release(2, 2);
    OV_RECT changed{};
    RFX_color_swap_brush(kWindow, 2, 2, image.get(), 0, &changed);
    EXPECT_EQ(pixelsNot(image.get(), {10, 20, 30}).size(), ellipse ? 5u : 9u);
    EXPECT_EQ(pixel(image.get(), 1, 1), ellipse ? (Bgr{10, 20, 30}) : kReplacement);
    EXPECT_EQ(ltrb(changed), (std::vector<int>{-1, -1, 5, 5}));
  }
}

TEST(ColourSwapCaps, DefaultsAndUnknownTypes) {
  int32_t value = -1;
  // Each type reads 20 here; this test puts type 22 back to 20 at its end so the check holds on
  // repeated runs.
  for (const uint32_t type : {21u, 22u, 23u}) {
    EXPECT_EQ(RFX_color_swap_caps_get(type, &value), 0);
    EXPECT_EQ(value, 20) << type;
  }
  const int32_t green = 2, all = 8, stored = 33;
  ASSERT_EQ(RFX_color_swap_caps_set(8, &green), 0);
  EXPECT_EQ(RFX_color_swap_caps_get(8, &value), 0);
  EXPECT_EQ(value, 2);
  ASSERT_EQ(RFX_color_swap_caps_set(22, &stored), 0);
  EXPECT_EQ(RFX_color_swap_caps_get(22, &value), 0);
  EXPECT_EQ(value, 33);
  // Types outside the settable range are rejected with 1.
  for (const uint32_t type : {0u, 6u, 9u, 13u, 20u, 24u}) {
    EXPECT_EQ(RFX_color_swap_caps_set(type, &all), 1) << type;
  }
  // These types are accepted by the setter but refused by the getter.
  for (const uint32_t type : {1u, 3u, 5u, 7u, 12u}) {
    EXPECT_EQ(RFX_color_swap_caps_get(type, &value), 1) << type;
  }
  // A null value is refused and leaves the stored channel value 2 in place.
  EXPECT_EQ(RFX_color_swap_caps_set(8, nullptr), 1);
  EXPECT_EQ(RFX_color_swap_caps_get(8, &value), 0);
  EXPECT_EQ(value, 2);
  const uint8_t flag = 1;
  EXPECT_EQ(RFX_color_swap_caps_set(10, &flag), 0);
  EXPECT_EQ(RFX_color_swap_caps_set(11, &flag), 0);
  // Restores type 22 to 20 and channels to 8, the values other tests start from.
  const int32_t twenty = 20;
  RFX_color_swap_caps_set(22, &twenty);
  RFX_color_swap_caps_set(8, &all);
}

// A size-30 round cursor drawn at (40, 40) must be erasable without trace: the host's pixels after
// erasing equal a snapshot taken before drawing.
TEST(ColourSwapCursor, DrawsAndErasesItsOutline) {
  useSwap({.size = 30, .ellipse = true});
  ScriptedHost host(80, 80);
  ScopedImage image(solid(80, 80, {0, 0, 0}));
  // The snapshot is taken only after these two calls at the origin, so whatever they leave on the
  // host counts as the clean state.
  RFX_color_swap_cursor_draw(image.get(), kWindow, 0, 0, 1, 0);
  RFX_color_swap_cursor_draw(image.get(), kWindow, 0, 0, 1, 0);
  const std::vector<uint32_t> clean = host.pixels();
  host.clearFigures();
  EXPECT_EQ(RFX_color_swap_cursor_calc_rect(kWindow, image.get()), 1);
  EXPECT_EQ(RFX_color_swap_cursor_draw(image.get(), kWindow, 40, 40, 0, 1), 3);
  ASSERT_EQ(host.ellipses().size(), 2u);
  // Size 30 centred at 40 spans 40 - 15 to 40 + 15 on both axes.
  EXPECT_EQ(ltrb(host.ellipses()[0]), (std::vector<int>{25, 25, 55, 55}));
  EXPECT_EQ(RFX_color_swap_cursor_draw(image.get(), kWindow, 40, 40, 0, 0), 0);
  EXPECT_EQ(host.pixels(), clean);
  // With no image the rectangle call returns 0.
  EXPECT_EQ(RFX_color_swap_cursor_calc_rect(kWindow, 0), 0);
}
