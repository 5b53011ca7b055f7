// PCX: files made by ImageMagick, GraphicsMagick and netpbm at every layout they write, the
// header and palette variants made by hand, hostile headers, and our files in other readers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "external_tools.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

using Bytes = std::vector<uint8_t>;

std::string withPaths(std::string command, const std::string& src, const std::string& out) {
  for (const auto& [key, value] :
       {std::pair{std::string("{src}"), src}, std::pair{std::string("{out}"), out}}) {
    for (size_t at; (at = command.find(key)) != std::string::npos;)
      command.replace(at, key.size(), "'" + value + "'");
  }
  return command;
}

// The engine's 24-bit test picture as a PNG, the source of every tool-made fixture.
std::string sourcePicture(const TempDir& dir) {
  const std::string path = dir.file("src.png");
  ScopedImage image(makeImage(37, 23, 24));
  EXPECT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_PNG), 0);
  return path;
}

// Pixels whose channels differ from the tool's by more than `tolerance`; -1 for other sizes.
int64_t pixelsBeyond(OV_IMAGE image, const ToolPicture& picture, int tolerance) {
  const auto ours = coloursOf(image);
  if (ours.size() != picture.pixels.size()) return -1;
  int64_t n = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    const OV_RGB &a = ours[i], &b = picture.pixels[i];
    n += std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
         std::abs(a.b - b.b) > tolerance;
  }
  return n;
}

// ---- Files made by other programs ---------------------------------------------------------

struct Fixture {
  const char* name;
  const char* make;    // {src}: the PNG source, {out}: the PCX file
  const char* decode;  // the reference decoder, as for decodeWith
  int bpp;             // depth we load it as
  int tolerance;       // per channel, where the reference composites alpha its own way
};

void PrintTo(const Fixture& f, std::ostream* os) {
  *os << f.name;
}

// ImageMagick writes PNM at the depth of the file it read: 8 bits asked for. ImageMagick 6.9
// also takes 0 as white in 1-bit files, where netpbm, GraphicsMagick and we take the header
// palette (black and white): 1-bit files are compared with those two.
constexpr const char* kMagick = "convert {in} -depth 8 ppm:{out}";
constexpr const char* kGm = "gm convert {in} ppm:{out}";
constexpr const char* kNetpbm = "pcxtoppm {in} > {out}";

const Fixture kFixtures[] = {
    // ImageMagick: 8 bits with the palette at the end (odd line length), 3 and 4 planes.
    {"magick_8bit", "convert {src} -colors 16 {out}", kMagick, 8, 0},
    {"magick_24bit", "convert {src} {out}", kMagick, 24, 0},
    {"magick_32bit_alpha", "convert {src} -alpha set -channel A -fx 'i/w' +channel {out}",
     "convert {in} -background white -alpha remove ppm:{out}", 24, 1},
    // GraphicsMagick writes the plain (uncoded) variant.
    {"gm_plain_1bit", "gm convert {src} -monochrome {out}", kGm, 1, 0},
    {"gm_plain_8bit", "gm convert {src} -colors 200 {out}", kMagick, 8, 0},
    {"gm_plain_24bit", "gm convert {src} {out}", kMagick, 24, 0},
    // netpbm: every planar and packed layout.
    {"netpbm_1bit_colours", "convert {src} -colors 2 ppm:- | ppmtopcx > {out}", kNetpbm, 1, 0},
    {"netpbm_2bit_packed", "convert {src} -colors 4 ppm:- | ppmtopcx -packed > {out}", kNetpbm, 4,
     0},
    {"netpbm_2planes", "convert {src} -colors 4 ppm:- | ppmtopcx > {out}", kNetpbm, 4, 0},
    {"netpbm_3planes", "convert {src} -colors 8 ppm:- | ppmtopcx -planes 3 > {out}", kNetpbm, 4, 0},
    {"netpbm_4planes", "convert {src} -colors 16 ppm:- | ppmtopcx > {out}", kNetpbm, 4, 0},
    {"netpbm_4bit_packed", "convert {src} -colors 16 ppm:- | ppmtopcx -packed > {out}", kNetpbm, 4,
     0},
    {"netpbm_8bit", "convert {src} -colors 200 ppm:- | ppmtopcx > {out}", kNetpbm, 8, 0},
    {"netpbm_24bit", "convert {src} ppm:- | ppmtopcx > {out}", kNetpbm, 24, 0},
    {"netpbm_window_at_5_7", "convert {src} -colors 16 ppm:- | ppmtopcx -xpos 5 -ypos 7 > {out}",
     kNetpbm, 4, 0},
};

class PcxFromTools : public ::testing::TestWithParam<Fixture> {};

TEST_P(PcxFromTools, LoadsTheToolsPixels) {
  const Fixture& f = GetParam();
  TempDir dir;
  const std::string pcx = dir.file("fixture.pcx");
  ASSERT_TRUE(runCommand(withPaths(f.make, sourcePicture(dir), pcx))) << f.make;

  int32_t format = 0, compression = 0;
  OV_IMAGE_INFO info{};
  ASSERT_EQ(IG_info_get(pcx.c_str(), &format, &compression, &info), 0) << takeErrorCode();
  EXPECT_EQ(format, IG_FORMAT_PCX);
  EXPECT_EQ(compression, IG_COMPRESSION_RLE);
  EXPECT_EQ(info.bits_per_pixel, f.bpp);
  ScopedImage image;
  ASSERT_EQ(IG_load_file(pcx.c_str(), image.out()), 0) << takeErrorCode();
  EXPECT_EQ(shapeOf(image.get()), "37x23x" + std::to_string(f.bpp));
  const auto reference = decodeWith(f.decode, pcx, dir.path());
  ASSERT_TRUE(reference.has_value()) << f.decode;
  EXPECT_EQ(pixelsBeyond(image.get(), *reference, f.tolerance), 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, PcxFromTools, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Our files in other readers --------------------------------------------------------------

class PcxInOtherReaders : public ::testing::TestWithParam<int> {};

TEST_P(PcxInOtherReaders, NetpbmAndTheMagicksSeeOurPixels) {
  const int bits = GetParam();
  TempDir dir;
  const std::string pcx = dir.file("ours.pcx");
  ScopedImage image(makeImage(37, 23, bits));
  ASSERT_EQ(IG_save_file(image.get(), pcx.c_str(), IG_FORMAT_PCX), 0);
  for (const char* decoder : {kNetpbm, kGm, kMagick}) {
    if (bits == 1 && decoder == kMagick) continue;
    SCOPED_TRACE(decoder);
    const auto reference = decodeWith(decoder, pcx, dir.path());
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(differingPixels(image.get(), *reference), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, PcxInOtherReaders, ::testing::Values(1, 4, 8, 24),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

TEST(PcxWrite, WhiteOnBlackBilevelIsWrittenBlackFirst) {
  // Readers that ignore the header palette of 1-bit files take 0 as black.
  TempDir dir;
  ScopedImage image(makeImage(37, 23, 1));
  const OV_RGB white{255, 255, 255}, black{0, 0, 0};
  IG_palette_entry_set(image.get(), &white, 0);
  IG_palette_entry_set(image.get(), &black, 1);
  const std::string pcx = dir.file("flip.pcx");
  ASSERT_EQ(IG_save_file(image.get(), pcx.c_str(), IG_FORMAT_PCX), 0);
  const Bytes b = readFile(pcx);
  ASSERT_GT(b.size(), 128u);
  EXPECT_EQ(Bytes(b.begin() + 16, b.begin() + 22), (Bytes{0, 0, 0, 255, 255, 255}));
  const auto reference = decodeWith(kNetpbm, pcx, dir.path());
  ASSERT_TRUE(reference.has_value());
  EXPECT_EQ(differingPixels(image.get(), *reference), 0);
}

TEST(PcxWrite, HeaderSaysWhatFollows) {
  struct Case {
    int bits;
    uint8_t bits_per_plane, planes;
    uint16_t bytes_per_line;  // even
  };
  for (const Case c : {Case{1, 1, 1, 6}, Case{4, 1, 4, 6}, Case{8, 8, 1, 38}, Case{24, 8, 3, 38}}) {
    SCOPED_TRACE(c.bits);
    TempDir dir;
    ScopedImage image(makeImage(37, 23, c.bits));
    ASSERT_EQ(IG_image_resolution_set(image.get(), 300, 1, 150, 1, OV_RES_PER_INCH), 0);
    const std::string pcx = dir.file("out.pcx");
    ASSERT_EQ(IG_save_file(image.get(), pcx.c_str(), IG_FORMAT_PCX), 0);
    const Bytes b = readFile(pcx);
    ASSERT_GT(b.size(), 128u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{0x0A, 5, 1, c.bits_per_plane}));
    EXPECT_EQ(Bytes(b.begin() + 4, b.begin() + 16),
              (Bytes{0, 0, 0, 0, 36, 0, 22, 0, 44, 1, 150, 0}));
    EXPECT_EQ(b[65], c.planes);
    EXPECT_EQ(b[66] | (b[67] << 8), c.bytes_per_line);
    if (c.bits == 8) {
      EXPECT_EQ(b[b.size() - 769], 0x0C);
    }
  }
}

// ---- Hand-made headers and palettes --------------------------------------------------------

struct Pcx {
  int version = 5;
  int encoding = 1;
  int bits = 8;
  int planes = 1;
  uint16_t xmin = 0, ymin = 0, xmax = 3, ymax = 1;
  uint16_t hdpi = 0, vdpi = 0;
  int bytes_per_line = 4;
  Bytes palette16 = Bytes(48, 0);
  Bytes data;     // coded scan lines
  Bytes trailer;  // after the data: the 256-colour palette and what surrounds it
};

void le16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

Bytes build(const Pcx& p) {
  Bytes b(128, 0);
  b[0] = 0x0A, b[1] = static_cast<uint8_t>(p.version), b[2] = static_cast<uint8_t>(p.encoding);
  b[3] = static_cast<uint8_t>(p.bits);
  le16(b, 4, p.xmin), le16(b, 6, p.ymin), le16(b, 8, p.xmax), le16(b, 10, p.ymax);
  le16(b, 12, p.hdpi), le16(b, 14, p.vdpi);
  std::copy(p.palette16.begin(), p.palette16.end(), b.begin() + 16);
  b[65] = static_cast<uint8_t>(p.planes);
  le16(b, 66, static_cast<uint32_t>(p.bytes_per_line));
  b.insert(b.end(), p.data.begin(), p.data.end());
  b.insert(b.end(), p.trailer.begin(), p.trailer.end());
  return b;
}

// A marker and 256 entries, entry i = (i, 255 - i, 7).
Bytes palette256() {
  Bytes t = {0x0C};
  for (int i = 0; i < 256; ++i)
    t.insert(t.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7});
  return t;
}

uint32_t rgb(const OV_RGB& c) {
  return (c.r << 16) | (c.g << 8) | c.b;
}

struct Loaded {
  int rc = 0;
  ScopedImage image;
  std::vector<uint32_t> colours;  // 0xRRGGBB row by row
};

void load(const Bytes& file, Loaded& out) {
  out.rc = OV_load_memory(file.data(), static_cast<uint32_t>(file.size()), 1, out.image.out());
  if (out.rc != 0) return;
  for (const OV_RGB& c : coloursOf(out.image.get())) out.colours.push_back(rgb(c));
}

struct ReadCase {
  const char* name;
  Pcx pcx;
  int bpp;
  std::vector<uint32_t> colours;  // of the 4 x 2 picture
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

Pcx with(void (*change)(Pcx&)) {
  Pcx p;
  change(p);
  return p;
}

const uint32_t kEga9 = 0x5555FF, kEga12 = 0xFF5555;

const ReadCase kReads[] = {
    // A run may go on from one line into the next.
    {"run_across_lines", with([](Pcx& p) {
       p.data = {0xC8, 0x05}, p.trailer = palette256();
     }),
     8, std::vector<uint32_t>(8, 0x05FA07)},
    // No palette after the pixels: a grey picture.
    {"8bit_without_palette",
     with([](Pcx& p) {
       p.data = {0xC4, 0x00, 0xC4, 0xC8};
     }),
     8,
     {0, 0, 0, 0, 0xC8C8C8, 0xC8C8C8, 0xC8C8C8, 0xC8C8C8}},
    // Padding between the pixels and the palette at the end of the file.
    {"palette_at_the_end",
     with([](Pcx& p) {
       p.data = {0xC4, 0x01, 0xC4, 0x02};
       p.trailer = Bytes(9, 0x33);
       const Bytes pal = palette256();
       p.trailer.insert(p.trailer.end(), pal.begin(), pal.end());
     }),
     8,
     {0x01FE07, 0x01FE07, 0x01FE07, 0x01FE07, 0x02FD07, 0x02FD07, 0x02FD07, 0x02FD07}},
    {"plain_8bit",
     with([](Pcx& p) {
       p.encoding = 0, p.data = {1, 2, 3, 0xC1, 4, 5, 6, 7}, p.trailer = palette256();
     }),
     8,
     {0x01FE07, 0x02FD07, 0x03FC07, 0xC13E07, 0x04FB07, 0x05FA07, 0x06F907, 0x07F807}},
    // Version 3 holds no palette: the EGA colours. Planes 0 and 3 of pixel 0, 2 and 3 of pixel 1.
    {"version3_4planes",
     with([](Pcx& p) {
       p.version = 3, p.bits = 1, p.planes = 4, p.bytes_per_line = 2;
       p.palette16 = Bytes(48, 0x77);
       // 0xC0 itself must be coded as a run of one.
       p.data = {0x80, 0, 0, 0, 0x40, 0, 0xC1, 0xC0, 0, 0x80, 0, 0, 0, 0x40, 0, 0xC1, 0xC0, 0};
     }),
     4,
     {kEga9, kEga12, 0, 0, kEga9, kEga12, 0, 0}},
    // A blank header palette on a 1-bit file: black and white.
    {"1bit_blank_palette",
     with([](Pcx& p) {
       p.bits = 1, p.bytes_per_line = 2, p.data = {0xA0, 0, 0x50, 0};
     }),
     1,
     {0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0xFFFFFF, 0, 0xFFFFFF}},
    {"1bit_header_colours",
     with([](Pcx& p) {
       p.bits = 1, p.bytes_per_line = 2, p.data = {0xA0, 0, 0x50, 0};
       p.palette16[0] = 0x10, p.palette16[3] = 0xFF;
     }),
     1,
     {0xFF0000, 0x100000, 0xFF0000, 0x100000, 0x100000, 0xFF0000, 0x100000, 0xFF0000}},
    // Alpha left at zero everywhere is no alpha; 0x80 over white: (0x40 * 128 + 255 * 127) / 255.
    {"32bit_zero_alpha", with([](Pcx& p) {
       p.planes = 4, p.data = {0xC4, 0x10, 0xC4, 0x20, 0xC4, 0x30, 0xC4, 0x00,
                               0xC4, 0x10, 0xC4, 0x20, 0xC4, 0x30, 0xC4, 0x00};
     }),
     24, std::vector<uint32_t>(8, 0x102030)},
    {"32bit_alpha_over_white",
     with([](Pcx& p) {
       p.planes = 4, p.data = {0xC4, 0x40, 0xC4, 0x40, 0xC4, 0x40, 0xC4, 0x80,
                               0xC4, 0x40, 0xC4, 0x40, 0xC4, 0x40, 0xC4, 0xFF};
     }),
     24,
     {0x9F9F9F, 0x9F9F9F, 0x9F9F9F, 0x9F9F9F, 0x404040, 0x404040, 0x404040, 0x404040}},
    // A window whose corners are negative still measures 4 x 2.
    {"negative_window", with([](Pcx& p) {
       p.xmin = 0xFFFE, p.xmax = 1, p.ymin = 0xFFFF, p.ymax = 0;
       p.data = {0xC8, 0x03}, p.trailer = palette256();
     }),
     8, std::vector<uint32_t>(8, 0x03FC07)},
};

class PcxRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PcxRead, DecodesTheVariant) {
  const ReadCase& c = GetParam();
  Loaded l;
  load(build(c.pcx), l);
  ASSERT_EQ(l.rc, 0) << takeErrorCode();
  EXPECT_EQ(shapeOf(l.image.get()), "4x2x" + std::to_string(c.bpp));
  EXPECT_EQ(l.colours, c.colours);
}

INSTANTIATE_TEST_SUITE_P(Variants, PcxRead, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PcxRead, GreyWithoutPaletteIsAGreyImage) {
  Loaded l;
  load(build(kReads[1].pcx), l);
  ASSERT_EQ(l.rc, 0);
  EXPECT_TRUE(IG_image_is_gray(l.image.get()));
}

TEST(PcxRead, ResolutionComesFromTheDpiFields) {
  Pcx p;
  p.hdpi = 300, p.vdpi = 150, p.data = {0xC8, 0x01};
  const Bytes file = build(p);
  TempDir dir;
  const std::string path = dir.file("dpi.pcx");
  writeFile(path, file);
  OV_IMAGE_INFO info{};
  ASSERT_EQ(IG_info_get(path.c_str(), nullptr, nullptr, &info), 0);
  EXPECT_EQ(info.x_pixels_per_metre, 11811);
  EXPECT_EQ(info.y_pixels_per_metre, 5906);
  Loaded l;
  load(file, l);
  ASSERT_EQ(l.rc, 0);
  int32_t x = 0, y = 0;
  IG_image_resolution_get(l.image.get(), &x, nullptr, &y, nullptr, nullptr);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 150);
}

TEST(PcxRead, OnlyPageOneExists) {
  Pcx p;
  p.data = {0xC8, 0x01};
  const Bytes file = build(p);
  OV_IMAGE image = 0;
  EXPECT_EQ(OV_load_memory(file.data(), static_cast<uint32_t>(file.size()), 2, &image), 1);
  EXPECT_EQ(takeErrorCode(), IGE_PAGE_NOT_FOUND);
  EXPECT_EQ(image, 0u);
}

// ---- Hostile headers ------------------------------------------------------------------------

struct BadCase {
  const char* name;
  Bytes file;
};

Bytes cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

const std::vector<BadCase>& badCases() {
  static const std::vector<BadCase> cases = {
      {"header_cut", cut(build(with([](Pcx& p) {
                           p.data = {0xC8, 1};
                         })),
                         100)},
      // 30000 x 30000 bytes claimed by 64 bytes of data.
      {"decompression_bomb", build(with([](Pcx& p) {
         p.xmax = p.ymax = 29999, p.bytes_per_line = 30000, p.data = Bytes(64, 0xFF);
       }))},
      {"too_many_pixels", build(with([](Pcx& p) {
         p.xmax = p.ymax = 39999, p.bytes_per_line = 40000, p.data = Bytes(100000, 0xFF);
       }))},
      {"line_shorter_than_width", build(with([](Pcx& p) {
         p.bytes_per_line = 3, p.data = {0xC8, 1};
       }))},
      {"bits_3", build(with([](Pcx& p) {
         p.bits = 3, p.data = {0xC8, 1};
       }))},
      {"8bit_2planes", build(with([](Pcx& p) {
         p.planes = 2, p.data = {0xC8, 1, 0xC8, 1};
       }))},
      {"no_planes", build(with([](Pcx& p) {
         p.planes = 0, p.data = {0xC8, 1};
       }))},
      {"4bit_4planes",
       build(with([](Pcx& p) { p.bits = 4, p.planes = 4, p.data = Bytes(32, 1); }))},
      {"encoding_2", build(with([](Pcx& p) {
         p.encoding = 2, p.data = {0xC8, 1};
       }))},
      {"run_cut_at_the_end", build(with([](Pcx& p) {
         p.data = {0xC4, 1, 0xC4};
       }))},
      {"last_line_missing", build(with([](Pcx& p) {
         p.data = {0xC4, 1};
       }))},
      {"plain_data_short", build(with([](Pcx& p) { p.encoding = 0, p.data = Bytes(7, 1); }))},
      {"palette_cut", build(with([](Pcx& p) {
         p.data = {0xC8, 1};
         p.trailer = cut(palette256(), 500);
       }))},
  };
  return cases;
}

TEST(PcxRead, HostileHeadersAreRefused) {
  for (const BadCase& c : badCases()) {
    SCOPED_TRACE(c.name);
    OV_IMAGE image = 0;
    EXPECT_EQ(OV_load_memory(c.file.data(), static_cast<uint32_t>(c.file.size()), 1, &image), 1);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
    EXPECT_EQ(image, 0u);
  }
}

}  // namespace
