// SGI reading of every channel count, value size, dimension and storage, hostile headers and
// RLE tables, files made by other programs, and the writer checked with their decoders.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "codec_page.h"
#include "codecs/codec.h"
#include "external_tools.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

using Bytes = std::vector<uint8_t>;

void putBe(Bytes& b, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint16_t be16At(const Bytes& b, size_t at) {
  return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

struct Sgi {
  bool rle = false;
  int bpc = 1;
  int dimension = 3;
  uint32_t colormap = 0;
  std::vector<Grid> planes = {};  // one picture per channel
};

// Repeat packets for runs of two or more, literal packets otherwise, a zero at the end.
Bytes encodeRow(const std::vector<uint32_t>& v, int bpc) {
  Bytes out;
  for (size_t x = 0; x < v.size();) {
    size_t run = 1;
    while (x + run < v.size() && run < 127 && v[x + run] == v[x]) ++run;
    if (run >= 2) {
      putBe(out, static_cast<uint32_t>(run), bpc);
      putBe(out, v[x], bpc);
      x += run;
      continue;
    }
    size_t n = 1;
    while (x + n < v.size() && n < 127 && v[x + n] != v[x + n - 1]) ++n;
    if (x + n < v.size() && n > 1) --n;
    putBe(out, static_cast<uint32_t>(0x80 | n), bpc);
    for (size_t k = 0; k < n; ++k) putBe(out, v[x + k], bpc);
    x += n;
  }
  putBe(out, 0, bpc);
  return out;
}

Bytes header(int rle, int bpc, int dimension, int w, int h, int z, uint32_t colormap) {
  Bytes b;
  putBe(b, 474, 2);
  b.push_back(static_cast<uint8_t>(rle));
  b.push_back(static_cast<uint8_t>(bpc));
  for (int v : {dimension, w, h, z}) putBe(b, static_cast<uint32_t>(v), 2);
  putBe(b, 0, 4);
  putBe(b, bpc == 1 ? 255 : 65535, 4);
  b.resize(104, 0);
  putBe(b, colormap, 4);
  b.resize(512, 0);
  return b;
}

Bytes build(const Sgi& s) {
  const int z = static_cast<int>(s.planes.size());
  const int h = static_cast<int>(s.planes[0].size()), w = static_cast<int>(s.planes[0][0].size());
  Bytes f = header(s.rle, s.bpc, s.dimension, w, h, z, s.colormap);
  std::vector<Bytes> rows;  // bottom row first, plane after plane
  for (const Grid& plane : s.planes)
    for (int r = h - 1; r >= 0; --r) {
      Bytes row;
      if (s.rle) {
        row = encodeRow(plane[r], s.bpc);
      } else {
        for (uint32_t v : plane[r]) putBe(row, v, s.bpc);
      }
      rows.push_back(row);
    }
  if (s.rle) {
    uint32_t at = static_cast<uint32_t>(512 + 8 * rows.size());
    for (const Bytes& row : rows) putBe(f, at, 4), at += static_cast<uint32_t>(row.size());
    for (const Bytes& row : rows) putBe(f, static_cast<uint32_t>(row.size()), 4);
  }
  for (const Bytes& row : rows) f.insert(f.end(), row.begin(), row.end());
  return f;
}

Decoded decode(const Bytes& file) {
  return decodeFirstPage(ov::sgiCodec(), file);
}

// ---- Channels, value sizes and dimensions --------------------------------------------------

struct LayoutCase {
  const char* name;
  Sgi sgi;
  int loaded_bits;
  Grid expected = {};
};

constexpr uint32_t W = 0xFFFFFF;
const Grid kRed = {{0xFF, 0x00, 0x12}, {0x80, 0x80, 0x80}};
const Grid kGreen = {{0x00, 0xFF, 0x34}, {0x80, 0x80, 0x00}};
const Grid kBlue = {{0x00, 0x00, 0x56}, {0x80, 0x80, 0xFF}};
const Grid kAlpha = {{0xFF, 0x00, 0xFF}, {0x80, 0x80, 0x80}};

// clang-format off
const LayoutCase kLayouts[] = {
    {"grey", {.dimension = 2, .planes = {kRed}}, 8,
     {{W, 0, 0x121212}, {0x808080, 0x808080, 0x808080}}},
    // Alpha 128 over white: (0x80 * 128 + 255 * 127) / 255 = 191 -> 0xBF.
    {"grey_alpha", {.planes = {kRed, kAlpha}}, 8,
     {{W, W, 0x121212}, {0xBFBFBF, 0xBFBFBF, 0xBFBFBF}}},
    {"rgb", {.planes = {kRed, kGreen, kBlue}}, 24,
     {{0xFF0000, 0x00FF00, 0x123456}, {0x808080, 0x808080, 0x8000FF}}},
    {"rgba", {.planes = {kRed, kGreen, kBlue, kAlpha}}, 24,
     {{0xFF0000, W, 0x123456}, {0xBFBFBF, 0xBFBFBF, 0xBF7FFF}}},
    // 16-bit values to 8: 0x8000 -> 128, 0x1234 -> 18.
    {"rgb_16bit", {.bpc = 2, .planes = {{{0xFFFF, 0x8000, 0x1234}}, {{0, 0x8000, 0xFFFF}}, {{0, 0, 0x0101}}}},
     24, {{0xFF0000, 0x808000, 0x12FF01}}},
    {"one_row", {.dimension = 1, .planes = {{{1, 2, 3}}}}, 8, {{0x010101, 0x020202, 0x030303}}},
};
// clang-format on

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class SgiLayouts : public ::testing::TestWithParam<std::tuple<LayoutCase, bool>> {};

TEST_P(SgiLayouts, ReadsThePicture) {
  const auto& [c, rle] = GetParam();
  Sgi s = c.sgi;
  s.rle = rle;
  const Decoded d = decode(build(s));
  EXPECT_TRUE(d.detected);
  ASSERT_EQ(d.info_rc, 0);
  ASSERT_EQ(d.rc, 0);
  EXPECT_EQ(d.info.compression, rle ? IG_COMPRESSION_RLE : IG_COMPRESSION_NONE);
  EXPECT_EQ(d.info.bits_per_pixel, c.loaded_bits);
  EXPECT_EQ(d.dib.bitsPerPixel(), c.loaded_bits);
  EXPECT_EQ(coloursOf(d.dib), c.expected);
  if (c.loaded_bits == 8) {
    EXPECT_TRUE(d.dib.isGrayRamp());
  }
}

INSTANTIATE_TEST_SUITE_P(Channels, SgiLayouts,
                         ::testing::Combine(::testing::ValuesIn(kLayouts), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_rle" : "");
                         });

TEST(SgiRead, RowsMayShareTheirCodedData) {
  // Two rows of a 4 x 2 grey image point at one coded row without its end marker.
  Bytes f = header(1, 1, 2, 4, 2, 1, 0);
  for (uint32_t v : {528u, 528u, 4u, 4u}) putBe(f, v, 4);
  f.insert(f.end(), {0x03, 0x40, 0x81, 0x90});
  const Decoded d = decode(f);
  ASSERT_EQ(d.rc, 0);
  const std::vector<uint32_t> row = {0x404040, 0x404040, 0x404040, 0x909090};
  EXPECT_EQ(coloursOf(d.dib), (Grid{row, row}));
}

// ---- Hostile files -------------------------------------------------------------------------

Bytes valid(bool rle = false) {
  return build({.rle = rle, .planes = {kRed, kGreen, kBlue}});
}

Bytes patched(Bytes b, size_t at, std::initializer_list<uint8_t> bytes) {
  for (uint8_t v : bytes) b[at++] = v;
  return b;
}

Bytes cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

// An RLE grey image of `w` x `h` whose every row is `coded`, each with its own copy.
Bytes rleWithRows(int w, int h, const Bytes& coded) {
  Bytes f = header(1, 1, 2, w, h, 1, 0);
  const auto first = static_cast<uint32_t>(512 + 8 * h);
  for (int r = 0; r < h; ++r) putBe(f, first + static_cast<uint32_t>(r * coded.size()), 4);
  for (int r = 0; r < h; ++r) putBe(f, static_cast<uint32_t>(coded.size()), 4);
  for (int r = 0; r < h; ++r) f.insert(f.end(), coded.begin(), coded.end());
  return f;
}

// A grey image of 30000 x 3000 whose rows all point at the same 4 bytes.
Bytes sharedRowBomb() {
  Bytes f = header(1, 1, 2, 30000, 3000, 1, 0);
  for (int r = 0; r < 3000; ++r) putBe(f, 512 + 8 * 3000, 4);
  for (int r = 0; r < 3000; ++r) putBe(f, 4, 4);
  f.insert(f.end(), {0x7F, 0x01, 0x7F, 0x01});
  return f;
}

struct BadCase {
  const char* name;
  Bytes file = {};
};

// clang-format off
const std::vector<BadCase>& badCases() {
  static const std::vector<BadCase> cases = {
      {"header_cut", cut(valid(), 300)},
      {"verbatim_cut", cut(valid(), valid().size() - 1)},
      {"tables_cut", cut(valid(true), 540)},
      {"storage_2", patched(valid(), 2, {2})},
      {"bpc_3", patched(valid(), 3, {3})},
      {"dimension_4", patched(valid(), 4, {0, 4})},
      {"zsize_5", patched(valid(), 10, {0, 5})},
      {"zsize_0", patched(valid(), 10, {0, 0})},
      {"colormap_file", patched(valid(), 104, {0, 0, 0, 3})},
      {"zero_width", patched(valid(), 6, {0, 0})},
      {"too_large", patched(valid(), 6, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"offset_into_header", patched(valid(true), 512, {0, 0, 0, 0})},
      {"offset_past_end", patched(valid(true), 512, {0, 1, 0, 0})},
      {"length_past_end", patched(valid(true), 512 + 4 * 6, {0, 1, 0, 0})},
      {"run_past_row_end", rleWithRows(3, 2, {0x04, 0x10, 0x00})},
      {"literal_past_row_end", rleWithRows(3, 2, {0x84, 1, 2, 3, 4, 0x00})},
      {"row_short", rleWithRows(3, 2, {0x02, 0x10, 0x00, 0x00})},
      {"literal_cut", rleWithRows(3, 1, {0x01, 0x10, 0x83, 1})},
      {"rows_too_short_for_width", sharedRowBomb()},
  };
  return cases;
}
// clang-format on

TEST(SgiRead, HostileFilesAreRefused) {
  for (const BadCase& c : badCases()) {
    SCOPED_TRACE(c.name);
    OV_IMAGE image = 0;
    EXPECT_EQ(OV_load_memory(c.file.data(), static_cast<uint32_t>(c.file.size()), 1, &image), 1);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
    EXPECT_EQ(image, 0u);
    if (image) IG_image_delete(image);
  }
}

// ---- Files made by other programs ----------------------------------------------------------

using ToolCase = ToolMadeFile;

constexpr const char* kMagick = "convert {in} -background white -alpha remove -alpha off ppm:{out}";
constexpr const char* kNetpbm = "sgitopnm {in} > {out} 2>/dev/null";
constexpr const char* kGm = "gm convert {in} ppm:{out}";

// clang-format off
const ToolCase kTools[] = {
    {"magick_rgb", 24, "convert {in} -compress None sgi:{out}", kNetpbm, 0, 24},
    {"magick_rgb_rle", 24, "convert {in} -compress RLE sgi:{out}", kNetpbm, 7, 24},
    {"magick_16bit", 24, "convert {in} -depth 16 sgi:{out}", kNetpbm, 0, 24},
    {"magick_grey_rle", 24, "convert {in} -colorspace gray -compress RLE sgi:{out}", kNetpbm, 7, 8},
    {"magick_rgba_rle", 24, "convert {in} -alpha set -channel A -fx 'i/w' +channel -depth 8 -compress RLE sgi:{out}",
     kMagick, 7, 24},
    {"gm_rgb_rle", 24, "gm convert {in} -compress RLE sgi:{out}", kGm, 7, 24},
    {"netpbm_rle", 24, "pngtopam {in} | pnmtosgi > {out} 2>/dev/null", kMagick, 7, 24},
    {"netpbm_verbatim", 24, "pngtopam {in} | pnmtosgi -verbatim > {out} 2>/dev/null", kMagick, 0, 24},
    {"netpbm_grey", 8, "pngtopam {in} | ppmtopgm | pnmtosgi > {out} 2>/dev/null", kMagick, 7, 8},
};
// clang-format on

class SgiFromTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(SgiFromTools, LoadsWithTheToolsPixels) {
  expectLoadsAsTheToolDecodes(GetParam(), IG_FORMAT_SGI, "sgi");
}

INSTANTIATE_TEST_SUITE_P(Programs, SgiFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Writing -------------------------------------------------------------------------------

struct WriteCase {
  const char* name;
  int bits;
  Pattern pattern;
  int compression;
  int channels;
};

const WriteCase kWrites[] = {
    {"palette", 8, Pattern::kColourful, 0, 3},
    {"palette_rle", 8, Pattern::kColourful, 7, 3},
    {"grey", 8, Pattern::kGray, 0, 1},
    {"grey_rle", 8, Pattern::kGray, 7, 1},
    {"true_colour", 24, Pattern::kColourful, 0, 3},
    {"true_colour_rle", 24, Pattern::kColourful, 7, 3},
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class SgiWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SgiWrite, OtherProgramsReadTheSamePixels) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("ours.sgi");
  ScopedImage image(makeImage(37, 23, c.bits, c.pattern));
  ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_SAVE_CODE(IG_FORMAT_SGI, c.compression)), 0);
  const Bytes b = readFile(path);
  ASSERT_GT(b.size(), 512u);
  EXPECT_EQ(b[2], c.compression ? 1 : 0);
  EXPECT_EQ(be16At(b, 4), c.channels == 1 ? 2 : 3);
  EXPECT_EQ(be16At(b, 10), c.channels);
  if (!c.compression) {
    EXPECT_EQ(b.size(), 512u + 37 * 23 * c.channels);
  }
  for (const char* decoder : {kMagick, kNetpbm, kGm}) {
    SCOPED_TRACE(decoder);
    const auto theirs = decodeWith(decoder, path, dir.path());
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(differingPixels(image.get(), *theirs), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, SgiWrite, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
