// AVIF: files made by libavif's avifenc load with the pixels its avifdec decodes; our writer's
// files read back as written (exactly when lossless), with the profile, EXIF block and XMP
// packet kept; damaged files are refused cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "external_tools.h"
#include "metadata_blocks.h"
#include "ovengine/ovengine.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

constexpr const char* kAvifdec = "avifdec {in} {out}.png >/dev/null && pngtopam {out}.png > {out}";

// clang-format off
const ToolMadeFile kTools[] = {
    {"avifenc_lossless", 24, "avifenc -l {in} {out} >/dev/null", kAvifdec, IG_COMPRESSION_LOSSLESS, 24},
    {"avifenc_lossy", 24, "avifenc --min 20 --max 30 {in} {out} >/dev/null", kAvifdec, IG_COMPRESSION_LOSSY, 24},
    {"avifenc_444", 24, "avifenc -y 444 --min 10 --max 10 {in} {out} >/dev/null", kAvifdec, IG_COMPRESSION_LOSSY, 24},
    {"avifenc_grey_source", 8, "avifenc -y 420 --min 5 --max 5 {in} {out} >/dev/null", kAvifdec, IG_COMPRESSION_LOSSY, 24},
};
// clang-format on

class AvifFromTools : public ::testing::TestWithParam<ToolMadeFile> {};

TEST_P(AvifFromTools, LoadsWithAvifdecsPixels) {
  expectLoadsAsTheToolDecodes(GetParam(), IG_FORMAT_AVIF, "avif");
}

INSTANTIATE_TEST_SUITE_P(Libavif, AvifFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Avif, OurFilesReadBackAsWritten) {
  TempDir dir;
  struct Case {
    const char* name;
    int bits;
    int compression;
    double min_psnr;  // 0: exact
  };
  const Case cases[] = {
      {"lossless 24", 24, IG_COMPRESSION_LOSSLESS, 0},
      {"lossless 8", 8, IG_COMPRESSION_LOSSLESS, 0},
      {"lossy 24", 24, IG_COMPRESSION_LOSSY, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedImage picture(makeImage(41, 27, c.bits));
    const std::string file = dir.file(std::string(c.name) + ".avif");
    ASSERT_EQ(IG_save_file(picture.get(), file.c_str(), IG_SAVE_CODE(IG_FORMAT_AVIF, c.compression)), 0);
    int32_t format = 0, compression = 0;
    ASSERT_EQ(IG_info_get(file.c_str(), &format, &compression, nullptr), 0);
    EXPECT_EQ(format, IG_FORMAT_AVIF);
    EXPECT_EQ(compression, c.compression);
    ScopedImage loaded;
    ASSERT_EQ(IG_load_file(file.c_str(), loaded.out()), 0);
    EXPECT_EQ(shapeOf(loaded.get()), "41x27x24");
    if (c.min_psnr == 0) {
      EXPECT_EQ(differingPixels(loaded.get(), picture.get()), 0);
    } else {
      EXPECT_GT(psnr(loaded.get(), picture.get()), c.min_psnr);
    }
  }
}

// The blocks avifenc puts in come out of our AVIF writer again, byte for byte, as avifdec
// reads them (it writes the profile into its PNG; the EXIF and XMP through a second round).
TEST(Avif, ProfileExifAndXmpTravelByteForByte) {
  TempDir dir;
  const std::string src = dir.file("src.png"), tagged = dir.file("tagged.avif"), saved = dir.file("saved.avif");
  ScopedImage picture(makeImage(24, 16, 24));
  ASSERT_EQ(IG_save_file(picture.get(), src.c_str(), IG_FORMAT_PNG), 0);
  const std::vector<uint8_t> profile = iccProfile("RGB "), exif = exifBlock(1, false), xmp = xmpPacket();
  writeFile(dir.file("p.icc"), profile);
  writeFile(dir.file("e.bin"), exif);
  writeFile(dir.file("x.xmp"), xmp);
  ASSERT_TRUE(runCommand("avifenc -l --icc " + dir.file("p.icc") + " --exif " + dir.file("e.bin") +
                         " --xmp " + dir.file("x.xmp") + " " + src + " " + tagged + " >/dev/null"));
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(tagged.c_str(), loaded.out()), 0);
  EXPECT_EQ(differingPixels(loaded.get(), picture.get()), 0);
  ASSERT_EQ(IG_save_file(loaded.get(), saved.c_str(), IG_SAVE_CODE(IG_FORMAT_AVIF, IG_COMPRESSION_LOSSLESS)), 0);
  // Through WebP, whose chunks the WebP tests read: the same three blocks.
  ScopedImage again;
  ASSERT_EQ(IG_load_file(saved.c_str(), again.out()), 0);
  const std::string webp = dir.file("saved.webp");
  ASSERT_EQ(IG_save_file(again.get(), webp.c_str(), IG_FORMAT_WEBP), 0);
  ASSERT_TRUE(runCommand("webpmux -get icc " + webp + " -o " + dir.file("p2.icc") + " >/dev/null && webpmux -get exif " +
                         webp + " -o " + dir.file("e2.bin") + " >/dev/null && webpmux -get xmp " + webp + " -o " +
                         dir.file("x2.xmp") + " >/dev/null"));
  EXPECT_EQ(readFile(dir.file("p2.icc")), profile);
  EXPECT_EQ(readFile(dir.file("e2.bin")), exif);
  EXPECT_EQ(readFile(dir.file("x2.xmp")), xmp);
}

TEST(Avif, DamagedFilesAreRefusedWithoutAnImage) {
  TempDir dir;
  ScopedImage picture(makeImage(64, 48, 24));
  const std::string good = dir.file("good.avif");
  ASSERT_EQ(IG_save_file(picture.get(), good.c_str(), IG_FORMAT_AVIF), 0);
  const std::vector<uint8_t> bytes = readFile(good);
  std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
  // The 'ispe' box's width and height say 100000 x 100000.
  std::vector<uint8_t> huge = bytes;
  for (size_t i = 0; i + 12 < huge.size(); ++i)
    if (huge[i] == 'i' && huge[i + 1] == 's' && huge[i + 2] == 'p' && huge[i + 3] == 'e') {
      const uint8_t big[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
      std::copy(big, big + 8, huge.begin() + static_cast<long>(i + 8));
    }
  for (const auto& [name, content] : {std::pair{"truncated", truncated}, std::pair{"huge", huge}}) {
    SCOPED_TRACE(name);
    const std::string file = dir.file(std::string(name) + ".avif");
    writeFile(file, content);
    ScopedImage loaded;
    EXPECT_EQ(IG_load_file(file.c_str(), loaded.out()), 1);
    EXPECT_EQ(loaded.get(), 0u);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
  }
}

}  // namespace
