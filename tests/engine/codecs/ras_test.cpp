// Sun raster reading of every depth, colour map and the byte encoding, hostile headers,
// files made by other programs, and the writer checked with their decoders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec_page.h"
#include "codecs/codec.h"
#include "external_tools.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v most significant byte first, so 0x01020304 becomes 01 02 03 04, the byte order of
// every header word that build writes.
void putBe32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// Reads the big-endian word at byte offset `at`; the caller must make sure that at + 3 is inside
// b. Only the first byte is widened to uint32_t so that its shift by 24 stays unsigned; the other
// shifts fit in int.
uint32_t be32At(const Bytes& b, size_t at) {
  return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// Describes one raster file for build. When `pixels` is not empty it gives the size and the data;
// otherwise `width`, `height` and `coded` are written as they stand. The defaults make an 8-bit,
// plain file with no colour map.
struct Ras {
  int depth = 8;
  // Type 2 makes build run-encode the pixel data. Only type 3 makes storedRow write 24- and 32-bit
  // colours as R,G,B; every other type, 2 included, writes B,G,R.
  uint32_t type = 1;
  uint32_t map_type = 0;
  std::vector<uint32_t> map = {};  // 0xRRGGBB, stored as planes of red, green and blue
  Bytes raw_map = {};              // stored as it is (map type 2)
  Grid pixels = {};                // 1: bits, 8: indexes, 24: 0xRRGGBB, 32: 0xXXRRGGBB
  int width = 0, height = 0;       // only with `coded`
  Bytes coded = {};                // pixel data as stored, instead of `pixels`
};

// One row as stored, padded to 16 bits.
Bytes storedRow(const Ras& r, const std::vector<uint32_t>& row) {
  // At depth 1 the bits are packed into bytes here. The loop below then adds nothing, because none
  // of its depth tests match 1.
  Bytes b;
  const bool rgb = r.type == 3;
  // Pixel 0 goes to the top bit: the row {1, 0, 1} packs to 0xA0 in one byte, which the padding
  // step then makes two.
  if (r.depth == 1) {
    b.assign((row.size() + 7) / 8, 0);
    for (size_t x = 0; x < row.size(); ++x) b[x / 8] |= static_cast<uint8_t>(row[x] << (7 - x % 8));
  }
  // Depth 8 stores the low byte as an index. Depth 32 stores the top byte first, then three colour
  // bytes. For 0x123456 at depth 24, type 1 gives 56 34 12 and type 3 gives 12 34 56.
  for (uint32_t v : row) {
    const uint8_t red = v >> 16, green = v >> 8, blue = v;
    if (r.depth == 8) b.push_back(static_cast<uint8_t>(v));
    if (r.depth == 32) b.push_back(static_cast<uint8_t>(v >> 24));
    if (r.depth >= 24) {
      b.push_back(rgb ? red : blue);
      b.push_back(green);
      b.push_back(rgb ? blue : red);
    }
  }
  // Rows have even lengths: three 8-bit pixels take 3 bytes plus one pad byte, and three 24-bit
  // pixels take 9 plus one.
  if (b.size() % 2) b.push_back(0);
  return b;
}

// The byte encoding over the whole stream, so that runs cross row ends.
Bytes encodeRuns(const Bytes& data) {
  // Counts runs of equal bytes, up to 256 long. A run of three or more, or any 0x80, becomes 0x80,
  // count minus one, value. A lone 0x80 becomes 80 00 with no value byte. Shorter runs of other
  // bytes are copied as they are. So five 0x11 give 80 04 11, and two 0x80 give 80 01 80.
  Bytes out;
  for (size_t i = 0; i < data.size();) {
    size_t run = 1;
    while (i + run < data.size() && run < 256 && data[i + run] == data[i]) ++run;
    if (run >= 3 || data[i] == 0x80) {
      out.insert(out.end(), {0x80, static_cast<uint8_t>(run - 1)});
      if (run > 1) out.push_back(data[i]);
    } else {
      out.insert(out.end(), run, data[i]);
    }
    i += run;
  }
  return out;
}

// Takes the width from the first pixel row, so every row must be as long as the first. Empty
// pixels fall back to the explicit width and height.
Bytes build(const Ras& r) {
  const int w = r.pixels.empty() ? r.width : static_cast<int>(r.pixels[0].size());
  const int h = r.pixels.empty() ? r.height : static_cast<int>(r.pixels.size());
  // The `coded` bytes are kept as they are. When pixels are given, `coded` is expected to be
  // empty, and the stored rows are appended after it.
  Bytes data = r.coded;
  if (r.pixels.size()) {
    for (const auto& row : r.pixels) {
      const Bytes s = storedRow(r, row);
      data.insert(data.end(), s.begin(), s.end());
    }
    // The whole stream is encoded after the rows are joined, so runs can cross row ends and pad
    // bytes.
    if (r.type == 2) data = encodeRuns(data);
  }
  // The map is the raw bytes followed by three planes: all reds, then all greens, then all blues.
  // For example, {0x00FF00, 0x0000FF} gives 00 00 FF 00 00 FF.
  Bytes map = r.raw_map;
  for (int plane = 2; plane >= 0; --plane)
    for (uint32_t c : r.map) map.push_back(static_cast<uint8_t>(c >> (8 * plane)));
  Bytes f;
  // Eight header words: the first constant, then width, height, depth, the stored data length,
  // type, map type and map length in bytes. The data length is counted after any encoding.
  for (uint32_t v : {0x59A66A95u, static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                     static_cast<uint32_t>(r.depth), static_cast<uint32_t>(data.size()), r.type,
                     r.map_type, static_cast<uint32_t>(map.size())})
    putBe32(f, v);
  // The map sits right after the 32-byte header, and the pixel data follows it.
  f.insert(f.end(), map.begin(), map.end());
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// Decodes only the first page with the raster codec, and returns both the header info and the
// loaded picture.
Decoded decode(const Bytes& file) {
  return decodeFirstPage(ov::rasCodec(), file);
}

// ---- Depths and colour maps ----------------------------------------------------------------

struct LayoutCase {
  const char* name;
  Ras ras;
  // The depth that both the header info and the loaded picture must report.
  int loaded_bits;
  Grid expected = {};
};

// White, as 0xRRGGBB. In the bilevel cases without a map, a set bit reads as black and a clear bit
// reads as white.
constexpr uint32_t W = 0xFFFFFF;

// clang-format off
const LayoutCase kLayouts[] = {
    {"bilevel", {.depth = 1, .pixels = {{1, 0, 1}, {0, 0, 1}}}, 1, {{0, W, 0}, {W, W, 0}}},
    {"bilevel_map", {.depth = 1, .map_type = 1, .map = {0x00FF00, 0x0000FF}, .pixels = {{1, 0, 1}, {0, 0, 1}}},
     1, {{0x0000FF, 0x00FF00, 0x0000FF}, {0x00FF00, 0x00FF00, 0x0000FF}}},
    {"grey_without_map", {.pixels = {{0, 0x80, 0xFF}, {0x12, 0x80, 0x80}}},
     8, {{0, 0x808080, W}, {0x121212, 0x808080, 0x808080}}},
    // Indexes past the map's end are black.
    {"mapped", {.map_type = 1, .map = {0x102030, 0xFF8000, 0x00C0FF}, .pixels = {{0, 1, 2}, {3, 2, 2}}},
     8, {{0x102030, 0xFF8000, 0x00C0FF}, {0, 0x00C0FF, 0x00C0FF}}},
    {"raw_map_skipped", {.map_type = 2, .raw_map = {1, 2, 3, 4, 5}, .pixels = {{0, 0x40, 0x40}, {1, 1, 1}}},
     8, {{0, 0x404040, 0x404040}, {0x010101, 0x010101, 0x010101}}},
    {"old_type_bgr24", {.depth = 24, .type = 0, .pixels = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0, 0}}},
     24, {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0, 0}}},
    {"rgb24", {.depth = 24, .type = 3, .pixels = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0, 0}}},
     24, {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0, 0}}},
    {"xbgr32", {.depth = 32, .pixels = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0, 0}}},
     24, {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0, 0}}},
    {"xrgb32", {.depth = 32, .type = 3, .pixels = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0, 0}}},
     24, {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0, 0}}},
    // A pad byte that is not zero everywhere is alpha: 128 over white gives 0x7F.
    {"abgr32_alpha", {.depth = 32, .pixels = {{0xFFFF0000, 0x80000000, 0x000000FF}, {0xFF123456, 0xFF000000, 0}}},
     24, {{0xFF0000, 0x7F7F7F, W}, {0x123456, 0, W}}},
};
// clang-format on

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class RasLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Every layout is read twice: as built, and again with the type set to 2. Both reads must give the
// same colours.
TEST_P(RasLayouts, ReadsThePicturePlainAndEncoded) {
  const LayoutCase& c = GetParam();
  for (bool rle : {false, true}) {
    if (rle && c.ras.type == 3) continue;  // type 3 names the colour order, not a coding
    SCOPED_TRACE(rle ? "encoded" : "plain");
    Ras r = c.ras;
    // Type 2 also switches 24- and 32-bit pixels to B,G,R order in storedRow, so the encoded copy
    // matches the type-1 layout and never the type-3 one.
    if (rle) r.type = 2;
    const Decoded d = decode(build(r));
    EXPECT_TRUE(d.detected);
    ASSERT_EQ(d.info_rc, 0);
    ASSERT_EQ(d.rc, 0);
    // The info reports run-length compression only for the encoded copy.
    EXPECT_EQ(d.info.compression, rle ? IG_COMPRESSION_RLE : IG_COMPRESSION_NONE);
    EXPECT_EQ(d.info.bits_per_pixel, c.loaded_bits);
    EXPECT_EQ(d.dib.bitsPerPixel(), c.loaded_bits);
    EXPECT_EQ(coloursOf(d.dib), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, RasLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RasRead, EveryEscapeOfTheByteEncoding) {
  // 5 x 2 grey, rows of 6 bytes: a lone 0x80, a run of 6 across the row end, a literal,
  // a run of two 0x80, another literal and the last row's pad byte.
  const Bytes coded = {0x80, 0x00, 0x80, 0x05, 0x11, 0x22, 0x80, 0x01, 0x80, 0x33, 0x00};
  // The six 0x11 bytes fill pixels 1 to 4 and the pad byte of row 0, then pixel 0 of row 1. The
  // pad byte never shows in the picture.
  const Decoded d = decode(build({.type = 2, .width = 5, .height = 2, .coded = coded}));
  ASSERT_EQ(d.rc, 0);
  EXPECT_EQ(coloursOf(d.dib), (Grid{{0x808080, 0x111111, 0x111111, 0x111111, 0x111111},
                                    {0x111111, 0x222222, 0x808080, 0x808080, 0x333333}}));
}

// ---- Hostile files -------------------------------------------------------------------------

Bytes valid(uint32_t type = 1) {
  // A 3 x 2 grey picture: 32 header bytes plus two rows of 4 bytes, 40 bytes in all. Its data has
  // no runs and no 0x80, so encoding leaves it unchanged, and valid(2) differs from valid() only
  // in the type word.
  return build({.type = type, .pixels = {{1, 2, 3}, {4, 5, 6}}});
}

// Overwrites the big-endian word at `at`. The cases use offsets 4 width, 8 height, 12 depth, 20
// type, 24 map type and 28 map length.
Bytes patched32(Bytes b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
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
  // Built once and kept for the whole run. Each file is either cut short or has one or two header
  // words changed, so that exactly one rule is broken.
  static const std::vector<BadCase> cases = {
      {"header_cut", cut(valid(), 20)},
      {"pixels_cut", cut(valid(), valid().size() - 1)},
      {"encoded_cut", cut(valid(2), valid(2).size() - 2)},
      {"escape_at_end", build({.type = 2, .width = 2, .height = 1, .coded = {0x05, 0x80}})},
      {"escape_count_at_end", build({.type = 2, .width = 4, .height = 1, .coded = {0x80, 0x03}})},
      {"depth_4", patched32(valid(), 12, 4)},
      {"depth_0", patched32(valid(), 12, 0)},
      {"tiff_type", patched32(valid(), 20, 4)},
      {"map_type_3", patched32(valid(), 24, 3)},
      {"map_length_without_map", patched32(valid(), 28, 6)},
      {"map_past_end", patched32(patched32(valid(), 24, 1), 28, 0xFFFFFFF0)},
      {"zero_width", patched32(valid(), 4, 0)},
      {"too_large", patched32(patched32(valid(), 4, 0x10000), 8, 0x10000)},
      // 30000 x 30000 at 8 bits: 30 bytes can decode to 2560 bytes at most.
      {"encoded_bomb", build({.type = 2, .width = 30000, .height = 30000, .coded = Bytes(30, 0x80)})},
      {"plain_bomb", patched32(patched32(valid(), 4, 30000), 8, 30000)},
  };
  return cases;
}
// clang-format on

TEST(RasRead, HostileFilesAreRefused) {
  for (const BadCase& c : badCases()) {
    SCOPED_TRACE(c.name);
    OV_IMAGE image = 0;
    // Every case must fail with the return value 1 and the error code for a bad header, and must
    // leave no handle.
    EXPECT_EQ(OV_load_memory(c.file.data(), static_cast<uint32_t>(c.file.size()), 1, &image), 1);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
    EXPECT_EQ(image, 0u);
    // Deletes a handle only if a load wrongly made one, so that a failing case does not leak it
    // into the cases after it.
    if (image) IG_image_delete(image);
  }
}

// ---- Files made by other programs ----------------------------------------------------------

using ToolCase = ToolMadeFile;

// Command templates with {in} and {out} put in. This one flattens any alpha over white and turns
// alpha off before writing PPM, so 32-bit files with alpha compare as they would look on white.
constexpr const char* kMagick = "convert {in} -background white -alpha remove -alpha off ppm:{out}";
constexpr const char* kNetpbm = "rasttopnm {in} > {out} 2>/dev/null";
constexpr const char* kGm = "gm convert {in} ppm:{out}";

// clang-format off
const ToolCase kTools[] = {
    {"magick_rgb24", 24, "convert {in} ras:{out}", kNetpbm, 0, 24},
    {"magick_palette", 8, "convert {in} -type Palette ras:{out}", kNetpbm, 0, 8},
    {"magick_alpha_32", 24, "convert {in} -alpha set -channel A -fx 'i/w' +channel ras:{out}", kMagick, 0, 24},
    {"gm_24", 24, "gm convert {in} ras:{out}", kNetpbm, 0, 24},
    {"netpbm_24", 24, "pngtopam {in} | pnmtorast > {out} 2>/dev/null", kMagick, 0, 24},
    {"netpbm_mapped_encoded", 4, "pngtopam {in} | pnmtorast > {out} 2>/dev/null", kNetpbm, 7, 8},
    {"netpbm_mapped_standard", 4, "pngtopam {in} | pnmtorast -standard > {out} 2>/dev/null", kMagick, 0, 8},
    {"netpbm_bilevel_encoded", 1, "convert {in} pbm:- | pnmtorast > {out} 2>/dev/null", kGm, 7, 1},
    {"netpbm_grey", 8, "pngtopam {in} | ppmtopgm | pnmtorast -standard > {out} 2>/dev/null", kMagick, 0, 8},
};
// clang-format on

class RasFromTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(RasFromTools, LoadsWithTheToolsPixels) {
  // Hands each case to the shared helper with the raster format and the "ras" extension.
  expectLoadsAsTheToolDecodes(GetParam(), IG_FORMAT_RAS, "ras");
}

INSTANTIATE_TEST_SUITE_P(Programs, RasFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Writing -------------------------------------------------------------------------------

struct WriteCase {
  const char* name;
  int bits;
  Pattern pattern;
  // The value given to IG_SAVE_CODE: 0 for plain files and 7 for the _rle cases.
  int compression;
  // Command templates of the programs that must read the file and give the same pixels.
  std::vector<const char*> decoders;
};

// ImageMagick drops the end of the last row of encoded files (netpbm's own too), and both
// ImageMagick and GraphicsMagick take encoded 24-bit pixels for R,G,B rather than B,G,R.
const WriteCase kWrites[] = {
    {"palette", 8, Pattern::kColourful, 0, {kMagick, kNetpbm, kGm}},
    {"palette_rle", 8, Pattern::kColourful, 7, {kNetpbm, kGm}},
    {"grey", 8, Pattern::kGray, 0, {kMagick, kNetpbm, kGm}},
    {"grey_rle", 8, Pattern::kGray, 7, {kNetpbm, kGm}},
    {"true_colour", 24, Pattern::kColourful, 0, {kMagick, kNetpbm, kGm}},
    {"true_colour_rle", 24, Pattern::kColourful, 7, {kNetpbm}},
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class RasWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(RasWrite, OtherProgramsReadTheSamePixels) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("ours.ras");
  ScopedImage image(makeImage(37, 23, c.bits, c.pattern));
  // The save code carries both the format and the compression of this case.
  ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_SAVE_CODE(IG_FORMAT_RAS, c.compression)), 0);
  const Bytes b = readFile(path);
  // The file must be longer than the 32-byte header before any header word is read.
  ASSERT_GT(b.size(), 32u);
  // An 8-bit file must carry a 768-byte map, three planes of 256; a 24-bit file carries none.
  const uint32_t map_length = c.bits == 8 ? 768 : 0;
  EXPECT_EQ(be32At(b, 12), static_cast<uint32_t>(c.bits));
  // The data length word must account for every byte after the header and the map.
  EXPECT_EQ(be32At(b, 16), b.size() - 32 - map_length);  // bytes of pixel data
  // Any non-zero compression must be written as type 2, and none as type 1.
  EXPECT_EQ(be32At(b, 20), c.compression ? 2u : 1u);
  EXPECT_EQ(be32At(b, 28), map_length);
  for (const char* decoder : c.decoders) {
    SCOPED_TRACE(decoder);
    // Each decoder converts the file in the temp folder. A missing result stops this case before
    // pixels are compared.
    const auto theirs = decodeWith(decoder, path, dir.path());
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(differingPixels(image.get(), *theirs), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, RasWrite, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
