// Saves with settings of their own: the quality of one call, several threads at once, and
// existing files that must be kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shared_quality_race.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

// The bytes of `image` saved as JPEG with `quality` per call; empty when the save fails.
std::vector<uint8_t> jpegBytes(OV_IMAGE image, const std::string& path, int32_t quality) {
  OV_SAVE_OPTIONS options{};
  options.jpeg_quality = quality;
  if (OV_save_file_with(image, path.c_str(), IG_FORMAT_JPG, &options) != 0) return {};
  return readFile(path);
}

int32_t sharedQuality() {
  int32_t q = 0;
  IG_image_control_get(IG_CONTROL_JPEG_QUALITY, &q);
  return q;
}

// Creates `g_appearing` on its first call, as another program might while a save runs.
std::string g_appearing;
const std::vector<uint8_t> kIntruder = {'m', 'i', 'n', 'e'};

OV_BOOL createTargetOnce(int32_t* counter, int32_t total) {
  if (!g_appearing.empty()) {
    writeFile(g_appearing, kIntruder);
    g_appearing.clear();
  }
  if (++*counter == total) *counter = 0;
  return 1;
}

}  // namespace

TEST(SaveOptions, QualityPerCallLeavesTheSharedQualityAlone) {
  TempDir dir;
  ScopedImage image(makeImage(96, 64, 24));
  ASSERT_EQ(IG_save_JPEG_quality_set(90), 0);
  const auto low = jpegBytes(image.get(), dir.file("low.jpg"), 10);
  const auto high = jpegBytes(image.get(), dir.file("high.jpg"), 95);
  ASSERT_FALSE(low.empty());
  ASSERT_FALSE(high.empty());
  EXPECT_LT(low.size(), high.size());
  EXPECT_EQ(sharedQuality(), 90);

  // The shared quality, asked for by 0 or by no options at all, is the one IG_save_file uses.
  const std::string shared = dir.file("shared.jpg");
  ASSERT_EQ(IG_save_file(image.get(), shared.c_str(), IG_FORMAT_JPG), 0);
  const auto by_setting = readFile(shared);
  EXPECT_EQ(jpegBytes(image.get(), dir.file("zero.jpg"), 0), by_setting);
  EXPECT_EQ(jpegBytes(image.get(), dir.file("ninety.jpg"), 90), by_setting);
  ASSERT_EQ(OV_save_file_with(image.get(), shared.c_str(), IG_FORMAT_JPG, nullptr), 0);
  EXPECT_EQ(readFile(shared), by_setting);
  // Out of range, as the setter takes it.
  EXPECT_EQ(jpegBytes(image.get(), dir.file("over.jpg"), 250),
            jpegBytes(image.get(), dir.file("hundred.jpg"), 100));
}

TEST(SaveOptions, ThreadsWithTheirOwnQualityWriteWhatOneThreadWrites) {
  TempDir dir;
  ScopedImage image(makeImage(160, 120, 24));
  const int32_t qualities[2] = {20, 85};
  std::vector<uint8_t> expected[2];
  for (int t = 0; t < 2; ++t) {
    expected[t] =
        jpegBytes(image.get(), dir.file("alone" + std::to_string(t) + ".jpg"), qualities[t]);
    ASSERT_FALSE(expected[t].empty());
  }
  ASSERT_NE(expected[0], expected[1]);

  const auto mismatches = mismatchesWhileSharedQualityChanges(2, 20, [&](int t) {
    const std::string path = dir.file("worker" + std::to_string(t) + ".jpg");
    return jpegBytes(image.get(), path, qualities[t]) == expected[t];
  });
  EXPECT_EQ(mismatches, (std::vector<int>{0, 0}));
}

TEST(SaveOptions, KeepExistingRefusesAnExistingFile) {
  TempDir dir;
  const std::string path = dir.file("keep.bmp");
  const std::vector<uint8_t> old(5000, 'k');
  writeFile(path, old);
  ScopedImage image(makeImage(10, 10, 24));
  OV_SAVE_OPTIONS keep{};
  keep.keep_existing = 1;
  EXPECT_EQ(OV_save_file_with(image.get(), path.c_str(), IG_FORMAT_BMP, &keep), 1);
  EXPECT_EQ(takeErrorCode(), IGE_FILE_EXISTS);
  EXPECT_EQ(readFile(path), old);
  EXPECT_EQ(dir.entries(), 1);

  // A new name is written as usual.
  const std::string fresh = dir.file("fresh.bmp");
  ASSERT_EQ(OV_save_file_with(image.get(), fresh.c_str(), IG_FORMAT_BMP, &keep), 0);
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(fresh.c_str(), loaded.out()), 0);
  EXPECT_EQ(differingPixels(image.get(), loaded.get()), 0);
  EXPECT_EQ(dir.entries(), 2);
}

TEST(SaveOptions, KeepExistingKeepsAFileThatAppearsDuringTheSave) {
  TempDir dir;
  const std::string path = dir.file("late.bmp");
  ScopedImage image(makeImage(64, 200, 24));
  OV_SAVE_OPTIONS keep{};
  keep.keep_existing = 1;
  int32_t counter = 0;
  g_appearing = path;
  IG_status_bar_CB_register(createTargetOnce, &counter);
  const OV_ERRCOUNT errors = OV_save_file_with(image.get(), path.c_str(), IG_FORMAT_BMP, &keep);
  IG_status_bar_CB_register(nullptr, nullptr);
  ASSERT_TRUE(g_appearing.empty()) << "the save reported no progress";
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(takeErrorCode(), IGE_FILE_EXISTS);
  EXPECT_EQ(readFile(path), kIntruder);
  EXPECT_EQ(dir.entries(), 1);
}
