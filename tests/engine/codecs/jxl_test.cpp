// JPEG XL: files made by libjxl's cjxl load with the pixels its djxl decodes; an animation's
// frames are pages with their delays; our writer's files read back as written (exactly when
// lossless), with the profile, EXIF block and XMP packet kept; damaged files are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "external_tools.h"
#include "metadata_blocks.h"
#include "ovengine/ov_display.h"
#include "ovengine/ovengine.h"
#include "temp_dir.h"
#include "test_images.h"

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
  TempDir dir;
  const std::string src = dir.file("src.png"), base = dir.file("base.webp"), tagged = dir.file("tagged.webp");
  ScopedImage picture(makeImage(41, 27, 24));
  ASSERT_EQ(IG_save_file(picture.get(), src.c_str(), IG_FORMAT_PNG), 0);
  ASSERT_TRUE(runCommand("cwebp -quiet -lossless " + src + " -o " + base));
  // libjxl reads the profile itself: a real one, Ghostscript's Adobe RGB.
  const std::vector<uint8_t> profile = readFile("/usr/share/color/icc/ghostscript/a98.icc");
  ASSERT_FALSE(profile.empty());
  const std::vector<uint8_t> exif = exifBlock(1, false), xmp = xmpPacket();
  writeFile(dir.file("p.icc"), profile);
  writeFile(dir.file("e.bin"), exif);
  writeFile(dir.file("x.xmp"), xmp);
  ASSERT_TRUE(runCommand("webpmux -set icc " + dir.file("p.icc") + " " + base + " -o " + tagged +
                         " && webpmux -set exif " + dir.file("e.bin") + " " + tagged + " -o " + tagged +
                         " && webpmux -set xmp " + dir.file("x.xmp") + " " + tagged + " -o " + tagged + " >/dev/null"));
  ScopedImage tagged_image;
  ASSERT_EQ(IG_load_file(tagged.c_str(), tagged_image.out()), 0);

  struct Case {
    const char* name;
    int compression;
    double min_psnr;  // 0: exact
  };
  for (const Case& c : {Case{"lossless", IG_COMPRESSION_LOSSLESS, 0}, Case{"lossy", IG_COMPRESSION_LOSSY, 30}}) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.file(std::string(c.name) + ".jxl");
    ASSERT_EQ(IG_save_file(tagged_image.get(), file.c_str(), IG_SAVE_CODE(IG_FORMAT_JXL, c.compression)), 0);
    int32_t format = 0, compression = 0;
    ASSERT_EQ(IG_info_get(file.c_str(), &format, &compression, nullptr), 0);
    EXPECT_EQ(format, IG_FORMAT_JXL);
    // A lossy file in its own profile's colours reads as one stored without XYB, as lossless
    // files are; the files of cjxl above show the lossy kind.
    EXPECT_EQ(compression, IG_COMPRESSION_LOSSLESS);
    ScopedImage loaded;
    ASSERT_EQ(IG_load_file(file.c_str(), loaded.out()), 0);
    // The pixels stay as they were, in the profile's colours.
    if (c.min_psnr == 0) {
      EXPECT_EQ(differingPixels(loaded.get(), picture.get()), 0);
    } else {
      EXPECT_GT(psnr(loaded.get(), picture.get()), c.min_psnr);
    }
    const std::string webp = dir.file(std::string(c.name) + ".webp");
    ASSERT_EQ(IG_save_file(loaded.get(), webp.c_str(), IG_FORMAT_WEBP), 0);
    ASSERT_TRUE(runCommand("webpmux -get icc " + webp + " -o " + dir.file("p2.icc") + " >/dev/null && webpmux -get exif " +
                           webp + " -o " + dir.file("e2.bin") + " >/dev/null && webpmux -get xmp " + webp + " -o " +
                           dir.file("x2.xmp") + " >/dev/null"));
    EXPECT_EQ(readFile(dir.file("p2.icc")), profile);
    EXPECT_EQ(readFile(dir.file("e2.bin")), exif);
    EXPECT_EQ(readFile(dir.file("x2.xmp")), xmp);
  }
}

TEST(Jxl, DamagedFilesAreRefusedWithoutAnImage) {
  TempDir dir;
  ScopedImage picture(makeImage(64, 48, 24));
  const std::string good = dir.file("good.jxl");
  ASSERT_EQ(IG_save_file(picture.get(), good.c_str(), IG_FORMAT_JXL), 0);
  const std::vector<uint8_t> bytes = readFile(good);
  std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
  // A bare codestream whose size header says 2^30 x 2^30.
  std::vector<uint8_t> huge = {0xFF, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  for (const auto& [name, content] : {std::pair{"truncated", truncated}, std::pair{"huge", huge}}) {
    SCOPED_TRACE(name);
    const std::string file = dir.file(std::string(name) + ".jxl");
    writeFile(file, content);
    ScopedImage loaded;
    EXPECT_EQ(IG_load_file(file.c_str(), loaded.out()), 1);
    EXPECT_EQ(loaded.get(), 0u);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
  }
}

}  // namespace
