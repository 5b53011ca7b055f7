// PSD: files from ImageMagick, every colour mode and depth the reader takes, PackBits,
// hostile files, and the writer read back by ImageMagick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/codec.h"
#include "external_tools.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

using Bytes = std::vector<uint8_t>;

// Big-endian byte builder whose calls chain. u16 and u32 split into bytes, high first, and u8
// keeps only the low byte of its argument.
struct Be {
  Bytes b;
  Be& u8(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Be& u16(uint32_t v) { return u8(v >> 8).u8(v); }
  Be& u32(uint32_t v) { return u16(v >> 16).u16(v); }
  Be& bytes(const Bytes& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
};

// Reads a big-endian 16-bit value at a byte offset; at + 1 must be inside b.
uint32_t be16At(const Bytes& b, size_t at) {
  return b[at] << 8 | b[at + 1];
}

// Defaults are a 2 x 1, 8-bit, three-channel file of mode 3, the mode the RGB cases use. data
// holds the image data exactly as stored, planar or PackBits.
struct Psd {
  int version = 1;
  int channels = 3;
  uint32_t width = 2, height = 1;
  int depth = 8;
  int mode = 3;
  Bytes colour_data, resources, layers;
  int compression = 0;
  Bytes data;  // everything after the compression field
};

// Header layout: signature, version, six zero bytes, then channels at offset 12, height at 14,
// width at 18, depth at 22 and mode at 24, for 26 bytes. Three sections with 4-byte length
// prefixes follow, then the 2-byte compression field and the image data.
Bytes build(const Psd& p) {
  Be f;
  f.u8('8').u8('B').u8('P').u8('S').u16(p.version).u32(0).u16(0);
  f.u16(p.channels).u32(p.height).u32(p.width).u16(p.depth).u16(p.mode);
  f.u32(static_cast<uint32_t>(p.colour_data.size())).bytes(p.colour_data);
  f.u32(static_cast<uint32_t>(p.resources.size())).bytes(p.resources);
  f.u32(static_cast<uint32_t>(p.layers.size())).bytes(p.layers);
  f.u16(p.compression).bytes(p.data);
  return f.b;
}

// One 28-byte resource block: signature, 16-bit ID, an empty name in two zero bytes, a data length
// of 16, then each resolution as a 16.16 fixed-point value followed by two 16-bit fields.
Bytes resolutionResource(uint32_t x_fixed, uint32_t y_fixed) {
  Be f;
  f.u8('8').u8('B').u8('I').u8('M').u16(0x03ED).u16(0).u32(16);
  f.u32(x_fixed).u16(1).u16(1).u32(y_fixed).u16(1).u16(1);
  return f.b;
}

struct Decoded {
  int info_rc = 0;
  int rc = 0;
  ov::PageInfo info;
  ov::Dib dib;
};

// Wraps the bytes in an ov::Bytes view, then runs info and load on page 1; the load's attributes
// are not examined.
Decoded decode(const Bytes& file) {
  Decoded d;
  const ov::Bytes view(file.data(), file.size());
  d.info_rc = ov::psdCodec().info(view, 1, d.info);
  ov::Progress progress;
  ov::ImageAttributes attributes;
  d.rc = ov::psdCodec().load(view, 1, progress, d.dib, attributes);
  return d;
}

// Flattens the bitmap in raster order to 0xRRGGBB values, so a whole image compares with one
// vector equality.
std::vector<uint32_t> rgbPixels(const ov::Dib& dib) {
  std::vector<uint32_t> out;
  for (int y = 0; y < dib.height(); ++y)
    for (int x = 0; x < dib.width(); ++x) {
      const OV_RGB c = dib.colourAt(x, y);
      out.push_back(uint32_t{c.r} << 16 | c.g << 8 | c.b);
    }
  return out;
}

// ---- Files made by ImageMagick -------------------------------------------------------------

struct ToolCase {
  const char* name;
  // Command template: {in} is replaced with the source PNG and {out} with the PSD to produce.
  const char* make;  // {in}: the source picture as PNG, {out}: the PSD file
  int compression;
  int loaded_bits;
  const char* decode;  // ImageMagick's decoding to compare with; null: the source picture
};

// The merged image comes first; later images are the layers.
constexpr const char* kMagick = "convert {in}[0] ppm:{out}";
// ImageMagick takes the merged colours as blended over white already and takes white back out;
// this reader composites them over white as they are, as ImageMagick does without that step.
constexpr const char* kMagickAlpha =
    "convert -define psd:alpha-unblend=off {in}[0] -background white -alpha remove -alpha off "
    "ppm:{out}";

// clang-format off
const ToolCase kTools[] = {
    {"rgb_raw", "convert {in} -compress none {out}", 0, 24, kMagick},
    {"rgb_rle", "convert {in} -compress RLE {out}", 7, 24, kMagick},
    {"rgb_16bit", "convert {in} -depth 16 -compress none {out}", 0, 24, kMagick},
    {"rgb_16bit_rle", "convert {in} -depth 16 -compress RLE {out}", 7, 24, kMagick},
    {"grey_rle", "convert {in} -colorspace gray -compress RLE {out}", 7, 8, kMagick},
    {"grey_16bit", "convert {in} -colorspace gray -depth 16 -compress none {out}", 0, 8, kMagick},
    {"cmyk_raw", "convert {in} -colorspace CMYK -compress none {out}", 0, 24, kMagick},
    {"cmyk_rle", "convert {in} -colorspace CMYK -compress RLE {out}", 7, 24, kMagick},
    {"rgb_alpha", "convert {in} -alpha set -channel A -fx 'i/w' +channel -compress RLE {out}",
     7, 24, kMagickAlpha},
    {"indexed_rle", "convert {in} -type Palette -compress RLE {out}", 7, 8, nullptr},
};
// clang-format on

void PrintTo(const ToolCase& c, std::ostream* os) {
  *os << c.name;
}

class PsdFromTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(PsdFromTools, LoadsWithTheToolsPixels) {
  const ToolCase& c = GetParam();
  TempDir dir;
  const std::string src = dir.file("src.png"), psd = dir.file("made.psd");
  // An 8-bit source for the case without a decode command, so the indexed PSD can be compared
  // pixel for pixel with it. The other cases use 24 bits.
  ScopedImage picture(makeImage(37, 23, c.decode ? 24 : 8));
  ASSERT_EQ(IG_save_file(picture.get(), src.c_str(), IG_FORMAT_PNG), 0);
  ASSERT_TRUE(runCommand(filled(c.make, src, psd)));
  int32_t format = 0, compression = -1;
  OV_IMAGE_INFO info{};
  ASSERT_EQ(IG_info_get(psd.c_str(), &format, &compression, &info), 0);
  EXPECT_EQ(format, IG_FORMAT_PSD);
  // The compression reported by information must match what the command asked ImageMagick for.
  EXPECT_EQ(compression, c.compression);
  EXPECT_EQ(info.bits_per_pixel, c.loaded_bits);
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(psd.c_str(), loaded.out()), 0);
  EXPECT_EQ(shapeOf(loaded.get()), "37x23x" + std::to_string(c.loaded_bits));
  if (!c.decode) {
    EXPECT_EQ(differingPixels(loaded.get(), picture.get()), 0);
    return;
  }
  // With a decode command, the result is compared with ImageMagick's own reading of the same PSD,
  // not with the source picture.
  const auto theirs = decodeWith(c.decode, psd, dir.path());
  ASSERT_TRUE(theirs.has_value());
  EXPECT_EQ(differingPixels(loaded.get(), *theirs), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, PsdFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Colour modes and depths ---------------------------------------------------------------

struct ModeCase {
  const char* name;
  Psd psd;
  int bits;
  std::vector<uint32_t> pixels;  // 0xRRGGBB
};

// Sets only mode, depth, channels, width and data; the height stays 1 and compression stays raw.
Psd modeCase(int mode, int depth, int channels, uint32_t width, Bytes data) {
  Psd p;
  p.mode = mode, p.depth = depth, p.channels = channels, p.width = width;
  p.data = std::move(data);
  return p;
}

Bytes indexedTable() {
  // A 768-byte table stored as 256 reds, then 256 greens, then 256 blues, so entry i's green is at
  // 256 + i and its blue at 512 + i.
  Bytes t(768, 0);
  t[1] = 0xFF, t[256 + 2] = 0x80, t[512 + 2] = 0x40;  // entry 1 red, entry 2 #008040
  return t;
}

const std::vector<ModeCase>& modeCases() {
  // Built once in a lambda, because several cases need fields set after modeCase returns.
  static const std::vector<ModeCase> cases = [] {
    std::vector<ModeCase> v;
    // 10 pixels: bits 1 are black.
    v.push_back({"bitmap",
                 modeCase(0, 1, 1, 10, {0xA0, 0x40}),
                 1,
                 {0, 0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0}});
    // Bitmap worked: 0xA0 is 1010 0000 and 0x40 is 0100 0000, so pixels 0, 2 and 9 are black.
    // Planar data: for rgb_alpha, pixel 0 is red at alpha 0x80, so green and blue become 127 over
    // white. cmyk pixel 1 is all 0x80, and 128 * 128 / 255 = 64.25 gives 0x40.
    v.push_back({"grey", modeCase(1, 8, 1, 3, {0, 0x80, 0xFF}), 8, {0, 0x808080, 0xFFFFFF}});
    v.push_back({"grey_16bit",
                 modeCase(1, 16, 1, 3, {0, 0, 0x80, 0x80, 0xFF, 0xFF}),
                 8,
                 {0, 0x808080, 0xFFFFFF}});
    // Alpha 128 over white: (0 * 128 + 255 * 127 + 127) / 255 = 127.
    v.push_back({"grey_alpha", modeCase(1, 8, 2, 2, {0, 0, 0xFF, 0x80}), 8, {0, 0x7F7F7F}});
    Psd indexed = modeCase(2, 8, 1, 3, {1, 2, 0});
    indexed.colour_data = indexedTable();
    v.push_back({"indexed", indexed, 8, {0xFF0000, 0x008040, 0}});
    v.push_back(
        {"rgb", modeCase(3, 8, 3, 2, {0xFF, 0x12, 0, 0x34, 0, 0x56}), 24, {0xFF0000, 0x123456}});
    v.push_back({"rgb_alpha",
                 modeCase(3, 8, 4, 2, {0xFF, 0x12, 0, 0x34, 0, 0x56, 0x80, 0xFF}),
                 24,
                 {0xFF7F7F, 0x123456}});
    // Inverted ink: 255 is none. Cyan none, magenta full, yellow half, no black -> #FF0080.
    v.push_back({"cmyk",
                 modeCase(4, 8, 4, 2, {0xFF, 0x80, 0, 0x80, 0x80, 0x80, 0xFF, 0x80}),
                 24,
                 {0xFF0080, 0x404040}});
    v.push_back({"cmyk_16bit",
                 modeCase(4, 16, 4, 1, {0xFF, 0xFF, 0, 0, 0x80, 0x80, 0xFF, 0xFF}),
                 24,
                 {0xFF0080}});
    v.push_back({"multichannel_first_channel",
                 modeCase(7, 8, 3, 2, {0x10, 0x20, 0xFF, 0xFF, 0, 0}),
                 8,
                 {0x101010, 0x202020}});
    Psd duotone = modeCase(8, 8, 1, 2, {0x40, 0xC0});
    duotone.colour_data = Bytes(12, 7);
    v.push_back({"duotone_as_grey", duotone, 8, {0x404040, 0xC0C0C0}});
    // Rows of 3 bytes: a literal, a run, a no-op code (-128) and a run split in two.
    Psd rle = modeCase(1, 8, 1, 3, {0, 4, 0, 5, 0x02, 1, 2, 3, 0x80, 0xFF, 9, 0x00, 9});
    rle.height = 2, rle.compression = 1;
    v.push_back({"packbits", rle, 8, {0x010101, 0x020202, 0x030303, 0x090909, 0x090909, 0x090909}});
    Psd layered = modeCase(1, 8, 1, 2, {0x11, 0x22});
    layered.layers = Bytes(40, 0xEE);  // skipped whole
    layered.resources = Bytes(6, 0);   // too short for a block: ignored
    v.push_back({"layers_skipped", layered, 8, {0x111111, 0x222222}});
    return v;
  }();
  return cases;
}

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class PsdModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PsdModes, MergedImageReadsAsExpected) {
  const ModeCase& c = GetParam();
  // The file is assembled in memory from the case's Psd and decoded directly through the codec.
  const Decoded d = decode(build(c.psd));
  ASSERT_EQ(d.info_rc, 0);
  ASSERT_EQ(d.rc, 0);
  EXPECT_EQ(d.info.bits_per_pixel, c.bits);
  EXPECT_EQ(d.dib.bitsPerPixel(), c.bits);
  // Compression field 1 is reported as RLE and 0 as none.
  EXPECT_EQ(d.info.compression, c.psd.compression ? IG_COMPRESSION_RLE : IG_COMPRESSION_NONE);
  EXPECT_EQ(rgbPixels(d.dib), c.pixels);
  // Every 8-bit case except indexed is read as grey and must carry a grey-ramp palette.
  if (c.bits == 8 && c.psd.mode != 2) {
    EXPECT_TRUE(d.dib.isGrayRamp());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PsdModes, ::testing::ValuesIn(modeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PsdRead, ResolutionComesFromTheResolutionResource) {
  Psd p = modeCase(1, 8, 1, 2, {1, 2});
  Be resources;
  // A block placed before the resolution block: a name of length 3 with its three characters, then
  // 3 data bytes and a zero pad byte to make the size even. The reader has to step over it exactly
  // to reach the next block.
  resources.u8('8')
      .u8('B')
      .u8('I')
      .u8('M')
      .u16(0x0404)
      .u8(3)
      .u8('a')
      .u8('b')
      .u8('c')
      .u32(3)
      .u8(1)
      .u8(2)
      .u8(3)
      .u8(0);
  // 300 << 16 is 300.0 in 16.16 fixed point. It arrives as 11811 pixels per metre, as in the PNG
  // save test.
  resources.bytes(resolutionResource(300u << 16, 150u << 16));
  p.resources = resources.b;
  const Decoded d = decode(build(p));
  ASSERT_EQ(d.rc, 0);
  EXPECT_EQ(d.info.x_ppm, 11811);
  EXPECT_EQ(d.info.y_ppm, 5906);
  EXPECT_EQ(d.dib.header()->biXPelsPerMeter, 11811);
  EXPECT_EQ(d.dib.header()->biYPelsPerMeter, 5906);
}

// ---- Hostile files -------------------------------------------------------------------------

Psd valid() {
  // The 2 x 1 RGB raw file that each hostile case alters in one field.
  return modeCase(3, 8, 3, 2, {1, 2, 3, 4, 5, 6});
}

// Captureless lambdas convert to this function pointer, so each case reads as a one-line change.
Psd changed(void (*change)(Psd&)) {
  Psd p = valid();
  change(p);
  return p;
}

// Grey PackBits file whose data starts with its row byte-count table, two bytes per row.
Psd rleGrey(uint32_t width, uint32_t height, Bytes data) {
  Psd p = modeCase(1, 8, 1, width, std::move(data));
  p.height = height, p.compression = 1;
  return p;
}

TEST(PsdRead, BadFilesAreRefused) {
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"large_document", build(changed([](Psd& p) { p.version = 2; }))},
      {"version_3", build(changed([](Psd& p) { p.version = 3; }))},
      {"no_channels", build(changed([](Psd& p) { p.channels = 0; }))},
      {"57_channels", build(changed([](Psd& p) { p.channels = 57; }))},
      {"rgb_with_two_channels", build(changed([](Psd& p) { p.channels = 2; }))},
      {"depth_32", build(changed([](Psd& p) { p.depth = 32; }))},
      {"bitmap_at_8_bits", build(changed([](Psd& p) { p.mode = 0, p.channels = 1; }))},
      {"lab", build(changed([](Psd& p) { p.mode = 9; }))},
      {"zero_width", build(changed([](Psd& p) { p.width = 0; }))},
      {"huge_side", build(changed([](Psd& p) { p.height = 70000; }))},
      {"gigapixels_raw", build(changed([](Psd& p) { p.width = p.height = 30000; }))},
      {"raw_data_cut", build(changed([](Psd& p) { p.data.pop_back(); }))},
      {"zip", build(changed([](Psd& p) { p.compression = 2; }))},
      {"indexed_table_short", build(changed([](Psd& p) {
         p.mode = 2, p.channels = 1, p.colour_data = Bytes(767, 0), p.data = {0, 1};
       }))},
      {"section_past_end",
       [] {
         Bytes b = build(valid());
         // Offset 29 is the low byte of the colour data length at 26, so the length becomes 127 in
         // a file of about 46 bytes.
         b[29] = 0x7F;  // colour mode data length
         return b;
       }()},
      {"cut_in_header",
       [] {
         Bytes b = build(valid());
         b.resize(20);
         return b;
       }()},
      {"rle_table_past_end", build(rleGrey(3, 50, {0, 4, 2, 1, 2, 3}))},
      {"rle_counts_past_end", build(rleGrey(3, 1, {0, 40, 2, 1, 2, 3}))},
      {"rle_run_past_row_end", build(rleGrey(3, 1, {0, 2, 0xFC, 7}))},
      {"rle_literal_past_row_end", build(rleGrey(3, 1, {0, 5, 3, 1, 2, 3, 4}))},
      {"rle_row_short", build(rleGrey(3, 1, {0, 3, 1, 1, 2}))},
      {"rle_literal_past_count", build(rleGrey(3, 1, {0, 2, 2, 1, 2, 3}))},
      // 30000 x 30000 from a table of 2-byte rows: each row would unpack 30000 bytes from two.
      {"rle_bomb",
       [] {
         Be data;
         for (int i = 0; i < 30000; ++i) data.u16(2);
         for (int i = 0; i < 30000; ++i) data.u8(0x81).u8(0);
         return build(rleGrey(30000, 30000, data.b));
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OV_IMAGE image = 0;
    // Loads from memory as page 1. Every case must fail with the invalid-header error and leave
    // the handle at 0.
    EXPECT_EQ(OV_load_memory(c.file.data(), static_cast<uint32_t>(c.file.size()), 1, &image), 1);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
    EXPECT_EQ(image, 0u);
  }
}

// ---- Writing -------------------------------------------------------------------------------

struct WriteCase {
  const char* name;
  int bits;
  Pattern pattern;
  int compression;
  int mode;
  int channels;
  // Set false for the indexed cases, which are checked only through the engine's own reading.
  bool magick_reads;
};

// clang-format off
const WriteCase kWrites[] = {
    {"indexed", 8, Pattern::kColourful, 0, 2, 1, false},
    {"indexed_rle", 8, Pattern::kColourful, 7, 2, 1, false},
    {"grey", 8, Pattern::kGray, 0, 1, 1, true},
    {"grey_rle", 8, Pattern::kGray, 7, 1, 1, true},
    {"rgb", 24, Pattern::kColourful, 0, 3, 3, true},
    {"rgb_rle", 24, Pattern::kColourful, 7, 3, 3, true},
};
// clang-format on

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class PsdWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(PsdWrite, OtherProgramsReadTheSamePixels) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("ours.psd");
  ScopedImage image(makeImage(37, 23, c.bits, c.pattern));
  ASSERT_EQ(IG_image_resolution_set(image.get(), 300, 1, 150, 1, OV_RES_PER_INCH), 0);
  ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_SAVE_CODE(IG_FORMAT_PSD, c.compression)), 0);
  const Bytes b = readFile(path);
  ASSERT_GT(b.size(), 26u);
  // Header fields at the offsets written by build: channels at 12, depth at 22, mode at 24.
  EXPECT_EQ(be16At(b, 12), c.channels);
  EXPECT_EQ(be16At(b, 22), 8u);
  EXPECT_EQ(be16At(b, 24), c.mode);
  const size_t colour_data = c.mode == 2 ? 768 : 0;
  // Header, colour data, a 28-byte resolution resource, an empty layer section.
  const size_t data = 26 + 4 + colour_data + 4 + 28 + 4;
  EXPECT_EQ(be16At(b, data), c.compression ? 1u : 0u);
  if (!c.compression) {
    // Raw data is the 2-byte compression field plus one 8-bit plane per channel, for example 37 *
    // 23 * 3 = 2553 bytes for RGB.
    EXPECT_EQ(b.size(), data + 2 + 37 * 23 * c.channels);
  }
  int32_t compression = -1;
  ASSERT_EQ(IG_info_get(path.c_str(), nullptr, &compression, nullptr), 0);
  EXPECT_EQ(compression, c.compression);
  if (!c.magick_reads) return;
  const auto theirs = decodeWith(kMagick, path, dir.path());
  ASSERT_TRUE(theirs.has_value());
  EXPECT_EQ(differingPixels(image.get(), *theirs), 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, PsdWrite, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PsdWrite, PackBitsKeepsLongRunsShort) {
  OV_IMAGE raw = 0;
  // 1000 x 4 at 8 bits with no pixel data given, so every byte is the same value and each row
  // compresses to runs only.
  ASSERT_EQ(IG_image_create_DIB_ex(1000, 4, 8, 0, nullptr, &raw), 0);  // one grey level
  ScopedImage image(raw);
  TempDir dir;
  const std::string path = dir.file("runs.psd");
  ASSERT_EQ(IG_save_file(raw, path.c_str(), IG_SAVE_CODE(IG_FORMAT_PSD, IG_COMPRESSION_RLE)), 0);
  const Bytes b = readFile(path);
  // 1000 equal bytes: 7 runs of 128 and one of 104, two bytes each.
  const size_t table = b.size() - 4 * 16 - 4 * 2;
  for (size_t row = 0; row < 4; ++row) EXPECT_EQ(be16At(b, table + 2 * row), 16u);
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(path.c_str(), loaded.out()), 0);
  EXPECT_EQ(differingPixels(image.get(), loaded.get()), 0);
}

TEST(PsdWrite, SidesPast30000AreRefused) {
  OV_IMAGE raw = 0;
  // One pixel past the 30000 limit on a side, which saving must refuse with an argument error
  // rather than write.
  ASSERT_EQ(IG_image_create_DIB_ex(30001, 1, 8, 0, nullptr, &raw), 0);
  ScopedImage image(raw);
  TempDir dir;
  EXPECT_EQ(IG_save_file(raw, dir.file("wide.psd").c_str(), IG_FORMAT_PSD), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_ARGUMENT);
}

}  // namespace
