// HEIF: files made by libheif's heif-enc load with the pixels its heif-convert decodes, their
// further top-level images as pages; our writer's files read back close to what was written,
// with the profile, EXIF block and XMP packet kept; damaged files are refused cleanly.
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

constexpr const char* kHeifConvert = "heif-convert {in} {out}.png >/dev/null && pngtopam {out}.png > {out}";

// clang-format off
const ToolMadeFile kTools[] = {
    {"heif_enc_q90", 24, "heif-enc -q 90 {in} -o {out} >/dev/null", kHeifConvert, IG_COMPRESSION_LOSSY, 24},
    {"heif_enc_q50", 24, "heif-enc -q 50 {in} -o {out} >/dev/null", kHeifConvert, IG_COMPRESSION_LOSSY, 24},
    {"heif_enc_444", 24, "heif-enc -p chroma=444 -q 80 {in} -o {out} >/dev/null", kHeifConvert, IG_COMPRESSION_LOSSY, 24},
};
// clang-format on

class HeifFromTools : public ::testing::TestWithParam<ToolMadeFile> {};

TEST_P(HeifFromTools, LoadsWithHeifConvertsPixels) {
  expectLoadsAsTheToolDecodes(GetParam(), IG_FORMAT_HEIF, "heic");
}

INSTANTIATE_TEST_SUITE_P(Libheif, HeifFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Heif, FurtherImagesArePagesAfterThePrimaryOne) {
  TempDir dir;
  ScopedImage first(makeImage(64, 48, 24)), second(makeImage(64, 48, 24, Pattern::kGray));
  const std::string a = dir.file("a.png"), b = dir.file("b.png"), two = dir.file("two.heic");
  ASSERT_EQ(IG_save_file(first.get(), a.c_str(), IG_FORMAT_PNG), 0);
  ASSERT_EQ(IG_save_file(second.get(), b.c_str(), IG_FORMAT_PNG), 0);
  ASSERT_TRUE(runCommand("heif-enc -q 95 " + a + " " + b + " -o " + two + " >/dev/null"));
  const std::vector<uint8_t> bytes = readFile(two);
  const auto size = static_cast<uint32_t>(bytes.size());
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    ScopedImage loaded;
    ASSERT_EQ(OV_load_memory(bytes.data(), size, page, loaded.out()), 0);
    EXPECT_GT(psnr(loaded.get(), page == 1 ? first.get() : second.get()), 30);
  }
  ScopedImage none;
  EXPECT_NE(OV_load_memory(bytes.data(), size, 3, none.out()), 0);
  EXPECT_EQ(none.get(), 0u);
  IG_error_clear();
}

TEST(Heif, OurFilesReadBackWithTheirBlocks) {
  TempDir dir;
  const std::string src = dir.file("src.png"), base = dir.file("base.webp"), tagged = dir.file("tagged.webp");
  ScopedImage picture(makeImage(48, 32, 24));
  ASSERT_EQ(IG_save_file(picture.get(), src.c_str(), IG_FORMAT_PNG), 0);
  ASSERT_TRUE(runCommand("cwebp -quiet -lossless " + src + " -o " + base));
  const std::vector<uint8_t> profile = iccProfile("RGB "), exif = exifBlock(1, true), xmp = xmpPacket();
  writeFile(dir.file("p.icc"), profile);
  writeFile(dir.file("e.bin"), exif);
  writeFile(dir.file("x.xmp"), xmp);
  ASSERT_TRUE(runCommand("webpmux -set icc " + dir.file("p.icc") + " " + base + " -o " + tagged +
                         " && webpmux -set exif " + dir.file("e.bin") + " " + tagged + " -o " + tagged +
                         " && webpmux -set xmp " + dir.file("x.xmp") + " " + tagged + " -o " + tagged + " >/dev/null"));
  ScopedImage tagged_image;
  ASSERT_EQ(IG_load_file(tagged.c_str(), tagged_image.out()), 0);
  const std::string heic = dir.file("saved.heic");
  ASSERT_EQ(IG_save_file(tagged_image.get(), heic.c_str(), IG_FORMAT_HEIF), 0);
  int32_t format = 0;
  ASSERT_EQ(IG_info_get(heic.c_str(), &format, nullptr, nullptr), 0);
  EXPECT_EQ(format, IG_FORMAT_HEIF);
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(heic.c_str(), loaded.out()), 0);
  EXPECT_EQ(shapeOf(loaded.get()), "48x32x24");
  EXPECT_GT(psnr(loaded.get(), picture.get()), 30);
  const std::string webp = dir.file("back.webp");
  ASSERT_EQ(IG_save_file(loaded.get(), webp.c_str(), IG_FORMAT_WEBP), 0);
  ASSERT_TRUE(runCommand("webpmux -get icc " + webp + " -o " + dir.file("p2.icc") + " >/dev/null && webpmux -get exif " +
                         webp + " -o " + dir.file("e2.bin") + " >/dev/null && webpmux -get xmp " + webp + " -o " +
                         dir.file("x2.xmp") + " >/dev/null"));
  EXPECT_EQ(readFile(dir.file("p2.icc")), profile);
  EXPECT_EQ(readFile(dir.file("e2.bin")), exif);
  EXPECT_EQ(readFile(dir.file("x2.xmp")), xmp);
}

TEST(Heif, DamagedFilesAreRefusedWithoutAnImage) {
  TempDir dir;
  ScopedImage picture(makeImage(64, 48, 24));
  const std::string good = dir.file("good.heic");
  ASSERT_EQ(IG_save_file(picture.get(), good.c_str(), IG_FORMAT_HEIF), 0);
  const std::vector<uint8_t> bytes = readFile(good);
  std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 3));
  std::vector<uint8_t> huge = bytes;
  for (size_t i = 0; i + 12 < huge.size(); ++i)
    if (huge[i] == 'i' && huge[i + 1] == 's' && huge[i + 2] == 'p' && huge[i + 3] == 'e') {
      const uint8_t big[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
      std::copy(big, big + 8, huge.begin() + static_cast<long>(i + 8));
    }
  for (const auto& [name, content] : {std::pair{"truncated", truncated}, std::pair{"huge", huge}}) {
    SCOPED_TRACE(name);
    const std::string file = dir.file(std::string(name) + ".heic");
    writeFile(file, content);
    ScopedImage loaded;
    EXPECT_EQ(IG_load_file(file.c_str(), loaded.out()), 1);
    EXPECT_EQ(loaded.get(), 0u);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
  }
}

}  // namespace
