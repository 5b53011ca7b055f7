// Preview files and file dates.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "rasterfx32/rasterfx32.h"
#include "rfx_test_images.h"
#include "shared_quality_race.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace rfxtest;
using ovtest::ScopedImage;
using ovtest::TempDir;

// Each case saves a picture as PNG, makes a preview in the default 75 x 75 box and expects a
// 24-bit JPEG of exactly that size. A 300 x 150 source scales by 75 / 300 to 75 x 37.5, centred at
// about 19 to 56 vertically; the 80 x 80 source fills the whole box. The rest of the box must be
// grey with green near 192.
TEST(PreviewCreate, FitsTheBoxOnGreyAndSavesJpeg) {
  TempDir dir;
  const struct {
    int w, h, bits;
    int left, top, right, bottom;  // where the picture lands in the 75 x 75 box
  } kCases[] = {
      {300, 150, 24, 0, 19, 75, 56}, {150, 300, 8, 19, 0, 56, 75}, {80, 80, 1, 0, 0, 75, 75}};
  for (const auto& c : kCases) {
    const std::string source = dir.file("source.png"), preview = dir.file("preview.jpg");
    OV_IMAGE picture =
        c.bits == 24 ? solid(c.w, c.h, {0, 0, 255}) : ovtest::makeImage(c.w, c.h, c.bits);
    // Palette entry 0 is made dark and every pixel is set to index 0, so the whole 8-bit picture
    // is that one colour.
    if (c.bits == 8) {  // one dark colour everywhere
      std::vector<uint8_t> zero(static_cast<size_t>(c.w) * c.h, 0);
      const OV_RGB dark{0, 0, 60};
      IG_palette_entry_set(picture, &dark, 0);
      IG_DIB_area_set(picture, nullptr, zero.data(), OV_AREA_FORMAT);
    }
    ScopedImage image(picture);
    ASSERT_EQ(IG_save_file(image.get(), source.c_str(), IG_FORMAT_PNG), 0);
    ASSERT_EQ(RFX_TN_preview_create(source.c_str(), preview.c_str()), 1);
    int32_t format = 0;
    ASSERT_EQ(IG_info_get(preview.c_str(), &format, nullptr, nullptr), 0);
    EXPECT_EQ(format, IG_FORMAT_JPG);
    ScopedImage out;
    ASSERT_EQ(IG_load_file(preview.c_str(), out.out()), 0);
    EXPECT_EQ(ovtest::shapeOf(out.get()), "75x75x24");
    // Samples every other pixel; pixels within about a pixel of the picture's edge fall in neither
    // check, leaving room for scaling and JPEG blur.
    for (int y = 0; y < 75; y += 2) {
      for (int x = 0; x < 75; x += 2) {
        const bool inside =
            x >= c.left + 1 && x < c.right - 1 && y >= c.top + 1 && y < c.bottom - 1;
        const bool outside = x < c.left - 1 || x > c.right || y < c.top - 1 || y > c.bottom;
        const Bgr p = pixel(out.get(), x, y);
        if (outside) {
          EXPECT_NEAR(p.g, 192, 6) << x << "," << y;
        }
        // The 1-bit case sets no colours of its own, so only its backdrop is checked.
        if (inside && c.bits != 1) {
          EXPECT_LT(p.g, 40) << x << "," << y;
        }
      }
    }
  }
}

// Box and quality are library-wide settings: a 40 x 30 box turns the 64 x 32 source into a 40 x 30
// preview, and the box goes back to 75 afterwards because other tests expect it. Unreadable and
// missing sources both return 0.
TEST(PreviewCreate, BoxAndQualitySettingsAndUnreadableSources) {
  TempDir dir;
  const std::string source = dir.file("s.png"), preview = dir.file("p.jpg");
  ScopedImage image(ovtest::makeImage(64, 32, 24));
  ASSERT_EQ(IG_save_file(image.get(), source.c_str(), IG_FORMAT_PNG), 0);
  const int32_t w = 40, h = 30, q = 95;
  RFX_TN_size_set(&w, &h);
  RFX_TN_compression_set(&q, nullptr);
  ASSERT_EQ(RFX_TN_preview_create(source.c_str(), preview.c_str()), 1);
  ScopedImage out;
  ASSERT_EQ(IG_load_file(preview.c_str(), out.out()), 0);
  EXPECT_EQ(ovtest::shapeOf(out.get()), "40x30x24");
  const int32_t back = 75;
  RFX_TN_size_set(&back, &back);

  ovtest::writeFile(dir.file("bad.png"), {1, 2, 3, 4});
  const std::string none = dir.file("none.jpg");
  EXPECT_EQ(RFX_TN_preview_create(dir.file("bad.png").c_str(), none.c_str()), 0);
  EXPECT_EQ(RFX_TN_preview_create(dir.file("missing.png").c_str(), none.c_str()), 0);
  // Neither failing call leaves a preview file behind.
  EXPECT_NE(access(none.c_str(), F_OK), 0);
}

namespace {

// A 64 x 32 picture saved as PNG at `path`.
void writeSource(const std::string& path) {
  ScopedImage image(ovtest::makeImage(64, 32, 24));
  ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_PNG), 0);
}

// The bytes of a preview made with per-call settings; empty when none was made.
std::vector<uint8_t> previewWith(const std::string& source, const std::string& preview,
                                 const RFX_PREVIEW_OPTIONS& options) {
  // Any result other than 1 counts as failure, and the empty vector then stands for no preview.
  if (RFX_TN_preview_create_with(source.c_str(), preview.c_str(), &options) != 1) return {};
  return ovtest::readFile(preview);
}

// Progress routine that logs each percentage into the vector given as user data; returning 1 lets
// the work go on.
int32_t recordReport(void* user, int32_t percent) {
  static_cast<std::vector<int32_t>*>(user)->push_back(percent);
  return 1;
}

// Returns 0 only at 50; the stopping case below shows that this ends the preview without a file.
int32_t stopAtHalf(void*, int32_t percent) {
  return percent != 50;
}

// Reads the library's shared JPEG quality, used to check that per-call options do not overwrite
// it.
int32_t sharedQuality() {
  int32_t q = 0;
  IG_image_control_get(IG_CONTROL_JPEG_QUALITY, &q);
  return q;
}

}  // namespace

// Box and quality given per call, or no options at all, must give a file byte-identical to one
// made through the library-wide setters. Size 75 and quality 90 are restored at the end.
TEST(PreviewCreateWith, PerCallSettingsGiveTheFileOfTheLibrarySettings) {
  TempDir dir;
  const std::string source = dir.file("s.png");
  writeSource(source);
  const int32_t w = 40, h = 30, q = 60;
  RFX_TN_size_set(&w, &h);
  RFX_TN_compression_set(&q, nullptr);
  const std::string by_settings = dir.file("settings.jpg");
  ASSERT_EQ(RFX_TN_preview_create(source.c_str(), by_settings.c_str()), 1);
  const auto expected = ovtest::readFile(by_settings);
  // Options are width, height, quality, progress routine and user data, in that order.
  EXPECT_EQ(previewWith(source, dir.file("call.jpg"), {w, h, q, nullptr, nullptr}), expected);
  // No options: the library's settings.
  const std::string by_default = dir.file("default.jpg");
  ASSERT_EQ(RFX_TN_preview_create_with(source.c_str(), by_default.c_str(), nullptr), 1);
  EXPECT_EQ(ovtest::readFile(by_default), expected);

  const int32_t back_size = 75, back_quality = 90;
  RFX_TN_size_set(&back_size, &back_size);
  RFX_TN_compression_set(&back_quality, nullptr);
}

// With the shared quality set to 33, a call with its own quality 70 must leave it at 33 and must
// not touch the library's 75 x 75 box.
TEST(PreviewCreateWith, LeavesTheSharedSettingsAloneAndReportsProgress) {
  TempDir dir;
  const std::string source = dir.file("s.png");
  writeSource(source);
  ASSERT_EQ(IG_image_control_set(IG_CONTROL_JPEG_QUALITY, 33), 0);
  std::vector<int32_t> reports;
  const auto made = previewWith(source, dir.file("own.jpg"), {50, 20, 70, recordReport, &reports});
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(sharedQuality(), 33);
  // The routine sees 25, 50 and 75, then a closing 0.
  EXPECT_EQ(reports, (std::vector<int32_t>{25, 50, 75, 0}));
  ScopedImage out;
  ASSERT_EQ(IG_load_file(dir.file("own.jpg").c_str(), out.out()), 0);
  EXPECT_EQ(ovtest::shapeOf(out.get()), "50x20x24");
  // The library's box is still the default one.
  const std::string by_settings = dir.file("settings.jpg");
  ASSERT_EQ(RFX_TN_preview_create(source.c_str(), by_settings.c_str()), 1);
  ASSERT_EQ(IG_load_file(by_settings.c_str(), out.out()), 0);
  EXPECT_EQ(ovtest::shapeOf(out.get()), "75x75x24");

  // A routine that says stop: no file.
  const std::string stopped = dir.file("stopped.jpg");
  const RFX_PREVIEW_OPTIONS stopping{50, 20, 70, stopAtHalf, nullptr};
  EXPECT_EQ(RFX_TN_preview_create_with(source.c_str(), stopped.c_str(), &stopping), 0);
  EXPECT_NE(access(stopped.c_str(), F_OK), 0);
  // Puts the shared JPEG quality back to 90 after it was set to 33 above.
  IG_save_JPEG_quality_set(90);
}

// The expected bytes come from one call per option set on this thread first; the helper then
// reports, per thread index, how many worker calls gave different bytes, and both counts must be
// 0.
TEST(PreviewCreateWith, ThreadsWithTheirOwnSettingsWriteTheSingleThreadedFiles) {
  TempDir dir;
  const std::string source = dir.file("s.png");
  writeSource(source);
  const RFX_PREVIEW_OPTIONS options[2] = {{40, 30, 20, nullptr, nullptr},
                                          {60, 60, 90, nullptr, nullptr}};
  std::vector<uint8_t> expected[2];
  for (int t = 0; t < 2; ++t) {
    expected[t] = previewWith(source, dir.file("alone" + std::to_string(t) + ".jpg"), options[t]);
    ASSERT_FALSE(expected[t].empty());
  }
  const auto mismatches = ovtest::mismatchesWhileSharedQualityChanges(2, 10, [&](int t) {
    const std::string preview = dir.file("worker" + std::to_string(t) + ".jpg");
    return previewWith(source, preview, options[t]) == expected[t];
  });
  EXPECT_EQ(mismatches, (std::vector<int>{0, 0}));
}

// The call returns 0 for the missing file as well as for real ones, so the only sign of failure is
// that the outputs are left untouched.
TEST(FileDateInfo, ReportsAttributesSizeAndTimesOrLeavesOutputsAlone) {
  TempDir dir;
  const std::string file = dir.file("a.bin");
  ovtest::writeFile(file, std::vector<uint8_t>(1234, 7));
  uint32_t attributes = 9, size = 9, written = 9, accessed = 9, created = 9;
  EXPECT_EQ(RFX_filedate_info_get(dir.file("missing").c_str(), &attributes, &size, &written,
                                  &accessed, &created),
            0);
  // Five outputs each preset to 9 sum to 45 only if none was written.
  EXPECT_EQ(attributes + size + written + accessed + created, 45u);

  ASSERT_EQ(RFX_filedate_info_get(file.c_str(), &attributes, &size, &written, &accessed, &created),
            0);
  // The file lacks the 0x10 bit that the directory reports below.
  EXPECT_EQ(attributes & 0x10, 0u);
  EXPECT_EQ(size, 1234u);
  EXPECT_GT(written >> 25, 40u);  // a DOS date after 2020
  EXPECT_NE(accessed, 0u);
  EXPECT_NE(created, 0u);
  ASSERT_EQ(
      RFX_filedate_info_get(dir.path().c_str(), &attributes, &size, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(attributes, 0x10u);
  EXPECT_EQ(size, 0u);
  // A wildcard pattern in different case still resolves to a.bin, the only file in the folder, and
  // reports its size.
  ASSERT_EQ(RFX_filedate_info_get((dir.path() + "/A.*").c_str(), nullptr, &size, nullptr, nullptr,
                                  nullptr),
            0);
  EXPECT_EQ(size, 1234u);
}
