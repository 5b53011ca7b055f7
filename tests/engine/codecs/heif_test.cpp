// HEIF: files made by libheif's heif-enc load with the pixels its heif-convert decodes, their
// further top-level images as pages; our writer's files read back close to what was written,
// with the profile, EXIF block and XMP packet kept; damaged files are refused cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "new_format_checks.h"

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
  expectReadsBackAsWritten(IG_FORMAT_HEIF, "heic", {"lossy 24", 24, IG_COMPRESSION_LOSSY, 30});
  // A big-endian EXIF block: the pixels are upright, so its orientation stays 1.
  expectBlocksTravel(IG_FORMAT_HEIF, IG_COMPRESSION_LOSSY, "heic",
                     {iccProfile("RGB "), exifBlock(1, true), xmpPacket()});
}

TEST(Heif, DamagedFilesAreRefusedWithoutAnImage) {
  ScopedImage picture(makeImage(64, 48, 24));
  const std::vector<uint8_t> bytes = writtenBytes(picture.get(), IG_FORMAT_HEIF, "heic");
  expectRefused("heic", {{"truncated", firstPart(bytes, 3)}, {"huge", withHugeIspe(bytes)}});
}

}  // namespace
