// Resampling: hand-worked cases and a column-by-column reference of the two-pass algorithm,
// which the library's row-by-row vertical pass must match bit for bit.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "rasterfx32/rasterfx32.h"
#include "rfx_test_images.h"
#include "test_images.h"

using namespace rfxtest;
using ovtest::ScopedImage;

namespace {

// Reference kernel for each filter number, setting support to the half-width beyond which it is
// zero. 0 is a half-open box, so a point exactly half way counts on one side only; 1 is a triangle
// (kernel(1, 0.25) = 0.75); 3 a quadratic B-spline; 5 a three-lobe Lanczos; 6 Mitchell with B = C
// = 1/3. Every other number, 4 included, takes the cubic B-spline.
double kernel(uint32_t filter, double x, double& support) {
  const double a = std::fabs(x);
  auto sinc = [](double t) {
    return t == 0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
  };
  switch (filter) {
    case 0:
      support = 0.5;
      return x > -0.5 && x <= 0.5 ? 1 : 0;
    case 1:
      support = 1;
      return a < 1 ? 1 - a : 0;
    case 2:
      support = 1;
      return a < 1 ? (2 * a - 3) * a * a + 1 : 0;
    case 3:
      support = 1.5;
      return a < 0.5 ? 0.75 - a * a : a < 1.5 ? 0.5 * (a - 1.5) * (a - 1.5) : 0;
    case 5:
      support = 3;
      return a < 3 ? sinc(a) * sinc(a / 3) : 0;
    case 6:
      support = 2;
      if (a < 1) return (7 * a * a * a - 12 * a * a + 16.0 / 3) / 6;
      if (a < 2) return (-(7.0 / 3) * a * a * a + 12 * a * a - 20 * a + 32.0 / 3) / 6;
      return 0;
    default:
      support = 2;
      if (a < 1) return a * a * a / 2 - a * a + 2.0 / 3;
      if (a < 2) return (2 - a) * (2 - a) * (2 - a) / 6;
      return 0;
  }
}

// One source index and the weight it contributes.
struct Contribution {
  int n;
  double w;
};

// The contributor lists exactly as the algorithm states them (sources of at least 2 pixels
// and destinations of at least 2).
std::vector<std::vector<Contribution>> lists(int out, int in, uint32_t filter) {
  // The kernel is called at 0 only to read its support into s.
  double s = 0;
  kernel(filter, 0, s);
  // Maps the first and last pixels onto each other: scale is (out - 1) / (in - 1), so 2 pixels
  // grown to 4 give scale 3 and output pixel 1 centres at source 1/3. A one-pixel source uses out
  // itself.
  const double scale = in == 1 ? out : static_cast<double>(out - 1) / (in - 1);
  std::vector<std::vector<Contribution>> all(out);
  for (int i = 0; i < out; ++i) {
    const double centre = i / scale;
    // When shrinking, the window widens to s / scale and the kernel is stretched by fscale with
    // weights divided by it; 37 to 18 with the triangle gives scale 17/36 and a window of about
    // 2.12 source pixels each side.
    const double width = scale < 1 ? s / scale : s, fscale = 1 / scale;
    for (int j = static_cast<int>(std::ceil(centre - width));
         j <= static_cast<int>(std::floor(centre + width)); ++j) {
      double unused = 0;
      const double w = scale < 1 ? kernel(filter, (centre - j) / fscale, unused) / fscale
                                 : kernel(filter, centre - j, unused);
      // Indices past an edge are mirrored: with in = 5, j = -2 reads 2, j = 5 reads 4 and j = 6
      // reads 3. Weights are not normalised afterwards.
      const int n = j < 0 ? -j : j >= in ? 2 * in - j - 1 : j;
      all[i].push_back({n, w});
    }
  }
  return all;
}

// The pixels of a copy of `source` resampled per call; empty when the call fails.
std::vector<uint8_t> resampledWith(OV_IMAGE source, int W, int H,
                                   const RFX_RESAMPLE_OPTIONS* options) {
  // Works on a duplicate because the call takes the handle by address and may replace it; deleting
  // copy afterwards frees whatever image it then holds.
  OV_IMAGE copy = 0;
  if (IG_image_duplicate(source, &copy) != 0) return {};
  std::vector<uint8_t> out;
  // A result of 0 is success; any other result leaves out empty.
  if (RFX_image_resample_with(&copy, W, H, options) == 0) out = bytes(copy);
  IG_image_delete(copy);
  return out;
}

// Same as resampledWith, but the filter goes in as the plain argument.
std::vector<uint8_t> resampledByArgument(OV_IMAGE source, int W, int H, uint32_t filter) {
  OV_IMAGE copy = 0;
  if (IG_image_duplicate(source, &copy) != 0) return {};
  std::vector<uint8_t> out;
  if (RFX_image_resample(&copy, W, H, filter) == 0) out = bytes(copy);
  IG_image_delete(copy);
  return out;
}

int32_t recordReport(void* user, int32_t percent) {
  static_cast<std::vector<int32_t>*>(user)->push_back(percent);
  return 1;
}

// PCB_register takes a routine without user data, so the registered routine logs into this global.
std::vector<int32_t> g_registered_reports;

int32_t recordRegisteredReport(int32_t percent) {
  g_registered_reports.push_back(percent);
  return 1;
}

// Clamps to 0..255 and truncates toward zero, so 133.3 gives 133; the library must round the same
// way for the byte comparison to hold.
uint8_t clampTruncate(double v) {
  return static_cast<uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : v);
}

// Two passes over tightly packed 3-byte pixels: each row is resampled horizontally into a W x h
// buffer, which is clamped and truncated to bytes, then each column of it is resampled vertically.
// Truncating between the passes is part of the result; keeping doubles there would change some
// output bytes.
std::vector<uint8_t> reference(const std::vector<uint8_t>& src, int w, int h, int W, int H,
                               uint32_t filter) {
  std::vector<uint8_t> temp(static_cast<size_t>(W) * h * 3), out(static_cast<size_t>(W) * H * 3);
  const auto cx = lists(W, w, filter), cy = lists(H, h, filter);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < W; ++i)
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (const auto& k : cx[i]) sum += k.w * src[(static_cast<size_t>(y) * w + k.n) * 3 + c];
        temp[(static_cast<size_t>(y) * W + i) * 3 + c] = clampTruncate(sum);
      }
  for (int x = 0; x < W; ++x)  // column by column, as written
    for (int i = 0; i < H; ++i)
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (const auto& k : cy[i]) sum += k.w * temp[(static_cast<size_t>(k.n) * W + x) * 3 + c];
        out[(static_cast<size_t>(i) * W + x) * 3 + c] = clampTruncate(sum);
      }
  return out;
}

}  // namespace

// Every filter, 4 included, over shrinking, growing, same-size and mixed cases must give exactly
// the reference bytes.
TEST(Resample, MatchesTheTwoPassAlgorithmBitForBit) {
  const struct {
    int w, h, W, H;
  } kSizes[] = {
      {37, 23, 18, 11}, {37, 23, 80, 50}, {40, 30, 40, 30}, {9, 7, 31, 4}, {64, 48, 7, 9}};
  for (uint32_t filter : {0u, 1u, 2u, 3u, 4u, 5u, 6u}) {
    for (const auto& s : kSizes) {
      ScopedImage image(ovtest::makeImage(s.w, s.h, 24));
      const auto src = bytes(image.get());
      OV_IMAGE handle = image.get();
      ASSERT_EQ(RFX_image_resample(&handle, s.W, s.H, filter), 0);
      ScopedImage result(handle);
      static_cast<void>(image.out());  // the source was deleted by the call
      EXPECT_EQ(bytes(result.get()), reference(src, s.w, s.h, s.W, s.H, filter))
          << "filter " << filter << ", " << s.w << "x" << s.h << " to " << s.W << "x" << s.H;
    }
  }
}

TEST(Resample, HandWorkedCases) {
  // Same size with the nearest filter: unchanged.
  ScopedImage same(ovtest::makeImage(5, 4, 24));
  const auto before = bytes(same.get());
  OV_IMAGE h = same.get();
  ASSERT_EQ(RFX_image_resample(&h, 5, 4, 0), 0);
  ScopedImage same_out(h);
  static_cast<void>(same.out());
  EXPECT_EQ(bytes(same_out.get()), before);

  // 2 x 2 doubled with the bilinear filter: x-scale 3, so output columns 0 and 3 (and rows 0
  // and 3) fall exactly on the sources.
  ScopedImage two(solid(2, 2, {0, 0, 0}));
  // Corner i sits at (i % 2, i / 2); with scale 3 it must come back unchanged at three times those
  // coordinates.
  const Bgr corners[4] = {{100, 100, 100}, {200, 200, 200}, {10, 20, 30}, {250, 0, 5}};
  for (int i = 0; i < 4; ++i) setPixel(two.get(), i % 2, i / 2, corners[i]);
  h = two.get();
  ASSERT_EQ(RFX_image_resample(&h, 4, 4, 1), 0);
  ScopedImage four(h);
  static_cast<void>(two.out());
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(pixel(four.get(), 3 * (i % 2), 3 * (i / 2)), corners[i]) << i;

  // One row: columns 1 and 2 lie a third and two thirds of the way, 133.3 and 166.7 truncated.
  ScopedImage row(solid(2, 1, {100, 100, 100}));
  setPixel(row.get(), 1, 0, {200, 200, 200});
  h = row.get();
  ASSERT_EQ(RFX_image_resample(&h, 4, 1, 1), 0);
  ScopedImage wide(h);
  static_cast<void>(row.out());
  const uint8_t expected[4] = {100, 133, 166, 200};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(wide.get(), x, 0).g, expected[x]) << x;
}

// With the Lanczos filter, each size checks only the output shape and that the red of pixel (0, 0)
// stays within 3 of the source's 30.
TEST(Resample, OddSizesFiltersAndFailures) {
  // A one-pixel-wide source scales by the new width; a one-pixel destination is an average.
  // Lanczos weights are not normalised, so a flat picture may come back a little darker.
  for (auto [w, h, W, H] :
       {std::array{1, 5, 6, 5}, std::array{8, 6, 1, 1}, std::array{8, 6, 8, 1}}) {
    OV_IMAGE handle = solid(w, h, {10, 20, 30});
    ASSERT_EQ(RFX_image_resample(&handle, W, H, 5), 0);
    ScopedImage out(handle);
    EXPECT_EQ(ovtest::shapeOf(out.get()), std::to_string(W) + "x" + std::to_string(H) + "x24");
    EXPECT_NEAR(pixel(out.get(), 0, 0).r, 30, 3);
  }
  // Unknown filter numbers are the cubic B-spline.
  std::vector<uint8_t> results[3];
  const uint32_t filters[3] = {4, 7, 99};
  for (int i = 0; i < 3; ++i) {
    OV_IMAGE handle = ovtest::makeImage(12, 9, 24);
    ASSERT_EQ(RFX_image_resample(&handle, 7, 5, filters[i]), 0);
    results[i] = bytes(handle);
    IG_image_delete(handle);
  }
  // Filter 4 and the unknown numbers 7 and 99 must give the same bytes.
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0], results[2]);
  // Palette images come back as 24 bits; bad input leaves the source alone.
  OV_IMAGE palette = ovtest::makeImage(6, 6, 4);
  ASSERT_EQ(RFX_image_resample(&palette, 3, 3, 1), 0);
  ScopedImage p(palette);
  EXPECT_EQ(ovtest::shapeOf(p.get()), "3x3x24");
  OV_IMAGE none = 0;
  // A null handle returns 1.
  EXPECT_EQ(RFX_image_resample(&none, 3, 3, 1), 1);
  ScopedImage keep(ovtest::makeImage(6, 6, 24));
  OV_IMAGE k = keep.get();
  // A zero width fails without replacing the handle or deleting the image it points to.
  EXPECT_NE(RFX_image_resample(&k, 0, 3, 1), 0);
  EXPECT_EQ(k, keep.get());
  EXPECT_TRUE(IG_image_is_valid(keep.get()));
  uint32_t filter = 5;
  // Type 1 stores the filter; type 2 is refused with -1.
  EXPECT_EQ(RFX_RESAMPLE_caps_set(1, &filter), 0);
  EXPECT_EQ(RFX_RESAMPLE_caps_set(2, &filter), -1);
}

// The filter given as argument, as the shared setting with null options, and as per-call options
// must each equal the reference. The last filter set here stays as the shared setting.
TEST(ResampleWith, PerCallFilterEqualsTheSetterRoute) {
  ScopedImage image(ovtest::makeImage(37, 23, 24));
  const auto src = bytes(image.get());
  for (uint32_t filter : {0u, 1u, 2u, 3u, 4u, 5u, 6u}) {
    const auto by_argument = resampledByArgument(image.get(), 18, 31, filter);
    ASSERT_FALSE(by_argument.empty()) << filter;
    EXPECT_EQ(by_argument, reference(src, 37, 23, 18, 31, filter)) << filter;
    ASSERT_EQ(RFX_RESAMPLE_caps_set(1, &filter), 0);
    EXPECT_EQ(resampledWith(image.get(), 18, 31, nullptr), by_argument) << filter;
    const RFX_RESAMPLE_OPTIONS options{filter, nullptr, nullptr};
    EXPECT_EQ(resampledWith(image.get(), 18, 31, &options), by_argument) << filter;
  }
}

// Per-call options must bypass both the shared filter and the registered routine; null options use
// them, and the registered routine must see the same percentages as the per-call one did.
TEST(ResampleWith, PerCallOptionsLeaveTheLibrarySettingsAlone) {
  ScopedImage image(ovtest::makeImage(40, 30, 24));
  uint32_t lanczos = 5;
  const auto by_nearest = resampledByArgument(image.get(), 25, 60, 0);
  const auto by_lanczos = resampledByArgument(image.get(), 25, 60, lanczos);
  ASSERT_EQ(RFX_RESAMPLE_caps_set(1, &lanczos), 0);
  g_registered_reports.clear();
  PCB_register(recordRegisteredReport);

  std::vector<int32_t> own;
  const RFX_RESAMPLE_OPTIONS nearest{0, recordReport, &own};
  EXPECT_EQ(resampledWith(image.get(), 25, 60, &nearest), by_nearest);
  EXPECT_TRUE(g_registered_reports.empty()) << "the library's routine was called";
  ASSERT_FALSE(own.empty());
  // The per-call routine's last report is 0.
  EXPECT_EQ(own.back(), 0);

  // Without options: the library's filter and routine, which saw the same percentages.
  EXPECT_EQ(resampledWith(image.get(), 25, 60, nullptr), by_lanczos);
  EXPECT_EQ(g_registered_reports, own);
  // Unregisters so later tests do not log into the global.
  PCB_register(nullptr);
}

TEST(ResampleWith, ThreadsWithDifferentFiltersGiveTheSingleThreadedResults) {
  ScopedImage image(ovtest::makeImage(61, 47, 24));
  const uint32_t filters[2] = {1, 5};
  std::vector<uint8_t> expected[2];
  std::vector<int32_t> expected_reports[2];
  for (int t = 0; t < 2; ++t) {
    const RFX_RESAMPLE_OPTIONS options{filters[t], recordReport, &expected_reports[t]};
    expected[t] = resampledWith(image.get(), 90, 70, &options);
    ASSERT_FALSE(expected[t].empty());
  }
  // Makes sure the two filters really differ, so a thread that used the other's filter would show
  // up.
  ASSERT_NE(expected[0], expected[1]);

  g_registered_reports.clear();
  PCB_register(recordRegisteredReport);
  constexpr int kRounds = 8;
  int mismatches[2] = {0, 0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 2; ++t) {
    // t is captured by value and everything else by reference; each thread writes only its own
    // mismatches slot and works on its own duplicate of the image.
    workers.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        std::vector<int32_t> reports;
        const RFX_RESAMPLE_OPTIONS options{filters[t], recordReport, &reports};
        if (resampledWith(image.get(), 90, 70, &options) != expected[t] ||
            reports != expected_reports[t])
          ++mismatches[t];
      }
    });
  }
  for (std::thread& w : workers) w.join();
  PCB_register(nullptr);
  EXPECT_EQ(mismatches[0], 0);
  EXPECT_EQ(mismatches[1], 0);
  // Per-call routines were given on both threads, so the registered one must never have run.
  EXPECT_TRUE(g_registered_reports.empty());
}
