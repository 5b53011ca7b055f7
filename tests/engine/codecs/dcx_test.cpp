// DCX: multi-page files made by ImageMagick and GraphicsMagick, pages through the public
// calls, our files in another reader, and hostile page tables.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "external_tools.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kMagic = 0x3ADE68B1;

void putLe32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

// Three pages of different sizes and depths, as PNG files.
std::vector<std::string> pagePictures(const TempDir& dir) {
  struct Page {
    int w, h, bits;
  };
  std::vector<std::string> paths;
  for (const Page p : {Page{37, 23, 24}, Page{30, 20, 8}, Page{25, 15, 1}}) {
    paths.push_back(dir.file("page" + std::to_string(paths.size()) + ".png"));
    ScopedImage image(makeImage(p.w, p.h, p.bits));
    EXPECT_EQ(IG_save_file(image.get(), paths.back().c_str(), IG_FORMAT_PNG), 0);
  }
  return paths;
}

class DcxFromTools : public ::testing::TestWithParam<const char*> {};

TEST_P(DcxFromTools, EveryPageHasTheToolsPixels) {
  TempDir dir;
  const auto pictures = pagePictures(dir);
  const std::string dcx = dir.file("pages.dcx");
  std::string command = GetParam();
  for (const std::string& p : pictures) command += " " + quoted(p);
  ASSERT_TRUE(runCommand(command + " " + quoted(dcx)));

  const int fd = open(dcx.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int32_t pages = 0;
  EXPECT_EQ(IG_page_count_get_FD(fd, 0, &pages), 0);
  EXPECT_EQ(pages, 3);
  const char* sizes[] = {"37x23", "30x20", "25x15"};
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    int32_t format = 0, compression = 0;
    OV_IMAGE_INFO info{};
    ASSERT_EQ(IG_info_get_FD(fd, 0, page, &format, &compression, &info), 0);
    EXPECT_EQ(format, IG_FORMAT_DCX);
    EXPECT_EQ(compression, IG_COMPRESSION_RLE);
    EXPECT_EQ(std::to_string(info.width) + "x" + std::to_string(info.height), sizes[page - 1]);
    ScopedImage image;
    ASSERT_EQ(IG_load_FD(fd, 0, page, image.out()), 0);
    // GraphicsMagick is the reference: ImageMagick 6.9 reads 0 as white in 1-bit pages, against
    // the header palette that it writes itself (black, white) and that netpbm follows.
    const auto reference = decodeWith(
        "gm convert {in}'[" + std::to_string(page - 1) + "]' ppm:{out}", dcx, dir.path());
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(differingPixels(image.get(), *reference), 0);
  }
  OV_IMAGE none = 0;
  EXPECT_EQ(IG_load_FD(fd, 0, 4, &none), 1);
  EXPECT_EQ(takeErrorCode(), IGE_PAGE_NOT_FOUND);
  EXPECT_EQ(IG_info_get_FD(fd, 0, 4, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(takeErrorCode(), IGE_PAGE_NOT_FOUND);
  close(fd);
}

INSTANTIATE_TEST_SUITE_P(Writers, DcxFromTools, ::testing::Values("convert", "gm convert"),
                         [](const auto& info) {
                           return std::string(info.param) == "convert" ? "ImageMagick"
                                                                       : "GraphicsMagick";
                         });

class DcxInOtherReaders : public ::testing::TestWithParam<int> {};

TEST_P(DcxInOtherReaders, GraphicsMagickSeesOurPage) {
  TempDir dir;
  const std::string dcx = dir.file("ours.dcx");
  ScopedImage image(makeImage(37, 23, GetParam()));
  ASSERT_EQ(IG_save_file(image.get(), dcx.c_str(), IG_FORMAT_DCX), 0);
  const Bytes b = readFile(dcx);
  ASSERT_GT(b.size(), 4100u + 128u);
  // Magic, one page right after the full table of 1024 slots, then zeros.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 12),
            (Bytes{0xB1, 0x68, 0xDE, 0x3A, 0x04, 0x10, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(b[4100], 0x0A);
  const auto reference = decodeWith("gm convert {in} ppm:{out}", dcx, dir.path());
  ASSERT_TRUE(reference.has_value());
  EXPECT_EQ(differingPixels(image.get(), *reference), 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, DcxInOtherReaders, ::testing::Values(1, 4, 8, 24),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

// ---- Hand-made page tables ------------------------------------------------------------------

// A small PCX picture of our own, `bits` deep.
Bytes pcxPage(int bits, int width = 5) {
  TempDir dir;
  const std::string path = dir.file("page.pcx");
  ScopedImage image(makeImage(width, 3, bits));
  EXPECT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_PCX), 0);
  return readFile(path);
}

// Magic, the given slots, then the pages one after the other.
Bytes dcx(const std::vector<uint32_t>& slots, const std::vector<Bytes>& pages) {
  Bytes b;
  putLe32(b, kMagic);
  for (uint32_t s : slots) putLe32(b, s);
  for (const Bytes& p : pages) b.insert(b.end(), p.begin(), p.end());
  return b;
}

int pageCount(const Bytes& file, int32_t& count) {
  TempDir dir;
  writeFile(dir.file("f.dcx"), file);
  const int fd = open(dir.file("f.dcx").c_str(), O_RDONLY);
  const int rc = IG_page_count_get_FD(fd, 0, &count);
  close(fd);
  return rc;
}

TEST(DcxRead, CompactTableWithPagesOfEveryDepth) {
  const std::vector<Bytes> pages = {pcxPage(8), pcxPage(1, 9), pcxPage(24)};
  const uint32_t first = 4 + 4 * 4;  // three offsets and the terminating zero
  const uint32_t second = first + static_cast<uint32_t>(pages[0].size());
  const uint32_t third = second + static_cast<uint32_t>(pages[1].size());
  const Bytes file = dcx({first, second, third, 0}, pages);
  int32_t count = 0;
  ASSERT_EQ(pageCount(file, count), 0);
  EXPECT_EQ(count, 3);
  const char* shapes[] = {"5x3x8", "9x3x1", "5x3x24"};
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    ScopedImage image;
    ASSERT_EQ(OV_load_memory(file.data(), static_cast<uint32_t>(file.size()), page, image.out()),
              0);
    EXPECT_EQ(shapeOf(image.get()), shapes[page - 1]);
    ScopedImage expected(makeImage(page == 2 ? 9 : 5, 3, page == 1 ? 8 : page == 2 ? 1 : 24));
    EXPECT_EQ(differingPixels(image.get(), expected.get()), 0);
  }
}

TEST(DcxRead, AtMost1023PagesAreRead) {
  // 1024 slots, none zero, all naming the one page after the table.
  const Bytes file = dcx(std::vector<uint32_t>(1024, 4 + 4 * 1024), {pcxPage(4)});
  int32_t count = 0;
  ASSERT_EQ(pageCount(file, count), 0);
  EXPECT_EQ(count, 1023);
  ScopedImage last;
  EXPECT_EQ(OV_load_memory(file.data(), static_cast<uint32_t>(file.size()), 1023, last.out()), 0);
}

TEST(DcxRead, HostileTablesAreRefused) {
  const Bytes page = pcxPage(8);
  const uint32_t after = 4 + 4 * 2;
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"magic_only", dcx({}, {})},
      {"no_pages", dcx({0, 0}, {page})},
      {"table_without_end", dcx({8}, {})},
      {"offset_past_the_end", dcx({after + 100000, 0}, {page})},
      {"offset_at_the_end", dcx({after + static_cast<uint32_t>(page.size()), 0}, {page})},
      {"offset_inside_the_table", dcx({4, 0}, {page})},
      {"second_offset_overlaps_the_table", dcx({after + 4, 6, 0}, {page})},
      {"page_is_no_pcx", dcx({after, 0}, {Bytes(200, 0x55)})},
      {"page_cut", dcx({after, 0}, {Bytes(page.begin(), page.begin() + 140)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OV_IMAGE image = 0;
    EXPECT_EQ(OV_load_memory(c.file.data(), static_cast<uint32_t>(c.file.size()), 1, &image), 1);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
    EXPECT_EQ(image, 0u);
  }
}

}  // namespace
