// JPEG XL: files made by libjxl's cjxl load with the pixels its djxl decodes; an animation's
// frames are pages with their delays; our writer's files read back as written (exactly when
// lossless), with the profile, EXIF block and XMP packet kept; damaged files are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "new_format_checks.h"
#include "ovengine/ov_display.h"

using namespace ovtest;

namespace {

constexpr const char* kDjxl = "djxl {in} {out}.png >/dev/null 2>&1 && pngtopam {out}.png > {out}";

// clang-format off
const ToolMadeFile kTools[] = {
    {"cjxl_lossless", 24, "cjxl {in} {out} -d 0 >/dev/null 2>&1", kDjxl, IG_COMPRESSION_LOSSLESS, 24},
    {"cjxl_lossy", 24, "cjxl {in} {out} -d 1.5 >/dev/null 2>&1", kDjxl, IG_COMPRESSION_LOSSY, 24},
    {"cjxl_grey_lossless", 8, "cjxl {in} {out} -d 0 >/dev/null 2>&1", kDjxl, IG_COMPRESSION_LOSSLESS, 24},
};
// clang-format on

class JxlFromTools : public ::testing::TestWithParam<ToolMadeFile> {};

TEST_P(JxlFromTools, LoadsWithDjxlsPixels) {
  expectLoadsAsTheToolDecodes(GetParam(), IG_FORMAT_JXL, "jxl");
}

INSTANTIATE_TEST_SUITE_P(Libjxl, JxlFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// An animated GIF recompressed without loss: the same frames and delays.
TEST(Jxl, AnimationFramesArePagesWithTheirDelays) {
  TempDir dir;
  ScopedImage first(makeImage(30, 20, 8)), second(makeImage(30, 20, 8, Pattern::kGray));
  const std::string a = dir.file("a.png"), b = dir.file("b.png"), gif = dir.file("anim.gif"),
                    jxl = dir.file("anim.jxl");
  ASSERT_EQ(IG_save_file(first.get(), a.c_str(), IG_FORMAT_PNG), 0);
  ASSERT_EQ(IG_save_file(second.get(), b.c_str(), IG_FORMAT_PNG), 0);
  ASSERT_TRUE(runCommand("convert -delay 12 " + a + " -delay 25 " + b + " " + gif + " && cjxl " + gif +
                         " " + jxl + " -d 0 >/dev/null 2>&1"));
  const std::vector<uint8_t> gif_bytes = readFile(gif), jxl_bytes = readFile(jxl);
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    ScopedImage frame, loaded;
    ASSERT_EQ(OV_load_memory(gif_bytes.data(), static_cast<uint32_t>(gif_bytes.size()), page, frame.out()), 0);
    ASSERT_EQ(OV_load_memory(jxl_bytes.data(), static_cast<uint32_t>(jxl_bytes.size()), page, loaded.out()), 0);
    EXPECT_EQ(differingPixels(loaded.get(), frame.get()), 0);
    int32_t delay = 0;
    ASSERT_EQ(IG_display_animation_delay_get(loaded.get(), &delay), 0);
    EXPECT_EQ(delay, page == 1 ? 12 : 25);
  }
  ScopedImage none;
  EXPECT_NE(OV_load_memory(jxl_bytes.data(), static_cast<uint32_t>(jxl_bytes.size()), 3, none.out()), 0);
  EXPECT_EQ(none.get(), 0u);
  IG_error_clear();
}

TEST(Jxl, OurFilesReadBackAsWrittenWithTheirBlocks) {
  for (const WriteCase& c : {WriteCase{"lossless 24", 24, IG_COMPRESSION_LOSSLESS, 0},
                             WriteCase{"lossless 4", 4, IG_COMPRESSION_LOSSLESS, 0},
                             WriteCase{"lossy 24", 24, IG_COMPRESSION_LOSSY, 30}})
    expectReadsBackAsWritten(IG_FORMAT_JXL, "jxl", c);
  // libjxl reads the profile itself: a real one, Ghostscript's Adobe RGB. A lossy file keeps
  // it by staying in its colours.
  const Blocks blocks{readFile("/usr/share/color/icc/ghostscript/a98.icc"), exifBlock(1, false), xmpPacket()};
  ASSERT_FALSE(blocks.profile.empty());
  for (int compression : {IG_COMPRESSION_LOSSLESS, IG_COMPRESSION_LOSSY})
    expectBlocksTravel(IG_FORMAT_JXL, compression, "jxl", blocks);
}

TEST(Jxl, DamagedFilesAreRefusedWithoutAnImage) {
  ScopedImage picture(makeImage(64, 48, 24));
  const std::vector<uint8_t> bytes = writtenBytes(picture.get(), IG_FORMAT_JXL, "jxl");
  // A bare codestream whose size header says 2^30 x 2^30.
  const std::vector<uint8_t> huge = {0xFF, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  expectRefused("jxl", {{"truncated", firstPart(bytes, 2)}, {"huge", huge}});
}

}  // namespace
