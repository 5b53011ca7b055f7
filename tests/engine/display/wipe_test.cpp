// The slide show's transitions: frames of every code between two pictures, and the timed
// transition on a window with a fake clock.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "scripted_host.h"
#include "test_images.h"

namespace {

constexpr int kW = 97, kH = 61;

// Two pictures in which every pixel differs.
struct Pictures {
  std::vector<uint32_t> from, to;
  Pictures() : from(kW * kH), to(kW * kH) {
    for (int i = 0; i < kW * kH; ++i) {
      from[static_cast<size_t>(i)] = 0xFF000000u | static_cast<uint32_t>(i * 7919 % 0x7FFFFF);
      to[static_cast<size_t>(i)] = 0xFF800000u | static_cast<uint32_t>(i * 104729 % 0x7FFFFF);
    }
  }
  std::vector<uint32_t> frame(int code, double p, int g = 6, uint32_t seed = 1) const {
    std::vector<uint32_t> out(kW * kH);
    EXPECT_EQ(OV_wipe_frame(code, g, from.data(), to.data(), kW, kH, kW * 4, p, seed, out.data()), 0);
    return out;
  }
};

const int kAllCodes[] = {0, 1, 22, 23, 2, 3, 24, 25, 26, 4, 5, 6, 7, 8, 27,
                         28, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};

TEST(WipeFrame, EveryCodeRunsFromOldToNew) {
  const Pictures pics;
  for (int code : kAllCodes)
    for (int g : {1, 6, 40}) {
      EXPECT_EQ(pics.frame(code, 0.0, g), pics.from) << code << " at " << g;
      EXPECT_EQ(pics.frame(code, 1.0, g), pics.to) << code << " at " << g;
      const std::vector<uint32_t> half = pics.frame(code, 0.5, g);
      EXPECT_NE(half, pics.from) << code << " at " << g;
      EXPECT_NE(half, pics.to) << code << " at " << g;
      EXPECT_EQ(pics.frame(code, 0.37, g, 99), pics.frame(code, 0.37, g, 99)) << code;
    }
}

TEST(WipeFrame, CodesLookDifferent) {
  const Pictures pics;
  std::map<std::vector<uint32_t>, int> seen;
  for (int code : kAllCodes) {
    const auto [it, fresh] = seen.emplace(pics.frame(code, 0.4), code);
    EXPECT_TRUE(fresh) << code << " draws the frame of " << it->second;
  }
  for (int code : {2, 5, 9, 10, 19})  // the random patterns follow the seed
    EXPECT_NE(pics.frame(code, 0.5, 6, 1), pics.frame(code, 0.5, 6, 2)) << code;
}

// Which pixels are new and which still old, per family, at points given as shares of the
// picture's width and height.
TEST(WipeFrame, EachFamilyMovesItsOwnWay) {
  const Pictures pics;
  struct Point {
    double x, y;
  };
  struct Case {
    int code;
    double p;
    std::vector<Point> fresh, old;
  } cases[] = {
      {0, 0.5, {{0, 0.5}}, {{1, 0.5}}},                 // Left To Right
      {1, 0.5, {{1, 0.5}}, {{0, 0.5}}},                 // Right To Left
      {22, 0.5, {{0.5, 0}}, {{0.5, 1}}},                // Top To Bottom
      {23, 0.5, {{0.5, 1}}, {{0.5, 0}}},                // Bottom To Top
      {3, 0.25, {{0, 0}}, {{1, 1}, {1, 0}, {0, 1}}},    // Diagional Upper Left
      {24, 0.25, {{1, 1}}, {{0, 0}, {1, 0}, {0, 1}}},   // Diagional Lower Right
      {25, 0.25, {{1, 0}}, {{0, 1}, {0, 0}, {1, 1}}},   // Diagional Upper Right
      {26, 0.25, {{0, 1}}, {{1, 0}, {0, 0}, {1, 1}}},   // Diagional Lower Left
      {4, 0.25, {{0.7, 0.1}}, {{0.3, 0.1}, {0.3, 0.9}, {0.7, 0.9}}},  // Clock: a quarter turn
      {6, 0.25, {{0.7, 0.1}, {0.3, 0.1}}, {{0.5, 1}}},  // Double Clock: both ways from twelve
      {20, 0.25, {{0.5, 0.5}}, {{0, 0}, {1, 1}}},       // Ball
      {21, 0.25, {{0.5, 0.5}}, {{0, 0}, {1, 1}}},       // Gears
      {17, 0.5, {{0, 0}, {1, 0.12}}, {{1, 0}, {0, 0.12}}},  // Strips Horizontal (rows of 6)
      {18, 0.5, {{0, 0}, {0.08, 1}}, {{0, 1}, {0.08, 0}}},  // Strips Vertical
      {11, 0.25, {{1, 0.5}}, {{0, 0.5}, {0.3, 0.5}}},   // Book: the right page has turned
      {11, 0.75, {{1, 0.5}}, {{0, 0.5}}},
      {12, 0.5, {{0.5, 1}}, {{0.5, 0}}},                // Roll: the old picture rolls up
      {13, 0.5, {{0.5, 0}}, {{0.5, 1}}},                // Unroll: the new one comes down
      {15, 0.5, {}, {{0, 0.5}, {1, 0.5}}},              // Expand Horizontal
      {16, 0.5, {}, {{0.5, 0}, {0.5, 1}}},              // Expand Vertical
      {14, 0.5, {}, {{0, 0}, {1, 1}, {0.5, 0}, {0, 0.5}}},  // Expand Proportional
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> f = pics.frame(c.code, c.p);
    auto at = [](Point p) {
      return static_cast<size_t>(std::lround(p.y * (kH - 1))) * kW + std::lround(p.x * (kW - 1));
    };
    for (Point p : c.fresh)
      EXPECT_EQ(f[at(p)], pics.to[at(p)]) << c.code << " at " << c.p << ": (" << p.x << ", " << p.y << ")";
    for (Point p : c.old)
      EXPECT_EQ(f[at(p)], pics.from[at(p)]) << c.code << " at " << c.p << ": (" << p.x << ", " << p.y << ")";
  }
}

TEST(WipeFrame, SlidesPushTheOldPictureOut) {
  const Pictures pics;
  const std::vector<uint32_t> right = pics.frame(7, 0.5), down = pics.frame(28, 0.5);
  const int e = 48 - 48 % 6;  // half the width, stepped to the granularity
  for (int y : {0, 30, 60}) {
    EXPECT_EQ(right[static_cast<size_t>(y) * kW + kW - 1], pics.from[static_cast<size_t>(y) * kW + kW - 1 - e]);
    EXPECT_EQ(right[static_cast<size_t>(y) * kW], pics.to[static_cast<size_t>(y) * kW + kW - e]);
  }
  const int d = 30 - 30 % 6;
  EXPECT_EQ(down[static_cast<size_t>(kH - 1) * kW], pics.from[static_cast<size_t>(kH - 1 - d) * kW]);
  // More of the sparkle and the bars is new as time goes on, and the bars fill from the top.
  auto newCount = [&](const std::vector<uint32_t>& f, int row) {
    int n = 0;
    for (int x = 0; x < kW; ++x) n += f[static_cast<size_t>(row) * kW + x] == pics.to[static_cast<size_t>(row) * kW + x];
    return n;
  };
  for (int code : {9, 10}) {
    const std::vector<uint32_t> f = pics.frame(code, 0.5);
    EXPECT_GT(newCount(f, 0), newCount(f, kH - 1)) << code;
  }
  int early = 0, late = 0;
  for (int row = 0; row < kH; ++row) {
    early += newCount(pics.frame(2, 0.25), row);
    late += newCount(pics.frame(2, 0.75), row);
  }
  EXPECT_NEAR(early, kW * kH / 4, kW * kH / 10);
  EXPECT_NEAR(late, kW * kH * 3 / 4, kW * kH / 10);
}

TEST(WipeFrame, BadArgumentsAreRefused) {
  const Pictures pics;
  std::vector<uint32_t> out(kW * kH);
  EXPECT_GT(OV_wipe_frame(29, 6, pics.from.data(), pics.to.data(), kW, kH, kW * 4, 0.5, 1, out.data()), 0);
  EXPECT_GT(OV_wipe_frame(0, 6, nullptr, pics.to.data(), kW, kH, kW * 4, 0.5, 1, out.data()), 0);
  EXPECT_GT(OV_wipe_frame(0, 6, pics.from.data(), pics.to.data(), kW, kH, kW * 2, 0.5, 1, out.data()), 0);
  IG_error_clear();
  // Granularity below 1 counts as 1.
  std::vector<uint32_t> a(kW * kH), b(kW * kH);
  OV_wipe_frame(0, -5, pics.from.data(), pics.to.data(), kW, kH, kW * 4, 0.5, 1, a.data());
  OV_wipe_frame(0, 1, pics.from.data(), pics.to.data(), kW, kH, kW * 4, 0.5, 1, b.data());
  EXPECT_EQ(a, b);
}

// The timed transition on the scripted window, whose clock moves only while the engine waits.
class WipeOnWindow : public ::testing::Test {
 protected:
  WipeOnWindow() : host_(kW, kH) {
    host_.useFakeClock();
    host_.recordFrames(true);
    old_.reset(ovtest::makeImage(kW, kH, 24));
    new_.reset(ovtest::makeImage(kW, kH, 24, ovtest::Pattern::kGray));
  }
  std::vector<uint32_t> rendered(OV_IMAGE image) const {
    std::vector<uint32_t> pixels(kW * kH);
    const OV_RECT all{0, 0, kW, kH};
    EXPECT_EQ(OV_display_render(image, &all, pixels.data(), kW * 4), 0);
    return pixels;
  }
  ovtest::ScriptedHost host_;
  ovtest::ScopedImage old_, new_;
};

TEST_F(WipeOnWindow, SixtyFramesASecondEndingOnTheNewPicture) {
  const int64_t start = host_.fakeNowNs();
  ASSERT_EQ(IG_display_image_wipe(old_.get(), new_.get(), ovtest::ScriptedHost::kWindow, 4, 6, 500), 0);
  EXPECT_NEAR(static_cast<double>(host_.blitted().size()), 31, 2);  // 30 frames and the last
  EXPECT_EQ(host_.blitted().front(), rendered(old_.get()));
  EXPECT_EQ(host_.pixels(), rendered(new_.get()));
  EXPECT_NEAR((host_.fakeNowNs() - start) / 1e6, 500, 20);
  EXPECT_GE(host_.counts().pump, 30);

  // Without an old picture the first frame is the new picture's background.
  ASSERT_EQ(IG_display_image_wipe(0, new_.get(), ovtest::ScriptedHost::kWindow, 0, 6, 100), 0);
  EXPECT_EQ(host_.pixels(), rendered(new_.get()));
}

TEST_F(WipeOnWindow, PageAndExpandCodesTakeCoarseSteps) {
  // The second frame (1/60 s in) of "Book" at granularity 6 is the one of granularity 12.
  const std::vector<uint32_t> from = rendered(old_.get()), to = rendered(new_.get());
  ASSERT_EQ(IG_display_image_wipe(old_.get(), new_.get(), ovtest::ScriptedHost::kWindow, 11, 6, 200), 0);
  ASSERT_GE(host_.blitted().size(), 6u);
  bool sameAsTwelve = false;
  for (size_t i = 1; i + 1 < host_.blitted().size(); ++i) {
    for (double p = 0.01; p < 1 && !sameAsTwelve; p += 0.01) {
      std::vector<uint32_t> twelve(kW * kH);
      OV_wipe_frame(11, 12, from.data(), to.data(), kW, kH, kW * 4, p, 0, twelve.data());
      sameAsTwelve = twelve == host_.blitted()[i];
    }
  }
  EXPECT_TRUE(sameAsTwelve);
}

int32_t g_calls = 0;
OV_BOOL stopAtThird(int32_t*, int32_t) { return ++g_calls < 3; }

TEST_F(WipeOnWindow, AStopOrAGoneWindowEndsItAtOnce) {
  int32_t counter = 0;
  g_calls = 0;
  IG_status_bar_CB_register(stopAtThird, &counter);
  ASSERT_EQ(IG_display_image_wipe(old_.get(), new_.get(), ovtest::ScriptedHost::kWindow, 2, 6, 2000), 0);
  IG_status_bar_CB_register(nullptr, nullptr);
  EXPECT_LT(host_.blitted().size(), 10u);
  EXPECT_EQ(host_.pixels(), rendered(new_.get()));  // the stop shows the new picture

  host_.recordFrames(false);
  host_.setWindowGone(true);
  const int blits = host_.counts().blit;
  EXPECT_EQ(IG_display_image_wipe(old_.get(), new_.get(), ovtest::ScriptedHost::kWindow, 2, 6, 2000), 0);
  EXPECT_EQ(host_.counts().blit, blits);
}

}  // namespace
