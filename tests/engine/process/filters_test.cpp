// Smooth, sharpen and median: known kernels on impulse and step images, mirroring at the
// image edge, the median against a plain sort of the neighbourhood, and for every call the
// rectangle, argument, depth and cancel rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ovengine/ov_process.h"
#include "pixel_fixtures.h"
#include "progress_script.h"
#include "test_images.h"

using namespace ovtest;

namespace {

// Every filter test runs at these two depths. ErrorsLeaveTheImageAlone shows that 1 and 4 bits,
// and 8 bits whose palette is not a grey ramp, are refused by smooth and sharpen.
const int kFilterDepths[] = {8, 24};

}  // namespace

// ---- Smooth ---------------------------------------------------------------------------------

TEST(FilterSmooth, ImpulseGivesTheKernel) {
  // One pass: 255 * (1 2 1)x(1 2 1) / 16 rounded; two passes: the first gives exactly
  // 16 * kernel, so the second gives the 5 x 5 binomial (1 4 6 4 1)x(1 4 6 4 1) itself.
  struct Case {
    // The smooth factor under test; factor 1 is one pass of the 3 x 3 kernel and factor 2 is two
    // passes.
    int factor;
    // Kernel weights by distance along one axis; the 2D weight at (dx, dy) is weights[dx] *
    // weights[dy].
    std::vector<int> weights;  // by distance from the impulse along one axis
    // The expected grey is weights[dx] * weights[dy] * scale / divisor rounded half up; scale 1,
    // divisor 1 gives the 5 x 5 binomial weight unchanged.
    int scale, divisor;
  };
  // Both kernels at both depths, each on a fresh 9 x 9 image with one 255 pixel at its centre (4,
  // 4).
  for (const Case& c : {Case{1, {2, 1}, 255, 16}, Case{2, {6, 4, 1}, 1, 1}})
    for (int bpp : kFilterDepths) {
      SCOPED_TRACE("factor " + std::to_string(c.factor) + ", " + std::to_string(bpp) + " bits");
      ScopedImage image(
          makeGrey(9, 9, bpp, [](int x, int y) { return x == 4 && y == 4 ? 255 : 0; }));
      // With no rectangle the whole 9 x 9 image is filtered, so the impulse's full neighbourhood
      // is compared.
      ASSERT_EQ(IG_IP_smooth(image.get(), nullptr, c.factor), 0);
      // How far the kernel spreads the impulse from its centre: 1 for the 3 x 3 kernel and 2 for
      // the 5 x 5 one; anything farther must stay 0.
      const int reach = static_cast<int>(c.weights.size()) - 1;
      expectGreys(image.get(), [&](int x, int y) {
        const int dx = std::abs(x - 4), dy = std::abs(y - 4);
        if (dx > reach || dy > reach) return 0;
        const int w = c.weights[dx] * c.weights[dy] * c.scale;
        // (2w + d) / (2d) is w / d rounded half up. For the centre of one pass, w = 2 * 2 * 255 =
        // 1020, so (2040 + 16) / 32 = 64.
        return (2 * w + c.divisor) / (2 * c.divisor);
      });
    }
}

// Edges are handled by mirroring with the edge pixel repeated, so pixels next to the border count
// the border pixel twice.
TEST(FilterSmooth, StepAndImageEdgeMirroring) {
  for (int bpp : kFilterDepths) {
    SCOPED_TRACE(bpp);
    // A vertical step 0 | 200 between columns 2 and 3: (0 + 0 + 200) / 4 and
    // (0 + 400 + 200) / 4 either side of it.
    ScopedImage step(makeGrey(6, 4, bpp, [](int x, int) { return x < 3 ? 0 : 200; }));
    ASSERT_EQ(IG_IP_smooth(step.get(), nullptr, 1), 0);
    expectGreys(step.get(), [](int x, int) {
      // Rows are all equal, so only the horizontal weights matter. Column 5 is the last one and
      // its mirrored neighbour is itself, so it stays 200.
      return x < 2 ? 0 : x == 2 ? 50 : x == 3 ? 150 : 200;
    });
    // An impulse in the corner is mirrored with the edge pixel repeated: the corner sees it
    // with weights 4 + 2 + 2 + 1, its neighbours with 2 + 1.
    ScopedImage corner(makeGrey(5, 5, bpp, [](int x, int y) { return x + y == 0 ? 255 : 0; }));
    ASSERT_EQ(IG_IP_smooth(corner.get(), nullptr, 1), 0);
    expectGreys(corner.get(), [](int x, int y) {
      const int weight[2][2] = {{9, 3}, {3, 1}};
      // The weights sum to 16, so the result is 255 * weight / 16 rounded; for the corner, (4590 +
      // 16) / 32 = 143.
      return x < 2 && y < 2 ? (2 * 255 * weight[y][x] + 16) / 32 : 0;
    });
  }
}

// ---- Sharpen --------------------------------------------------------------------------------

TEST(FilterSharpen, ImpulseGrowsWithTheFactor) {
  // 140 on 100: the centre gets 140 + (f / 2) * 40, each neighbour 100 - (f / 2) * 5
  // (halves up).
  const int centre[] = {160, 180, 200, 220, 240};
  // Each value is 100 - (f / 2) * 5 with halves rounded up; f = 3 gives 92.5, shown as 93.
  const int neighbour[] = {98, 95, 93, 90, 88};
  for (int f = 1; f <= 5; ++f)
    for (int bpp : kFilterDepths) {
      SCOPED_TRACE("factor " + std::to_string(f) + ", " + std::to_string(bpp) + " bits");
      ScopedImage image(
          makeGrey(7, 6, bpp, [](int x, int y) { return x == 3 && y == 2 ? 140 : 100; }));
      ASSERT_EQ(IG_IP_sharpen(image.get(), nullptr, f), 0);
      expectGreys(image.get(), [&](int x, int y) {
        const int dx = std::abs(x - 3), dy = std::abs(y - 2);
        // Only the eight pixels touching the impulse change, because the sharpen kernel reaches
        // one pixel; everything farther stays 100.
        return dx + dy == 0 ? centre[f - 1] : dx <= 1 && dy <= 1 ? neighbour[f - 1] : 100;
      });
    }
}

TEST(FilterSharpen, ClampsAndKeepsFlatAreas) {
  for (int bpp : kFilterDepths) {
    SCOPED_TRACE(bpp);
    ScopedImage image(makeGrey(5, 5, bpp, [](int x, int y) { return x == 2 && y == 2 ? 255 : 0; }));
    ASSERT_EQ(IG_IP_sharpen(image.get(), nullptr, 5), 0);
    // At factor 5 the centre would rise past 255 and its neighbours fall below 0, so both are
    // clamped and the image comes back unchanged.
    expectGreys(image.get(), [](int x, int y) { return x == 2 && y == 2 ? 255 : 0; });
    ScopedImage flat(makeGrey(4, 3, bpp, [](int, int) { return 77; }));
    ASSERT_EQ(IG_IP_sharpen(flat.get(), nullptr, 3), 0);
    // A flat area has no difference to amplify, so any factor leaves 77 everywhere.
    expectGreys(flat.get(), [](int, int) { return 77; });
  }
}

// ---- Median ---------------------------------------------------------------------------------

TEST(FilterMedian, RemovesAnImpulseAndKeepsAStepAtEverySize) {
  // Every window size from 1 x 1 to 10 x 10 is tried, including even and one-pixel-wide windows.
  for (int w = 1; w <= 10; ++w)
    for (int h = 1; h <= 10; ++h)
      for (int bpp : kFilterDepths) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", " + std::to_string(bpp));
        // A lone pixel is always in the minority, except in a 1 x 1 window.
        ScopedImage impulse(
            makeGrey(12, 12, bpp, [](int x, int y) { return x == 5 && y == 6 ? 255 : 90; }));
        ASSERT_EQ(IG_IP_median(impulse.get(), nullptr, w, h), 0);
        // Only a 1 x 1 window holds the impulse alone, so only then does it survive.
        const bool kept = w * h == 1;
        expectGreys(impulse.get(),
                    [kept](int x, int y) { return kept && x == 5 && y == 6 ? 255 : 90; });
        // A straight edge has at least half of any window on its own side.
        ScopedImage step(makeGrey(12, 12, bpp, [](int x, int) { return x < 6 ? 10 : 200; }));
        ASSERT_EQ(IG_IP_median(step.get(), nullptr, w, h), 0);
        // The step between columns 5 and 6 must come out exactly where it was, with no pixel moved
        // to either side.
        expectGreys(step.get(), [](int x, int) { return x < 6 ? 10 : 200; });
      }
}

TEST(FilterMedian, MatchesASortOfTheMirroredNeighbourhood) {
  struct Size {
    int w, h;
  };
  // The image is 13 x 9 and the rectangle covers columns 1..11 and rows 2..8, so the window hangs
  // over every image edge.
  const int iw = 13, ih = 9;
  const OV_RECT rect{1, 2, 11, 8};
  // Edge pixel repeated: -1 -> 0, n -> n - 1.
  auto fold = [](int i, int n) { return i < 0 ? -1 - i : i >= n ? 2 * n - 1 - i : i; };
  for (const Size s :
       {Size{3, 3}, Size{2, 5}, Size{5, 2}, Size{4, 4}, Size{1, 3}, Size{7, 6}, Size{10, 10}})
    for (int bpp : kFilterDepths) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + ", " + std::to_string(bpp));
      ScopedImage image(makeBusy(iw, ih, bpp));
      ASSERT_EQ(IG_IP_median(image.get(), &rect, s.w, s.h), 0);
      const Pixels out = pixelsOf(image.get());
      for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) {
          const bool inside =
              x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
          // Pixels outside the inclusive rectangle keep their original busy value.
          uint32_t expected = busyAt(x, y, bpp);
          if (inside) {
            expected = 0;
            // A 24-bit image takes the median of each 8-bit channel separately; an 8-bit image
            // takes it once.
            for (int shift = 0; shift < (bpp == 24 ? 24 : 8); shift += 8) {
              std::vector<uint32_t> values;
              // Offsets run from -(h - 1) / 2 to h / 2, so an even window reaches one pixel
              // farther down and right; for 4 that is -1..2.
              for (int dy = -(s.h - 1) / 2; dy <= s.h / 2; ++dy)
                for (int dx = -(s.w - 1) / 2; dx <= s.w / 2; ++dx)
                  values.push_back(busyAt(fold(x + dx, iw), fold(y + dy, ih), bpp) >> shift & 0xFF);
              std::sort(values.begin(), values.end());
              // The lower median is taken for even counts; 16 values give index 7.
              expected |= values[(values.size() - 1) / 2] << shift;
            }
          }
          ASSERT_EQ(out.at(x, y), expected) << "at " << x << "," << y;
        }
    }
}

// ---- Rules every filter call follows --------------------------------------------------------

namespace {

using Call = std::function<OV_ERRCOUNT(OV_IMAGE, const OV_RECT*)>;

// One filter with the calls the shared rule tests make on it.
struct FilterCall {
  const char* name;
  // Refused with IGE_INVALID_ARGUMENT and without touching the image.
  Call run;  // with good arguments
  std::vector<Call> bad_arguments;
  // Each must succeed even on 1 x 1 and one-pixel-wide images.
  std::vector<Call> bounds;  // the least and the most of every argument
};

const std::vector<FilterCall>& filterCalls() {
  // The limits checked are smooth factors 1..4, sharpen factors 1..5 and median sizes 1..10 each
  // way; values just outside them are refused.
  static const std::vector<FilterCall> calls = {
      {"smooth",
       [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_smooth(i, r, 2); },
       {[](OV_IMAGE i, const OV_RECT* r) { return IG_IP_smooth(i, r, 0); },
        [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_smooth(i, r, 5); },
        [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_smooth(i, r, -1); }},
       {[](OV_IMAGE i, const OV_RECT* r) { return IG_IP_smooth(i, r, 1); },
        [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_smooth(i, r, 4); }}},
      {"sharpen",
       [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_sharpen(i, r, 3); },
       {[](OV_IMAGE i, const OV_RECT* r) { return IG_IP_sharpen(i, r, 0); },
        [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_sharpen(i, r, 6); }},
       {[](OV_IMAGE i, const OV_RECT* r) { return IG_IP_sharpen(i, r, 1); },
        [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_sharpen(i, r, 5); }}},
      {"median",
       [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_median(i, r, 3, 3); },
       {[](OV_IMAGE i, const OV_RECT* r) { return IG_IP_median(i, r, 0, 3); },
        [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_median(i, r, 3, 0); },
        [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_median(i, r, 11, 3); },
        [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_median(i, r, 3, 11); }},
       {[](OV_IMAGE i, const OV_RECT* r) { return IG_IP_median(i, r, 1, 1); },
        [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_median(i, r, 10, 10); },
        [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_median(i, r, 1, 10); },
        [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_median(i, r, 10, 2); }}},
  };
  // Built once and shared by every rule test below.
  return calls;
}

}  // namespace

TEST(FilterRules, NothingChangesOutsideTheRectangle) {
  const int w = 20, h = 16;
  // Inside, hanging over the top-left corner (clipped), a single pixel.
  for (const FilterCall& c : filterCalls())
    for (int bpp : kFilterDepths)
      for (const OV_RECT r : {OV_RECT{5, 4, 13, 10}, OV_RECT{-3, -2, 6, 5}, OV_RECT{9, 9, 9, 9}}) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(bpp) + " bits, rect " +
                     std::to_string(r.left) + "," + std::to_string(r.top));
        ScopedImage image(makeBusy(w, h, bpp));
        ASSERT_EQ(c.run(image.get(), &r), 0);
        const Pixels out = pixelsOf(image.get());
        int changed = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
            if (!inside) {
              ASSERT_EQ(out.at(x, y), busyAt(x, y, bpp)) << "at " << x << "," << y;
            }
            // Counted over the whole image, so the test also fails if the filter changed nothing
            // inside the rectangle.
            changed += out.at(x, y) != busyAt(x, y, bpp);
          }
        EXPECT_GT(changed, 0);
      }
}

TEST(FilterRules, ErrorsLeaveTheImageAlone) {
  for (const FilterCall& c : filterCalls()) {
    SCOPED_TRACE(c.name);
    ScopedImage image(makeBusy(12, 10, 24));
    const auto before = rawBytes(image.get());
    // Rejected rectangles: left past right, top past bottom, one starting at x = 12 (the width),
    // one starting at y = 10 (the height), and one wholly at negative coordinates.
    for (const OV_RECT r : {OV_RECT{5, 5, 2, 8}, OV_RECT{5, 5, 8, 2}, OV_RECT{12, 0, 20, 5},
                            OV_RECT{0, 10, 5, 20}, OV_RECT{-9, -9, -1, -1}})
      expectError(c.run(image.get(), &r), IGE_INVALID_RECTANGLE);
    for (const Call& bad : c.bad_arguments)
      expectError(bad(image.get(), nullptr), IGE_INVALID_ARGUMENT);
    // Neither bad rectangles nor bad arguments may have changed a byte.
    EXPECT_EQ(rawBytes(image.get()), before);
    // Image handle 0 is refused as an invalid image.
    expectError(c.run(0, nullptr), IGE_INVALID_IMAGE);
    if (std::string(c.name) == "median") continue;  // works on palette images' colours
    // 1 and 4 bits, and 8 bits whose palette is not a grey ramp.
    for (int bpp : {1, 4, 8}) {
      ScopedImage other(makeBusy(12, 10, bpp));
      if (bpp == 8) {
        const OV_RGB red{200, 0, 0};
        // Setting entry 3 to red means this 8-bit palette is no longer a grey ramp.
        IG_palette_entry_set(other.get(), &red, 3);
      }
      const auto other_before = rawBytes(other.get());
      // Refused depths must also leave the image's bytes untouched.
      expectError(c.run(other.get(), nullptr), IGE_INVALID_BIT_DEPTH);
      EXPECT_EQ(rawBytes(other.get()), other_before);
    }
  }
}

TEST(FilterRules, ArgumentBoundsOnTinyAndOrdinaryImages) {
  struct Shape {
    int w, h;
  };
  for (const FilterCall& c : filterCalls())
    for (const Call& run : c.bounds)
      for (int bpp : kFilterDepths)
        for (const Shape s : {Shape{1, 1}, Shape{1, 7}, Shape{7, 1}, Shape{2, 2}, Shape{23, 17}}) {
          SCOPED_TRACE(std::string(c.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
          ScopedImage image(makeBusy(s.w, s.h, bpp));
          EXPECT_EQ(run(image.get(), nullptr), 0);
          // Kernels and windows larger than the image still leave exactly w * h pixels.
          EXPECT_EQ(pixelsOf(image.get()).v.size(), static_cast<size_t>(s.w * s.h));
        }
}

TEST(FilterRules, ProgressRunsItsCourseAndCancelChangesNothing) {
  ProgressScript progress;
  for (const FilterCall& c : filterCalls()) {
    SCOPED_TRACE(c.name);
    ScopedImage image(makeBusy(30, 40, 24));
    const auto before = rawBytes(image.get());
    // With reset(3) the call is expected to report IGE_CANCELLED after exactly 3 progress calls.
    progress.reset(3);
    expectError(c.run(image.get(), nullptr), IGE_CANCELLED);
    EXPECT_EQ(progress.calls(), 3);
    // A cancelled filter leaves the image exactly as it was.
    EXPECT_EQ(rawBytes(image.get()), before);
    progress.reset();
    ASSERT_EQ(c.run(image.get(), nullptr), 0);
    // Without a cancel there is more than one progress step, and every step up to the total is
    // reported.
    EXPECT_GT(progress.total(), 1);
    EXPECT_EQ(progress.calls(), progress.total());
    EXPECT_NE(rawBytes(image.get()), before);
  }
}

// A caller that throws the image away after a cancel lets the work go straight into it: the
// result is the same, and a cancel is still reported (the image is then half done).
TEST(FilterRules, ScratchWorkGivesTheSameResultAndStillCancels) {
  ProgressScript progress;
  for (const FilterCall& c : filterCalls()) {
    SCOPED_TRACE(c.name);
    ScopedImage usual(makeBusy(30, 40, 24)), scratch(makeBusy(30, 40, 24));
    progress.reset();
    ASSERT_EQ(c.run(usual.get(), nullptr), 0);
    // Scratch work is a global setting, so it is turned back off at the end of each loop pass.
    OV_scratch_work_set(1);
    ASSERT_EQ(c.run(scratch.get(), nullptr), 0);
    // The work done straight into the image must give the same bytes as the usual path.
    EXPECT_EQ(rawBytes(scratch.get()), rawBytes(usual.get()));
    progress.reset(3);
    // The cancel is still reported; the image's contents are not checked here, because it may be
    // half done.
    expectError(c.run(scratch.get(), nullptr), IGE_CANCELLED);
    OV_scratch_work_set(0);
  }
}
