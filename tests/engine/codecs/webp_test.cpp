// WebP: files made by libwebp's own tools (cwebp, img2webp, webpmux) load with the pixels
// its dwebp decodes; animations give their frames as pages with their delays; our writer's
// files read back as written, with the profile, EXIF block and XMP packet kept; damaged
// files are refused cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <webp/demux.h>

#include <string>
#include <vector>

#include "new_format_checks.h"
#include "ovengine/ov_display.h"
#include "ovengine/ovengine.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

constexpr const char* kDwebp = "dwebp -quiet {in} -ppm -o {out}";

// clang-format off
const ToolMadeFile kTools[] = {
    {"cwebp_lossless", 24, "cwebp -quiet -lossless {in} -o {out}", kDwebp, IG_COMPRESSION_LOSSLESS, 24},
    {"cwebp_lossy", 24, "cwebp -quiet -q 70 {in} -o {out}", kDwebp, IG_COMPRESSION_LOSSY, 24},
    {"cwebp_grey_source", 8, "cwebp -quiet -q 90 {in} -o {out}", kDwebp, IG_COMPRESSION_LOSSY, 24},
    {"cwebp_with_alpha_plane", 24, "cwebp -quiet -q 80 -exact -alpha_q 100 {in} -o {out}", kDwebp,
     IG_COMPRESSION_LOSSY, 24},
};
// clang-format on

class WebpFromTools : public ::testing::TestWithParam<ToolMadeFile> {};

TEST_P(WebpFromTools, LoadsWithDwebpsPixels) {
  expectLoadsAsTheToolDecodes(GetParam(), IG_FORMAT_WEBP, "webp");
}

INSTANTIATE_TEST_SUITE_P(Libwebp, WebpFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<uint8_t> chunkOf(const std::vector<uint8_t>& file, const char* fourcc) {
  const WebPData data{file.data(), file.size()};
  WebPDemuxer* demux = WebPDemux(&data);
  std::vector<uint8_t> bytes;
  WebPChunkIterator it;
  if (demux && WebPDemuxGetChunk(demux, fourcc, 1, &it)) {
    bytes.assign(it.chunk.bytes, it.chunk.bytes + it.chunk.size);
    WebPDemuxReleaseChunkIterator(&it);
  }
  WebPDemuxDelete(demux);
  return bytes;
}

TEST(Webp, AnimationFramesArePagesWithTheirDelays) {
  TempDir dir;
  ScopedImage first(makeImage(30, 20, 24)), second(makeImage(30, 20, 24, Pattern::kGray));
  const std::string a = dir.file("a.png"), b = dir.file("b.png"), anim = dir.file("anim.webp");
  ASSERT_EQ(IG_save_file(first.get(), a.c_str(), IG_FORMAT_PNG), 0);
  ASSERT_EQ(IG_save_file(second.get(), b.c_str(), IG_FORMAT_PNG), 0);
  ASSERT_TRUE(runCommand("img2webp -lossless -d 120 " + a + " -d 250 " + b + " -o " + anim +
                         " >/dev/null 2>&1"));
  const std::vector<uint8_t> bytes = readFile(anim);
  const auto size = static_cast<uint32_t>(bytes.size());
  const int fd = ::open(anim.c_str(), O_RDONLY);
  int32_t pages = 0;
  EXPECT_EQ(IG_page_count_get_FD(fd, 0, &pages), 0);
  ::close(fd);
  EXPECT_EQ(pages, 2);
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    ScopedImage loaded;
    ASSERT_EQ(OV_load_memory(bytes.data(), size, page, loaded.out()), 0);
    EXPECT_EQ(differingPixels(loaded.get(), page == 1 ? first.get() : second.get()), 0);
    int32_t delay = 0;
    ASSERT_EQ(IG_display_animation_delay_get(loaded.get(), &delay), 0);
    EXPECT_EQ(delay, page == 1 ? 12 : 25);
  }
  ScopedImage none;
  EXPECT_NE(OV_load_memory(bytes.data(), size, 3, none.out()), 0);
  EXPECT_EQ(none.get(), 0u);
  IG_error_clear();
  // The same small file claiming a 30000 x 30000 canvas is forged: refused before anything
  // the size of the canvas is allocated.
  std::vector<uint8_t> forged = bytes;
  ASSERT_EQ(std::string(forged.begin() + 12, forged.begin() + 16), "VP8X");
  const uint8_t side[3] = {0x2F, 0x75, 0x00};  // 30000 - 1
  std::copy(side, side + 3, forged.begin() + 24);
  std::copy(side, side + 3, forged.begin() + 27);
  EXPECT_EQ(OV_load_memory(forged.data(), size, 1, none.out()), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
  EXPECT_EQ(none.get(), 0u);
  IG_error_clear();
}

TEST(Webp, OurFilesReadBackAsWritten) {
  for (const WriteCase& c : {WriteCase{"lossless 24", 24, IG_COMPRESSION_LOSSLESS, 0},
                             WriteCase{"lossless 4", 4, IG_COMPRESSION_LOSSLESS, 0},
                             WriteCase{"lossless 1", 1, IG_COMPRESSION_LOSSLESS, 0},
                             WriteCase{"lossy 24", 24, IG_COMPRESSION_LOSSY, 28}})
    expectReadsBackAsWritten(IG_FORMAT_WEBP, "webp", c);
}

// Blocks put in by webpmux come out of our writer as the chunks webpmux reads.
TEST(Webp, ProfileExifAndXmpTravelByteForByte) {
  const Blocks blocks{iccProfile("RGB "), exifBlock(1, false), xmpPacket()};
  expectBlocksTravel(IG_FORMAT_WEBP, IG_COMPRESSION_LOSSY, "webp", blocks);
  // The chunks as libwebp's demuxer finds them.
  TempDir dir;
  ScopedImage picture(makeImage(24, 16, 24)), loaded;
  ASSERT_EQ(IG_load_file(taggedWebp(dir, picture.get(), blocks).c_str(), loaded.out()), 0);
  EXPECT_EQ(differingPixels(loaded.get(), picture.get()), 0);
  const std::string saved = dir.file("saved.webp");
  ASSERT_EQ(IG_save_file(loaded.get(), saved.c_str(), IG_FORMAT_WEBP), 0);
  const std::vector<uint8_t> file = readFile(saved);
  EXPECT_EQ(chunkOf(file, "ICCP"), blocks.profile);
  EXPECT_EQ(chunkOf(file, "EXIF"), blocks.exif);
  EXPECT_EQ(chunkOf(file, "XMP "), blocks.xmp);
}

TEST(Webp, DamagedFilesAreRefusedWithoutAnImage) {
  ScopedImage picture(makeImage(64, 48, 24));
  const std::vector<uint8_t> bytes = writtenBytes(picture.get(), IG_FORMAT_WEBP, "webp");
  // A lossy bitstream has no checksum: damage shows where the frame's own header is broken.
  std::vector<uint8_t> corrupt = bytes;
  for (size_t i = 23; i < 26; ++i) corrupt[i] ^= 0xFF;  // the frame's start code
  // An extended header announcing a 16384 x 16384 canvas and nothing after it.
  const std::vector<uint8_t> huge = {'R', 'I', 'F', 'F', 22, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X',
                                     10, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x3F, 0, 0xFF, 0x3F, 0};
  expectRefused("webp", {{"truncated", firstPart(bytes, 2)}, {"corrupt", corrupt}, {"huge", huge}});
}

}  // namespace
