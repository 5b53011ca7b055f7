// TGA reading of every image type, depth, origin and run-length coding, hostile headers,
// files made by other programs, and the writer checked with their decoders.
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

struct Le {
  Bytes b = {};
  Le& u8(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Le& u16(uint32_t v) { return u8(v).u8(v >> 8); }
  Le& value(uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) u8(v >> (8 * i));
    return *this;
  }
};

struct Tga {
  int map_type = 0;
  int type = 2;
  int first = 0;
  int entry_bits = 0;
  std::vector<uint32_t> map = {};  // entries as stored, little-endian
  int depth = 24;
  int descriptor = 0;
  Bytes id = {};
  Grid pixels = {};  // stored values, top row first
  bool rle = false;
  int width = 0, height = 0;  // only with `coded`
  Bytes coded = {};           // pixel data as stored, instead of `pixels`
  Bytes tail = {};            // anything after the pixels
};

// All pixels in file order, as one stream of stored values.
std::vector<uint32_t> fileOrder(const Tga& t) {
  std::vector<uint32_t> out;
  const bool top_down = t.descriptor & 0x20, rtl = t.descriptor & 0x10;
  const size_t h = t.pixels.size();
  for (size_t i = 0; i < h; ++i) {
    std::vector<uint32_t> row = t.pixels[top_down ? i : h - 1 - i];
    if (rtl) std::reverse(row.begin(), row.end());
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Greedy packets over the whole stream, so that packets cross row ends.
Bytes encodeRle(const std::vector<uint32_t>& px, int bytes) {
  Le out;
  for (size_t i = 0; i < px.size();) {
    size_t run = 1;
    while (i + run < px.size() && run < 128 && px[i + run] == px[i]) ++run;
    if (run >= 2) {
      out.u8(0x80 | (run - 1)).value(px[i], bytes);
      i += run;
      continue;
    }
    size_t n = 1;
    while (i + n < px.size() && n < 128 && px[i + n] != px[i + n - 1]) ++n;
    if (i + n < px.size() && n > 1) --n;  // leave the start of the next run alone
    out.u8(n - 1);
    for (size_t k = 0; k < n; ++k) out.value(px[i + k], bytes);
    i += n;
  }
  return out.b;
}

Bytes build(const Tga& t) {
  const int w = t.pixels.empty() ? t.width : static_cast<int>(t.pixels[0].size());
  const int h = t.pixels.empty() ? t.height : static_cast<int>(t.pixels.size());
  const int entry_bytes = (t.entry_bits + 7) / 8, pb = (t.depth + 7) / 8;
  Le f;
  f.u8(t.id.size()).u8(t.map_type).u8(t.type + (t.rle ? 8 : 0));
  f.u16(t.first).u16(t.map.size()).u8(t.entry_bits);
  f.u16(0).u16(0).u16(w).u16(h).u8(t.depth).u8(t.descriptor);
  f.b.insert(f.b.end(), t.id.begin(), t.id.end());
  for (uint32_t e : t.map) f.value(e, entry_bytes);
  if (!t.coded.empty() || t.pixels.empty()) {
    f.b.insert(f.b.end(), t.coded.begin(), t.coded.end());
  } else if (t.rle) {
    const Bytes coded = encodeRle(fileOrder(t), pb);
    f.b.insert(f.b.end(), coded.begin(), coded.end());
  } else {
    for (uint32_t v : fileOrder(t)) f.value(v, pb);
  }
  f.b.insert(f.b.end(), t.tail.begin(), t.tail.end());
  return f.b;
}

Decoded decode(const Bytes& file) {
  return decodeFirstPage(ov::tgaCodec(), file);
}

// ---- Image types and depths ----------------------------------------------------------------

struct LayoutCase {
  const char* name;
  Tga tga;
  int loaded_bits;
  Grid expected = {};
};

// clang-format off
const LayoutCase kLayouts[] = {
    {"mapped_map24", {.map_type = 1, .type = 1, .entry_bits = 24,
                      .map = {0x102030, 0xFF8000, 0x00C0FF, 0x7F7F7F}, .depth = 8,
                      .pixels = {{0, 1, 2}, {3, 0, 1}}},
     8, {{0x102030, 0xFF8000, 0x00C0FF}, {0x7F7F7F, 0x102030, 0xFF8000}}},
    // Pixel values count from the first entry's value; values below it are black.
    {"mapped_map16_first2", {.map_type = 1, .type = 1, .first = 2, .entry_bits = 16,
                             .map = {0xFC00, 0x03E0}, .depth = 8, .pixels = {{2, 3, 0}, {3, 2, 1}}},
     8, {{0xFF0000, 0x00FF00, 0}, {0x00FF00, 0xFF0000, 0}}},
    {"mapped_map32_alpha", {.map_type = 1, .type = 1, .entry_bits = 32,
                            .map = {0xFF102030, 0x00FF0000, 0x80000000}, .depth = 8,
                            .descriptor = 8, .pixels = {{0, 1, 2}, {2, 1, 0}}},
     8, {{0x102030, 0xFFFFFF, 0x7F7F7F}, {0x7F7F7F, 0xFFFFFF, 0x102030}}},
    // 5 bits to 8: 16 -> 16 * 255 / 31 = 131.6 -> 0x84.
    {"true15", {.depth = 15, .pixels = {{0x7C00, 0x03E0, 0x001F}, {0x0210, 0, 0x7FFF}}},
     24, {{0xFF0000, 0x00FF00, 0x0000FF}, {0x008484, 0, 0xFFFFFF}}},
    {"true16_attribute_bit_ignored", {.depth = 16, .pixels = {{0xFC00, 0x03E0, 0x801F}, {0, 0x8000, 0xFFFF}}},
     24, {{0xFF0000, 0x00FF00, 0x0000FF}, {0, 0, 0xFFFFFF}}},
    {"true16_alpha_bit", {.depth = 16, .descriptor = 1, .pixels = {{0xFC00, 0x03E0, 0x801F}, {0, 0x8000, 0xFFFF}}},
     24, {{0xFF0000, 0xFFFFFF, 0x0000FF}, {0xFFFFFF, 0, 0xFFFFFF}}},
    {"true24", {.pixels = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0xABCDEF, 0}}},
     24, {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0xABCDEF, 0}}},
    // Alpha 128 over white: (0 * 128 + 255 * 127) / 255 = 127 -> 0x7F.
    {"true32_alpha", {.depth = 32, .descriptor = 8,
                      .pixels = {{0xFFFF0000, 0x80000000, 0x00123456}, {0xFF102030, 0xFF000000, 0x80FFFFFF}}},
     24, {{0xFF0000, 0x7F7F7F, 0xFFFFFF}, {0x102030, 0, 0xFFFFFF}}},
    {"true32_alpha_all_zero", {.depth = 32, .descriptor = 8,
                               .pixels = {{0xFF0000, 0x000000, 0x123456}, {0x102030, 0x00FF00, 0xFFFFFF}}},
     24, {{0xFF0000, 0, 0x123456}, {0x102030, 0x00FF00, 0xFFFFFF}}},
    {"true32_no_alpha_bits", {.depth = 32,
                              .pixels = {{0x80FF0000, 0x00000000, 0x01123456}, {0xFF102030, 0, 0}}},
     24, {{0xFF0000, 0, 0x123456}, {0x102030, 0, 0}}},
    {"grey8", {.type = 3, .depth = 8, .pixels = {{0, 0x80, 0xFF}, {0x12, 0x34, 0x56}}},
     8, {{0, 0x808080, 0xFFFFFF}, {0x121212, 0x343434, 0x565656}}},
    {"grey16_alpha", {.type = 3, .depth = 16, .descriptor = 8,
                      .pixels = {{0xFF40, 0x0040, 0x8000}, {0xFF00, 0xFFFF, 0x00FF}}},
     8, {{0x404040, 0xFFFFFF, 0x7F7F7F}, {0, 0xFFFFFF, 0xFFFFFF}}},
};
// clang-format on

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class TgaLayouts : public ::testing::TestWithParam<std::tuple<LayoutCase, bool>> {};

TEST_P(TgaLayouts, ReadsThePicture) {
  const auto& [c, rle] = GetParam();
  Tga t = c.tga;
  t.rle = rle;
  const Decoded d = decode(build(t));
  EXPECT_TRUE(d.detected);
  ASSERT_EQ(d.info_rc, 0);
  ASSERT_EQ(d.rc, 0);
  EXPECT_EQ(d.info.compression, rle ? IG_COMPRESSION_RLE : IG_COMPRESSION_NONE);
  EXPECT_EQ(d.info.bits_per_pixel, c.loaded_bits);
  EXPECT_EQ(d.dib.bitsPerPixel(), c.loaded_bits);
  EXPECT_EQ(d.info.width, 3);
  EXPECT_EQ(d.info.height, 2);
  EXPECT_EQ(coloursOf(d.dib), c.expected);
  if (t.type == 3) {
    EXPECT_TRUE(d.dib.isGrayRamp());
  }
}

INSTANTIATE_TEST_SUITE_P(Types, TgaLayouts,
                         ::testing::Combine(::testing::ValuesIn(kLayouts), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_rle" : "");
                         });

TEST(TgaRead, EveryOriginGivesTheSamePicture) {
  const Grid picture = {{0xFF0000, 0x00FF00, 0x0000FF, 0x111111},
                        {0x123456, 0xABCDEF, 0, 0xFFFFFF}};
  for (int descriptor : {0x00, 0x10, 0x20, 0x30}) {
    for (bool rle : {false, true}) {
      SCOPED_TRACE(std::to_string(descriptor) + (rle ? " rle" : ""));
      const Decoded d = decode(build({.descriptor = descriptor, .pixels = picture, .rle = rle}));
      ASSERT_EQ(d.rc, 0);
      EXPECT_EQ(coloursOf(d.dib), picture);
    }
  }
}

TEST(TgaRead, ImageIdIsSkippedAndTheFooterTolerated) {
  // An extension area, then the 26-byte footer: two offsets and the signature.
  Bytes tail(495 + 26, 0x55);
  std::fill(tail.end() - 26, tail.end(), 0);
  const std::string signature = "TRUEVISION-XFILE.";
  std::copy(signature.begin(), signature.end(), tail.end() - 18);
  const Grid picture = {{0x010203, 0x040506}};
  for (bool rle : {false, true}) {
    const Decoded d =
        decode(build({.id = Bytes(255, 'x'), .pixels = picture, .rle = rle, .tail = tail}));
    ASSERT_EQ(d.rc, 0);
    EXPECT_EQ(coloursOf(d.dib), picture);
  }
}

TEST(TgaRead, PacketsPastTheLastPixelAreNeverWritten) {
  // 2 x 2 grey, bottom row first: a run of 3 across the row end, then a raw packet of 128
  // of which one pixel is used.
  Bytes coded = {0x82, 0x40, 0x7F};
  coded.insert(coded.end(), 128, 0x90);
  const Decoded d =
      decode(build({.type = 3, .depth = 8, .rle = true, .width = 2, .height = 2, .coded = coded}));
  ASSERT_EQ(d.rc, 0);
  EXPECT_EQ(coloursOf(d.dib), (Grid{{0x404040, 0x909090}, {0x404040, 0x404040}}));
}

// ---- Detection and hostile files -----------------------------------------------------------

TEST(TgaDetect, TextAndOtherFormatsAreNeverClaimed) {
  for (const std::string& text : std::vector<std::string>{
           "Hello, world\n", "#include <stdio.h>\n", "\n\n\tindented",
           "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18", std::string(200, ' ')}) {
    Bytes b(text.begin(), text.end());
    b.resize(std::max<size_t>(b.size(), 64), 'a');
    EXPECT_FALSE(ov::tgaCodec().detect(ov::Bytes(b.data(), b.size()))) << text;
  }
  TempDir dir;
  ScopedImage image(makeImage(16, 8, 8));
  for (int format : {IG_FORMAT_BMP, IG_FORMAT_PNG, IG_FORMAT_GIF, IG_FORMAT_TIF, IG_FORMAT_PCX,
                     IG_FORMAT_RAS, IG_FORMAT_SGI, IG_FORMAT_XWD}) {
    const std::string path = dir.file("other" + std::to_string(format));
    ASSERT_EQ(IG_save_file(image.get(), path.c_str(), format), 0);
    const Bytes b = readFile(path);
    EXPECT_FALSE(ov::tgaCodec().detect(ov::Bytes(b.data(), b.size()))) << format;
  }
}

Bytes valid(bool rle = false) {
  return build({.pixels = {{1, 2, 3}, {4, 5, 6}}, .rle = rle});
}

Bytes patched(Bytes b, size_t at, std::initializer_list<uint8_t> bytes) {
  for (uint8_t v : bytes) b[at++] = v;
  return b;
}

Bytes cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

struct BadCase {
  const char* name;
  Bytes file = {};
};

// clang-format off
const std::vector<BadCase>& badCases() {
  static const std::vector<BadCase> cases = {
      {"header_only", cut(valid(), 18)},
      {"cut_in_pixels", cut(valid(), valid().size() - 1)},
      {"rle_cut_in_packet", cut(valid(true), valid(true).size() - 1)},
      {"map_type_2", patched(valid(), 1, {2})},
      {"image_type_4", patched(valid(), 2, {4})},
      {"depth_7", patched(valid(), 16, {7})},
      {"mapped_24_bits", patched(valid(), 2, {1})},
      {"map_without_type", patched(valid(), 5, {4, 0})},
      {"map_entry_size_12", build({.map_type = 1, .type = 1, .entry_bits = 12, .map = {1}, .depth = 8,
                                   .pixels = {{0}}})},
      {"map_past_end", patched(build({.map_type = 1, .type = 1, .entry_bits = 24, .map = {1}, .depth = 8,
                                      .pixels = {{0}}}), 5, {0xFF, 0x7F})},
      {"id_past_end", patched(valid(), 0, {200})},
      {"zero_width", patched(valid(), 12, {0, 0})},
      // 30000 x 30000 would take 2.7 GB; 40 bytes of runs give at most 1280 pixels.
      {"rle_bomb", build({.rle = true, .width = 30000, .height = 30000, .coded = Bytes(40, 0xFF)})},
      {"plain_past_end", patched(valid(), 12, {0x30, 0x75, 0x30, 0x75})},
      {"too_large", patched(valid(), 12, {0xFF, 0xFF, 0xFF, 0xFF})},
  };
  return cases;
}
// clang-format on

TEST(TgaRead, HostileFilesAreRefused) {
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

// ImageMagick keeps a TGA's origin as orientation only: -auto-orient applies it. 16-bit
// output avoids its own rounding to 8 bits.
constexpr const char* kMagick =
    "convert {in} -auto-orient -background white -alpha remove -alpha off -depth 16 ppm:{out}";
constexpr const char* kNetpbm = "tgatoppm {in} > {out}";
constexpr const char* kGm = "gm convert {in} ppm:{out}";

// clang-format off
const ToolCase kTools[] = {
    {"magick_24", 24, "convert {in} tga:{out}", kMagick, 0, 24},
    {"magick_24_rle", 24, "convert {in} -compress RLE tga:{out}", kNetpbm, 7, 24},
    {"magick_palette", 8, "convert {in} -type Palette tga:{out}", kNetpbm, 0, 8},
    {"magick_palette_rle", 8, "convert {in} -type Palette -compress RLE tga:{out}", kMagick, 7, 8},
    {"magick_grey", 24, "convert {in} -colorspace gray tga:{out}", kNetpbm, 0, 8},
    {"magick_grey_rle", 24, "convert {in} -colorspace gray -compress RLE tga:{out}", kMagick, 7, 8},
    {"magick_alpha_32", 24, "convert {in} -alpha set -channel A -fx 'i/w' +channel tga:{out}", kMagick, 0, 24},
    {"magick_top_down", 24, "convert {in} -orient TopLeft tga:{out}", kMagick, 0, 24},
    {"gm_24", 24, "gm convert {in} tga:{out}", kGm, 0, 24},
    {"netpbm_rle", 24, "pngtopam {in} | pamtotga > {out} 2>/dev/null", kMagick, 7, 24},
    {"netpbm_plain", 24, "pngtopam {in} | pamtotga -norle > {out} 2>/dev/null", kMagick, 0, 24},
    {"netpbm_mapped", 4, "pngtopam {in} | pamtotga -cmap > {out} 2>/dev/null", kMagick, 7, 8},
    {"netpbm_grey", 24, "pngtopam {in} | ppmtopgm | pamtotga -norle > {out} 2>/dev/null", kMagick, 0, 8},
};
// clang-format on

class TgaFromTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(TgaFromTools, LoadsWithTheToolsPixels) {
  expectLoadsAsTheToolDecodes(GetParam(), IG_FORMAT_TGA, "tga");
}

INSTANTIATE_TEST_SUITE_P(Programs, TgaFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Writing -------------------------------------------------------------------------------

struct WriteCase {
  const char* name;
  int bits;
  Pattern pattern;
  int compression;
  uint8_t image_type;
};

const WriteCase kWrites[] = {
    {"palette", 8, Pattern::kColourful, 0, 1},
    {"palette_rle", 8, Pattern::kColourful, 7, 9},
    {"grey", 8, Pattern::kGray, 0, 3},
    {"grey_rle", 8, Pattern::kGray, 7, 11},
    {"true_colour", 24, Pattern::kColourful, 0, 2},
    {"true_colour_rle", 24, Pattern::kColourful, 7, 10},
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class TgaWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(TgaWrite, OtherProgramsReadTheSamePixels) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("ours.tga");
  ScopedImage image(makeImage(37, 23, c.bits, c.pattern));
  ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_SAVE_CODE(IG_FORMAT_TGA, c.compression)), 0);
  const Bytes b = readFile(path);
  ASSERT_GT(b.size(), 18u);
  EXPECT_EQ(b[2], c.image_type);
  for (const char* decoder : {kMagick, kNetpbm, kGm}) {
    SCOPED_TRACE(decoder);
    const auto theirs = decodeWith(decoder, path, dir.path());
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(differingPixels(image.get(), *theirs), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, TgaWrite, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
