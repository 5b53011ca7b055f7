// AVIF: files made by libavif's avifenc load with the pixels its avifdec decodes; our writer's
// files read back as written (exactly when lossless), with the profile, EXIF block and XMP
// packet kept; damaged files are refused cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "new_format_checks.h"

using namespace ovtest;

namespace {

// avifdec writes a PNG, and pngtopam turns it into the file at {out} whose pixels are compared.
// The && stops the chain when decoding fails.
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
  // Each libavif file is loaded as IG_FORMAT_AVIF and compared with the pixels the tool's own
  // decoder gives.
  expectLoadsAsTheToolDecodes(GetParam(), IG_FORMAT_AVIF, "avif");
}

// Test names come from each case's name, such as avifenc_lossless.
INSTANTIATE_TEST_SUITE_P(Libavif, AvifFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Avif, OurFilesReadBackAsWritten) {
  // Two lossless cases, at 24 and 8 bits, and one lossy case each go through our writer and back
  // through our reader.
  for (const WriteCase& c : {WriteCase{"lossless 24", 24, IG_COMPRESSION_LOSSLESS, 0},
                             WriteCase{"lossless 8", 8, IG_COMPRESSION_LOSSLESS, 0},
                             WriteCase{"lossy 24", 24, IG_COMPRESSION_LOSSY, 26}})
    expectReadsBackAsWritten(IG_FORMAT_AVIF, "avif", c);
}

TEST(Avif, ProfileExifAndXmpTravelByteForByte) {
  // An RGB ICC profile, an EXIF block and an XMP packet go through our own writer and reader
  // first.
  const Blocks blocks{iccProfile("RGB "), exifBlock(1, false), xmpPacket()};
  expectBlocksTravel(IG_FORMAT_AVIF, IG_COMPRESSION_LOSSLESS, "avif", blocks);
  // Blocks avifenc puts in are found too.
  TempDir dir;
  ScopedImage picture(makeImage(24, 16, 24)), loaded;
  const std::string src = dir.file("src.png"), made = dir.file("made.avif");
  ASSERT_EQ(IG_save_file(picture.get(), src.c_str(), IG_FORMAT_PNG), 0);
  writeFile(dir.file("p.icc"), blocks.profile);
  writeFile(dir.file("e.bin"), blocks.exif);
  writeFile(dir.file("x.xmp"), blocks.xmp);
  // avifenc gets the same three blocks through --icc, --exif and --xmp, and -l makes its file
  // lossless, so the loaded pixels must equal the source exactly.
  ASSERT_TRUE(runCommand("avifenc -l --icc " + dir.file("p.icc") + " --exif " + dir.file("e.bin") +
                         " --xmp " + dir.file("x.xmp") + " " + src + " " + made + " >/dev/null"));
  ASSERT_EQ(IG_load_file(made.c_str(), loaded.out()), 0);
  EXPECT_EQ(differingPixels(loaded.get(), picture.get()), 0);
  // The loaded image's blocks are taken out through blocksThroughWebp and must be byte-identical
  // to the ones given to avifenc.
  const Blocks out = blocksThroughWebp(dir, loaded.get());
  EXPECT_EQ(out.profile, blocks.profile);
  EXPECT_EQ(out.exif, blocks.exif);
  EXPECT_EQ(out.xmp, blocks.xmp);
}

TEST(Avif, DamagedFilesAreRefusedWithoutAnImage) {
  ScopedImage picture(makeImage(64, 48, 24));
  const std::vector<uint8_t> bytes = writtenBytes(picture.get(), IG_FORMAT_AVIF, "avif");
  // Two damaged copies of a file we wrote, one cut short by firstPart and one altered by
  // withHugeIspe; both must be refused without an image.
  expectRefused("avif", {{"truncated", firstPart(bytes, 2)}, {"huge", withHugeIspe(bytes)}});
}

}  // namespace
