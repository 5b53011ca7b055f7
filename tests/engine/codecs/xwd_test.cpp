// XWD reading of bitmaps, indexed pixmaps and masked true colour in both byte and bit
// orders, hostile headers, files made by other programs, and the writer checked with their
// decoders.
#include <gtest/gtest.h>

#include <array>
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

// Writes the low bytes of v. For example, v = 0x1234 with 2 bytes gives 12 34 when big and 34 12
// otherwise.
void put(Bytes& b, uint32_t v, int bytes, bool big) {
  for (int i = 0; i < bytes; ++i) {
    const int shift = 8 * (big ? bytes - 1 - i : i);
    b.push_back(static_cast<uint8_t>(v >> shift));
  }
}

// Reads a big-endian 32-bit value. The writer test reads header fields this way, so it expects our
// writer's header to be big-endian.
uint32_t be32At(const Bytes& b, size_t at) {
  return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// The byte-order and bit-order values stored in the header.
enum : uint32_t { kLsb = 0, kMsb = 1 };
// Visual class values as stored in header field 13.
enum : uint32_t {
  kStaticGray = 0,
  kGrayScale = 1,
  kPseudoColor = 3,
  kTrueColor = 4,
  kDirectColor = 5
};

// The defaults describe an 8-bit PseudoColor ZPixmap with a big-endian header. Tests change only
// the fields they need.
struct Xwd {
  bool big_header = true;
  uint32_t format = 2;  // ZPixmap
  uint32_t depth = 8;
  uint32_t xoffset = 0;
  uint32_t byte_order = kMsb;
  uint32_t unit = 8;
  uint32_t bit_order = kMsb;
  uint32_t pad = 8;
  uint32_t bpp = 8;
  int64_t bytes_per_line = -1;  // -1: what the pad gives
  uint32_t visual = kPseudoColor;
  std::array<uint32_t, 3> masks = {0, 0, 0};
  std::vector<std::array<uint32_t, 4>> colours = {};  // pixel, red, green, blue (16 bits)
  // Raw pixel values, one vector per row. Every row must have the width of row 0.
  Grid pixels = {};
  std::string name = "test";
};

// Pads each line's bits up to a multiple of pad, then gives its size in bytes. For example,
// xoffset 3, width 3, 8 bpp and pad 32 give 48 bits, rounded up to 64, which is 8 bytes.
uint32_t lineBytes(const Xwd& x, size_t width) {
  const size_t bits = (x.xoffset + width) * x.bpp;
  return static_cast<uint32_t>((bits + x.pad - 1) / x.pad * (x.pad / 8));
}

// One scan line. Bitmaps are built unit by unit as numbers (the bit order says which end of
// the number holds the leftmost pixel), then each unit is stored in the byte order.
Bytes packLine(const Xwd& x, const std::vector<uint32_t>& row, size_t size) {
  Bytes b;
  const bool big = x.byte_order == kMsb;
  // The xoffset leading pixels are zeros that come before the real row.
  std::vector<uint32_t> v(x.xoffset, 0);
  v.insert(v.end(), row.begin(), row.end());
  if (x.bpp == 1) {
    for (size_t u = 0; u * x.unit < v.size(); ++u) {
      uint32_t unit = 0;
      for (size_t k = 0; k < x.unit && u * x.unit + k < v.size(); ++k) {
        // With MSB bit order the leftmost pixel takes the top bit of the unit. For example, in a
        // 16-bit unit, k = 0 goes to bit 15.
        const size_t bit = x.bit_order == kMsb ? x.unit - 1 - k : k;
        unit |= v[u * x.unit + k] << bit;
      }
      put(b, unit, static_cast<int>(x.unit / 8), big);
    }
  } else if (x.bpp == 4) {
    for (size_t i = 0; i < v.size(); i += 2) {
      // When the byte order is MSB the first pixel is the high nibble. An odd last pixel is paired
      // with 0.
      const uint32_t first = v[i], second = i + 1 < v.size() ? v[i + 1] : 0;
      b.push_back(static_cast<uint8_t>(big ? first << 4 | second : second << 4 | first));
    }
  } else {
    for (uint32_t p : v) put(b, p, static_cast<int>(x.bpp / 8), big);
  }
  // Pads the line with zeros to the line size, or cuts it when size is smaller.
  b.resize(size, 0);
  return b;
}

Bytes build(const Xwd& x) {
  const size_t w = x.pixels[0].size(), h = x.pixels.size();
  const uint32_t line =
      x.bytes_per_line < 0 ? lineBytes(x, w) : static_cast<uint32_t>(x.bytes_per_line);
  // The 25 XWD header fields, in order. The header size is 100 bytes of fields plus the name and
  // its NUL: 105 for "test". Fields 17 to 24 are fixed: 8 bits per RGB, 256 colormap entries, the
  // real colour count, the window size as the image size, and a zero position and border.
  const uint32_t fields[25] = {static_cast<uint32_t>(100 + x.name.size() + 1),
                               7,
                               x.format,
                               x.depth,
                               static_cast<uint32_t>(w),
                               static_cast<uint32_t>(h),
                               x.xoffset,
                               x.byte_order,
                               x.unit,
                               x.bit_order,
                               x.pad,
                               x.bpp,
                               line,
                               x.visual,
                               x.masks[0],
                               x.masks[1],
                               x.masks[2],
                               8,
                               256,
                               static_cast<uint32_t>(x.colours.size()),
                               static_cast<uint32_t>(w),
                               static_cast<uint32_t>(h),
                               0,
                               0,
                               0};
  Bytes f;
  // Only the header and colour entries follow big_header; pixel bytes follow byte_order, so both
  // orders can be mixed.
  for (uint32_t v : fields) put(f, v, 4, x.big_header);
  f.insert(f.end(), x.name.begin(), x.name.end());
  f.push_back(0);
  // Each colour entry takes 12 bytes: a 4-byte pixel, three 2-byte channels, then a flags byte and
  // a pad byte.
  for (const auto& c : x.colours) {
    put(f, c[0], 4, x.big_header);
    for (int i = 1; i <= 3; ++i) put(f, c[i], 2, x.big_header);
    f.push_back(7);
    f.push_back(0);
  }
  for (const auto& row : x.pixels) {
    const Bytes b = packLine(x, row, line);
    f.insert(f.end(), b.begin(), b.end());
  }
  return f;
}

// Runs the XWD codec on the bytes and returns the detection, header and pixel results of the first
// page.
Decoded decode(const Bytes& file) {
  return decodeFirstPage(ov::xwdCodec(), file);
}

// ---- Layouts -------------------------------------------------------------------------------

struct LayoutCase {
  const char* name;
  Xwd xwd;
  int loaded_bits;
  Grid expected = {};
};

constexpr uint32_t W = 0xFFFFFF;
// Entries out of pixel order; pixel 3 has none and is black.
const std::vector<std::array<uint32_t, 4>> kEntries = {
    {2, 0xFFFF, 0, 0}, {0, 0, 0xFFFF, 0}, {1, 0x1212, 0x3434, 0x5656}};
// Pixel 0 is white and pixel 1 is black, which is why bitColours maps a set bit to 0 and a clear
// bit to W.
const std::vector<std::array<uint32_t, 4>> kBlackOnWhite = {{0, 0xFFFF, 0xFFFF, 0xFFFF},
                                                            {1, 0, 0, 0}};
// 19 pixels: more than one 16-bit unit and two bytes.
const Grid kBits = {{1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 1},
                    {0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0}};

Grid bitColours(const Grid& bits) {
  Grid g = bits;
  for (auto& row : g)
    for (auto& v : row) v = v ? 0 : W;
  return g;
}

// A 1-bit StaticGray file with pad 32 over the 19-pixel grid. The format argument picks XYBitmap
// (0), XYPixmap (1) or ZPixmap (2). Unit and orders vary so every packing is read back to the same
// picture.
Xwd bitmap(uint32_t format, uint32_t unit, uint32_t byte_order, uint32_t bit_order) {
  return {.format = format,
          .depth = 1,
          .byte_order = byte_order,
          .unit = unit,
          .bit_order = bit_order,
          .pad = 32,
          .bpp = 1,
          .visual = kStaticGray,
          .colours = kBlackOnWhite,
          .pixels = kBits};
}

// clang-format off
const LayoutCase kLayouts[] = {
    {"pseudo8", {.colours = kEntries, .pixels = {{0, 1, 2}, {3, 2, 0}}},
     8, {{0x00FF00, 0x123456, 0xFF0000}, {0, 0xFF0000, 0x00FF00}}},
    {"pseudo8_little_header", {.big_header = false, .colours = kEntries, .pixels = {{0, 1, 2}, {3, 2, 0}}},
     8, {{0x00FF00, 0x123456, 0xFF0000}, {0, 0xFF0000, 0x00FF00}}},
    {"pseudo8_xoffset", {.xoffset = 3, .pad = 32, .colours = kEntries, .pixels = {{0, 1, 2}, {3, 2, 0}}},
     8, {{0x00FF00, 0x123456, 0xFF0000}, {0, 0xFF0000, 0x00FF00}}},
    // Without colour entries the values are grey levels of the depth.
    {"static_gray8", {.visual = kStaticGray, .pixels = {{0, 0x80, 0xFF}, {1, 2, 3}}},
     8, {{0, 0x808080, W}, {0x010101, 0x020202, 0x030303}}},
    {"gray4_msb", {.depth = 4, .bpp = 4, .visual = kGrayScale, .pixels = {{0, 1, 15}, {8, 2, 3}}},
     4, {{0, 0x111111, W}, {0x888888, 0x222222, 0x333333}}},
    {"pseudo4_lsb", {.depth = 4, .byte_order = kLsb, .bpp = 4, .colours = kEntries,
                     .pixels = {{0, 1, 2}, {3, 2, 0}}},
     4, {{0x00FF00, 0x123456, 0xFF0000}, {0, 0xFF0000, 0x00FF00}}},
    {"bitmap_unit8", bitmap(0, 8, kMsb, kMsb), 1, bitColours(kBits)},
    {"bitmap_unit32_lsb_bytes", bitmap(0, 32, kLsb, kMsb), 1, bitColours(kBits)},
    {"bitmap_unit16_lsb_bits", bitmap(0, 16, kMsb, kLsb), 1, bitColours(kBits)},
    {"xypixmap_unit32_lsb", bitmap(1, 32, kLsb, kLsb), 1, bitColours(kBits)},
    {"zpixmap1_unit16_lsb_bytes", bitmap(2, 16, kLsb, kMsb), 1, bitColours(kBits)},
    // 5-6-5: green 33 -> 33 * 255 / 63 = 133.6 -> 0x86; blue 1 -> 8.2 -> 8.
    {"true16_565_lsb", {.depth = 16, .byte_order = kLsb, .pad = 16, .bpp = 16, .visual = kTrueColor,
                        .masks = {0xF800, 0x07E0, 0x001F}, .pixels = {{0xF800, 0x07E0, 0x0421}}},
     24, {{0xFF0000, 0x00FF00, 0x008608}}},
    {"direct24_msb", {.depth = 24, .pad = 32, .bpp = 24, .visual = kDirectColor,
                      .masks = {0xFF0000, 0xFF00, 0xFF}, .pixels = {{0xFF0000, 0x00FF00, 0x123456}, {0, W, 1}}},
     24, {{0xFF0000, 0x00FF00, 0x123456}, {0, W, 1}}},
    {"true32_lsb_swapped_masks", {.depth = 24, .byte_order = kLsb, .pad = 32, .bpp = 32, .visual = kTrueColor,
                                  .masks = {0xFF, 0xFF00, 0xFF0000}, .pixels = {{0x0000FF, 0x563412, 0xFF000000}}},
     24, {{0xFF0000, 0x123456, 0}}},
};
// clang-format on

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

// Expected values, traced: kEntries channels 0x1212, 0x3434 and 0x5656 load as 0x123456. With
// swapped masks, 0x563412 gives red 0x12, green 0x34 and blue 0x56, while 0xFF000000 has no masked
// bits and loads black.
class XwdLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(XwdLayouts, ReadsThePicture) {
  const LayoutCase& c = GetParam();
  const Decoded d = decode(build(c.xwd));
  EXPECT_TRUE(d.detected);
  ASSERT_EQ(d.info_rc, 0);
  ASSERT_EQ(d.rc, 0);
  // Every case must be detected, pass the header and pixel reads, and report no compression before
  // its colours are compared.
  EXPECT_EQ(d.info.compression, IG_COMPRESSION_NONE);
  EXPECT_EQ(d.info.bits_per_pixel, c.loaded_bits);
  EXPECT_EQ(d.dib.bitsPerPixel(), c.loaded_bits);
  EXPECT_EQ(coloursOf(d.dib), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Visuals, XwdLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Hostile files -------------------------------------------------------------------------

Xwd validLayout() {
  // A 3 x 2 PseudoColor file: 105 header bytes, 3 x 12 colour bytes ending at 141, and 3-byte
  // lines ending at 147. So a cut at 60 falls in the header and a cut at 110 falls in the colour
  // entries.
  return {.colours = kEntries, .pixels = {{0, 1, 2}, {3, 2, 0}}};
}

Bytes valid() {
  return build(validLayout());
}

// Overwrites field index as a big-endian value, so it suits only files with a big-endian header,
// as valid() and bitmap() build.
Bytes field(Bytes b, int index, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[4 * index + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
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

// Field numbers.
enum {
  kHeaderSize = 0,
  kVersion = 1,
  kFormat = 2,
  kDepth = 3,
  kWidth = 4,
  kHeight = 5,
  kXOffset = 6,
  kByteOrder = 7,
  kUnit = 8,
  kBitOrder = 9,
  kBpp = 11,
  kLine = 12,
  kVisual = 13,
  kRedMask = 14,
  kNColors = 19
};

// A 24-deep, 32-bpp TrueColor file of two pixels whose red mask the caller chooses.
Bytes trueColour(uint32_t red_mask) {
  Xwd x{.depth = 24,
        .pad = 32,
        .bpp = 32,
        .visual = kTrueColor,
        .masks = {red_mask, 0xFF00, 0xFF},
        .pixels = {{1, 2}}};
  return build(x);
}

// clang-format off
const std::vector<BadCase>& badCases() {
  // Built once and reused by each run. pseudo_16 also sets the line to 6 bytes, which is what
  // three 16-bit pixels need, so only the 16-bit pseudo-colour depth is wrong. mask_past_pixel
  // puts the red mask above the 24 bits each pixel has.
  static const std::vector<BadCase> cases = {
      {"header_cut", cut(valid(), 60)},
      {"pixels_cut", cut(valid(), valid().size() - 1)},
      {"colours_cut", cut(valid(), 110)},
      {"header_size_past_end", field(valid(), kHeaderSize, 5000)},
      {"ncolors_past_end", field(valid(), kNColors, 0x10000000)},
      {"line_too_short", field(valid(), kLine, 2)},
      {"line_huge", field(valid(), kLine, 0xFFFFFFFF)},
      {"format_3", field(valid(), kFormat, 3)},
      {"xypixmap_depth_8", field(valid(), kFormat, 1)},
      {"depth_over_bpp", field(valid(), kDepth, 9)},
      {"bpp_12", field(valid(), kBpp, 12)},
      {"pseudo_16", field(field(valid(), kBpp, 16), kLine, 6)},
      {"visual_6", field(valid(), kVisual, 6)},
      {"byte_order_2", field(valid(), kByteOrder, 2)},
      {"bitmap_unit_12", field(build(bitmap(0, 8, kMsb, kMsb)), kUnit, 12)},
      {"bit_order_2", field(build(bitmap(0, 8, kMsb, kMsb)), kBitOrder, 2)},
      {"line_shorter_than_its_units", field(build(bitmap(0, 32, kMsb, kLsb)), kLine, 3)},
      {"xoffset_huge", field(valid(), kXOffset, 0x40000000)},
      {"zero_width", field(valid(), kWidth, 0)},
      {"too_large", field(field(valid(), kWidth, 0x10000), kHeight, 0x10000)},
      {"gigapixels_in_a_small_file", field(field(valid(), kWidth, 30000), kHeight, 30000)},
      {"mask_zero", trueColour(0)},
      {"mask_past_pixel", field(field(trueColour(0xFF0000), kBpp, 24), kRedMask, 0xFF000000)},
  };
  return cases;
}
// clang-format on

TEST(XwdRead, HostileFilesAreRefused) {
  for (const BadCase& c : badCases()) {
    SCOPED_TRACE(c.name);
    OV_IMAGE image = 0;
    // This loader returns 1 on a refused file, and the error state must hold
    // IGE_INVALID_FILE_HEADER.
    EXPECT_EQ(OV_load_memory(c.file.data(), static_cast<uint32_t>(c.file.size()), 1, &image), 1);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
    EXPECT_EQ(image, 0u);
    // Deletes any handle returned anyway, so later cases start clean.
    if (image) IG_image_delete(image);
  }
}

TEST(XwdDetect, NeedsVersion7AndAPlausibleHeaderSize) {
  const Bytes first8 = cut(valid(), 8);
  // Header size and version, the first 8 bytes, are enough for detection.
  EXPECT_TRUE(ov::xwdCodec().detect(ov::Bytes(first8.data(), first8.size())));
  // Refused: version 6, a header size of 99 (below the 100 bytes of the fields), a header size of
  // 0x7FFFFFFF, and a 7-byte file.
  for (const Bytes& b : {field(valid(), kVersion, 6), field(valid(), kHeaderSize, 99),
                         field(valid(), kHeaderSize, 0x7FFFFFFF), cut(valid(), 7)}) {
    EXPECT_FALSE(ov::xwdCodec().detect(ov::Bytes(b.data(), b.size())));
  }
}

// ---- Files made by other programs ----------------------------------------------------------

using ToolCase = ToolMadeFile;

constexpr const char* kMagick = "convert {in} ppm:{out}";
// Output on stderr is thrown away. Per the table comments, this decoder is used only for files
// that carry colour entries.
constexpr const char* kNetpbm = "xwdtopnm {in} > {out} 2>/dev/null";
constexpr const char* kGm = "gm convert {in} ppm:{out}";

// clang-format off
const ToolCase kTools[] = {
    // xwdtopnm sends direct colour through the colour entries, which these files lack.
    {"magick_direct24", 24, "convert {in} xwd:{out}", kMagick, -1, 24},
    {"magick_palette", 8, "convert {in} -type Palette xwd:{out}", kNetpbm, -1, 8},
    {"gm_direct24", 24, "gm convert {in} xwd:{out}", kGm, -1, 24},
    {"netpbm_direct32", 24, "pngtopam {in} | pnmtoxwd > {out} 2>/dev/null", kMagick, -1, 24},
    {"netpbm_pseudo8", 4, "pngtopam {in} | pnmtoxwd > {out} 2>/dev/null", kMagick, -1, 8},
    // ImageMagick refuses netpbm's static grey dumps.
    {"netpbm_static_gray", 8, "pngtopam {in} | ppmtopgm | pnmtoxwd > {out}", kNetpbm, -1, 8},
    {"netpbm_bitmap", 1, "convert {in} pbm:- | pnmtoxwd > {out}", kNetpbm, -1, 1},
};
// clang-format on

class XwdFromTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(XwdFromTools, LoadsWithTheToolsPixels) {
  // The shared helper makes the file with the tool, then compares our XWD load with the tool's own
  // decoding.
  expectLoadsAsTheToolDecodes(GetParam(), IG_FORMAT_XWD, "xwd");
}

INSTANTIATE_TEST_SUITE_P(Programs, XwdFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Writing -------------------------------------------------------------------------------

struct WriteCase {
  const char* name;
  int bits;
  Pattern pattern;
  // The visual class the writer must store. Grey images are written as PseudoColor as well.
  uint32_t visual;
};

const WriteCase kWrites[] = {
    {"palette", 8, Pattern::kColourful, kPseudoColor},
    {"grey", 8, Pattern::kGray, kPseudoColor},
    {"true_colour", 24, Pattern::kColourful, kTrueColor},
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class XwdWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(XwdWrite, OtherProgramsReadTheSamePixels) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("ours.xwd");
  ScopedImage image(makeImage(37, 23, c.bits, c.pattern));
  ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_XWD), 0);
  const Bytes b = readFile(path);
  // A valid file has at least the 100 header bytes plus a name byte and pixels.
  ASSERT_GT(b.size(), 101u);
  EXPECT_EQ(be32At(b, 4 * kVisual), c.visual);
  // 8-bit images carry 256 colour entries, and true colour carries none.
  EXPECT_EQ(be32At(b, 4 * kNColors), c.bits == 8 ? 256u : 0u);
  const uint32_t line = be32At(b, 4 * kLine);
  // The file must hold exactly the header, 12 bytes per colour entry, and one line per each of the
  // 23 rows.
  EXPECT_EQ(b.size(), be32At(b, 0) + 12 * be32At(b, 4 * kNColors) + line * 23);
  // Each outside decoder must read every pixel as saved.
  for (const char* decoder : {kMagick, kNetpbm, kGm}) {
    SCOPED_TRACE(decoder);
    const auto theirs = decodeWith(decoder, path, dir.path());
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(differingPixels(image.get(), *theirs), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, XwdWrite, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
