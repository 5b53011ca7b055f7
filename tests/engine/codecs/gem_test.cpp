// GEM IMG: bilevel files made by netpbm's pbmtogem and checked with its decoders, every
// record kind and plane count made by hand, strict detection and hostile headers.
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

// Appends the low 16 bits of v, high byte first, as every GEM header word is stored; bits above 15
// are lost in the casts.
void be16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}

// Fields in the order build writes them; the defaults make a valid one-plane 16 x 1 picture, so
// each case changes only what it tests.
struct Gem {
  int version = 1;
  int header_words = 0;  // 0: the 8 words and the extension
  int planes = 1;
  // Bytes in one pattern of a pattern-run record; the pattern cases below read this many bytes per
  // repeat.
  int pattern = 2;
  int microns_w = 85, microns_h = 85;
  int width = 16, height = 1;
  Bytes extension;  // header words past the first 8, as bytes
  Bytes data;
};

Bytes build(const Gem& g) {
  Bytes b;
  be16(b, static_cast<uint32_t>(g.version));
  // With header_words 0 the length counts the 8 fixed words plus the extension in whole words:
  // ximg(16, ...) is 6 + 96 bytes, so 8 + 51 = 59; an odd extension byte is not counted.
  be16(b, static_cast<uint32_t>(g.header_words ? g.header_words : 8 + g.extension.size() / 2));
  // Planes, pattern length, pixel width and height in microns, then width and height in pixels
  // fill words 2 to 7.
  for (int v : {g.planes, g.pattern, g.microns_w, g.microns_h, g.width, g.height})
    be16(b, static_cast<uint32_t>(v));
  b.insert(b.end(), g.extension.begin(), g.extension.end());
  // Data follows the written header directly, so a header length that disagrees with the extension
  // moves where a reader starts decoding.
  b.insert(b.end(), g.data.begin(), g.data.end());
  return b;
}

// "XIMG", RGB model, then `entries` colours made by `colour(i, channel)` in 0..1000.
Bytes ximg(int entries, int (*colour)(int, int)) {
  // The word after the tag is 0, the RGB model of the comment above; three words per entry follow.
  Bytes b = {'X', 'I', 'M', 'G', 0, 0};
  for (int i = 0; i < entries; ++i)
    for (int c = 0; c < 3; ++c) be16(b, static_cast<uint32_t>(colour(i, c)));
  return b;
}

// Red grows by 60 per entry, green falls by 60 and blue stays 500, so entry 0 is (0, 1000, 500),
// read back as 0x00FF80 in ximg_bilevel.
int ximgColour(int i, int c) {
  return c == 0 ? i * 60 : c == 1 ? 1000 - i * 60 : 500;
}

// Packs the channels as 0xRRGGBB so whole rows compare as plain integers.
uint32_t rgb(const OV_RGB& c) {
  return (c.r << 16) | (c.g << 8) | c.b;
}

struct Loaded {
  int rc = 0;
  ScopedImage image;
  std::vector<uint32_t> colours;  // 0xRRGGBB row by row
};

// Loads page 1 from memory; colours stays empty on failure, so callers check rc first.
void load(const Bytes& file, Loaded& out) {
  out.rc = OV_load_memory(file.data(), static_cast<uint32_t>(file.size()), 1, out.image.out());
  if (out.rc != 0) return;
  for (const OV_RGB& c : coloursOf(out.image.get())) out.colours.push_back(rgb(c));
}

// ---- Files made by netpbm ---------------------------------------------------------------------

struct Fixture {
  const char* name;
  const char* picture;  // a convert command writing PBM to {out}; empty: the engine's 1-bit picture
};

void PrintTo(const Fixture& f, std::ostream* os) {
  *os << f.name;
}

// Every fixture goes through pbmtogem, so only bilevel pictures are used.
const Fixture kFixtures[] = {
    {"engine_picture", ""},
    // Long runs and repeated lines bring in solid runs and line repeats.
    {"rectangle",
     "convert -size 203x61 xc:white -fill black -draw 'rectangle 20,10 150,40' pbm:{out}"},
    {"dithered_gradient", "convert -size 61x300 gradient: -monochrome pbm:{out}"},
};

class GemFromNetpbm : public ::testing::TestWithParam<Fixture> {};

TEST_P(GemFromNetpbm, LoadsWhatGemtopnmDecodes) {
  const Fixture& f = GetParam();
  TempDir dir;
  const std::string pbm = dir.file("src.pbm"), img = dir.file("fixture.img");
  // Only the first {out} is replaced, by the path in single quotes so the shell takes it as one
  // word.
  if (*f.picture) {
    std::string command = f.picture;
    command.replace(command.find("{out}"), 5, "'" + pbm + "'");
    ASSERT_TRUE(runCommand(command));
  } else {
    // The engine's 37 x 23 1-bit picture goes to PNG and then through convert, so both routes
    // reach pbmtogem as PBM.
    ScopedImage image(makeImage(37, 23, 1));
    ASSERT_EQ(IG_save_file(image.get(), dir.file("src.png").c_str(), IG_FORMAT_PNG), 0);
    ASSERT_TRUE(runCommand("convert '" + dir.file("src.png") + "' '" + pbm + "'"));
  }
  ASSERT_TRUE(runCommand("pbmtogem '" + pbm + "' > '" + img + "'"));

  int32_t format = 0, compression = 0;
  OV_IMAGE_INFO info{};
  ASSERT_EQ(IG_info_get(img.c_str(), &format, &compression, &info), 0) << takeErrorCode();
  EXPECT_EQ(format, IG_FORMAT_IMG);
  EXPECT_EQ(compression, IG_COMPRESSION_RLE);
  EXPECT_EQ(info.bits_per_pixel, 1);
  // 1 000 000 / 372 is about 2688.2.
  EXPECT_EQ(info.x_pixels_per_metre, 2688);  // pbmtogem's 372 microns
  ScopedImage image;
  ASSERT_EQ(IG_load_file(img.c_str(), image.out()), 0) << takeErrorCode();
  // Each netpbm reader is compared on its own; SCOPED_TRACE names the one that differs.
  for (const char* decoder : {"gemtopnm {in} > {out}", "gemtopbm {in} > {out}"}) {
    SCOPED_TRACE(decoder);
    const auto reference = decodeWith(decoder, img, dir.path());
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(differingPixels(image.get(), *reference), 0);
  }
  // The source picture, too.
  const auto source = decodeWith("convert {in} ppm:{out}", pbm, dir.path());
  ASSERT_TRUE(source.has_value());
  EXPECT_EQ(differingPixels(image.get(), *source), 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, GemFromNetpbm, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GemRead, FourPlanesWithoutPaletteMatchGemtopnm) {
  // Pixel x of the 16 x 2 picture has index x in the first line, 15 - x in the second.
  Gem g;
  g.planes = 4, g.height = 2;
  for (int line = 0; line < 2; ++line) {
    for (int p = 0; p < 4; ++p) {
      uint32_t bits = 0;
      for (int x = 0; x < 16; ++x) bits |= (((line ? 15 - x : x) >> p) & 1u) << (15 - x);
      // 0x80 and a count start a bit string whose next 2 bytes are taken as they are; the four
      // planes of one line follow each other, plane 0 first.
      g.data.insert(g.data.end(), {0x80, 2});
      be16(g.data, bits);
    }
  }
  TempDir dir;
  const std::string path = dir.file("colour.img");
  writeFile(path, build(g));
  ScopedImage image;
  ASSERT_EQ(IG_load_file(path.c_str(), image.out()), 0);
  // Without XIMG the four planes give a 4-bit palette image.
  EXPECT_EQ(shapeOf(image.get()), "16x2x4");
  const auto reference = decodeWith("gemtopnm {in} > {out}", path, dir.path());
  ASSERT_TRUE(reference.has_value());
  EXPECT_EQ(differingPixels(image.get(), *reference), 0);
  const auto colours = coloursOf(image.get());
  EXPECT_EQ(rgb(colours[0]), 0xFFFFFFu);  // 0 is white, 15 black
  EXPECT_EQ(rgb(colours[15]), 0u);
}

// ---- Hand-made variants -------------------------------------------------------------------------

struct ReadCase {
  const char* name;
  Gem gem;
  const char* shape;
  std::vector<uint32_t> colours;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

// Applies change to a default Gem; the capture-free lambdas in the tables convert to this function
// pointer.
Gem with(void (*change)(Gem&)) {
  Gem g;
  change(g);
  return g;
}

// White and black as rgb() packs them.
constexpr uint32_t W = 0xFFFFFF, K = 0;

// 0..1000 becomes 0..255 rounded: entry 1 is (60, 940, 500) -> (15, 240, 128), entry 2
// (120, 880, 500) -> (31, 224, 128), entry 15 (900, 100, 500) -> (230, 26, 128).
constexpr uint32_t kXimg1 = 0x0FF080, kXimg2 = 0x1FE080, kXimg15 = 0xE61A80;

const ReadCase kReads[] = {
    // Solid run and bit string; a pattern run repeated by a line repeat; the repeat past the
    // last line is cut.
    {"every_record",
     with([](Gem& g) {
       g.width = 12, g.height = 4;
       g.data = {0x81, 0x80, 0x01, 0x0F,   // FF 0F
                 0x00, 0x00, 0xFF, 0x05,   // the next line 5 times (3 left)
                 0x00, 0x01, 0xA5, 0x50};  // pattern A5 50 once
     }),
     "12x4x1",
     {K, K, K, K, K, K, K, K, W, W, W, W, K, W, K, W, W, K, W, K, W, K, W, K,
      K, W, K, W, W, K, W, K, W, K, W, K, K, W, K, W, W, K, W, K, W, K, W, K}},
    // Index 1 on plane 0, 2 on plane 1, 15 on all four planes.
    {"ximg_4planes",
     with([](Gem& g) {
       g.planes = 4, g.width = 3, g.pattern = 1;
       g.extension = ximg(16, ximgColour);
       // A0, 60, 20, 20 are planes 0 to 3 with plane 0 the lowest index bit: pixel 0 is set in
       // plane 0 only, pixel 1 in plane 1 only, pixel 2 in all four.
       g.data = {0x80, 1, 0xA0, 0x80, 1, 0x60, 0x80, 1, 0x20, 0x80, 1, 0x20};
     }),
     "3x1x4",
     {kXimg1, kXimg2, kXimg15}},
    {"ximg_bilevel",
     with([](Gem& g) {
       // With an XIMG palette index 0 takes entry 0, (0, 1000, 500) -> 0x00FF80, instead of white;
       // 0x40 sets pixel 1 only.
       g.width = 2, g.extension = ximg(2, ximgColour);
       g.data = {0x80, 1, 0x40};
     }),
     "2x1x1",
     {0x00FF80, kXimg1}},
    {"two_planes_grey_ramp",
     with([](Gem& g) { g.planes = 2, g.width = 4, g.data = {0x80, 1, 0x50, 0x80, 1, 0x30}; }),
     "4x1x4",
     {0, 0x555555, 0xAAAAAA, 0xFFFFFF}},
    {"eight_planes_grey",
     with([](Gem& g) {
       // Without a palette the expected colour is the index repeated in all three channels.
       g.planes = 8, g.width = 2;
       // Pixel 0 has index 0x81, pixel 1 index 0x7E.
       for (int p = 0; p < 8; ++p) {
         // Bit p of 0x81 goes to bit 7 (pixel 0) and bit p of 0x7E to bit 6 (pixel 1) of plane p's
         // byte; the two indexes differ in every bit.
         const int bits = (((0x81 >> p) & 1) << 7) | (((0x7E >> p) & 1) << 6);
         g.data.insert(g.data.end(), {0x80, 1, static_cast<uint8_t>(bits)});
       }
     }),
     "2x1x8",
     {0x818181, 0x7E7E7E}},
    {"24_planes",
     with([](Gem& g) {
       // The case expects the one 6-byte line read as three bytes a pixel in R, G, B order, 12 34
       // 56 and AB CD EF, not as 24 separate plane lines.
       g.planes = 24, g.width = 2, g.data = {0x80, 6, 0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF};
     }),
     "2x1x24",
     {0x123456, 0xABCDEF}},
    // A header longer than 8 words without XIMG: the extra words are skipped.
    {"long_header",
     with([](Gem& g) {
       // Four extension bytes make the header 10 words; 0x0F leaves pixels 0 to 3 white and sets 4
       // to 7 black.
       g.width = 8, g.extension = {0, 1, 0, 0}, g.data = {0x80, 1, 0x0F};
     }),
     "8x1x1",
     {W, W, W, W, K, K, K, K}},
};

class GemRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GemRead, DecodesTheVariant) {
  const ReadCase& c = GetParam();
  Loaded l;
  load(build(c.gem), l);
  ASSERT_EQ(l.rc, 0) << takeErrorCode();
  EXPECT_EQ(shapeOf(l.image.get()), c.shape);
  EXPECT_EQ(l.colours, c.colours);
}

INSTANTIATE_TEST_SUITE_P(Variants, GemRead, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GemRead, EightPlanesWithoutPaletteAreAGreyImage) {
  Loaded l;
  // kReads[4] is eight_planes_grey, so reordering the table changes what this checks.
  load(build(kReads[4].gem), l);
  ASSERT_EQ(l.rc, 0);
  EXPECT_TRUE(IG_image_is_gray(l.image.get()));
}

TEST(GemRead, ResolutionComesFromThePixelSize) {
  Gem g;
  // On the default 16-pixel line, 0x82 is a solid run of 2 bytes that fills it.
  g.microns_w = 85, g.microns_h = 170, g.data = {0x82};
  Loaded l;
  load(build(g), l);
  ASSERT_EQ(l.rc, 0);
  OV_BITMAPINFOHEADER* header = nullptr;
  ASSERT_EQ(IG_image_DIB_pntr_get(l.image.get(), &header), 0);
  EXPECT_EQ(header->biXPelsPerMeter, 11765);  // 1 000 000 / 85
  // 1 000 000 / 170 = 5882.35, rounded to 5882, as 11764.7 above rounds to 11765.
  EXPECT_EQ(header->biYPelsPerMeter, 5882);
}

// ---- Detection and hostile headers ----------------------------------------------------------

TEST(GemDetect, ImplausibleHeadersAreNoGemFiles) {
  struct Case {
    const char* name;
    Gem gem;
  };
  const Case cases[] = {
      {"version_0", with([](Gem& g) { g.version = 0, g.data = {0x82}; })},
      {"version_3", with([](Gem& g) { g.version = 3, g.data = {0x82}; })},
      {"header_7_words", with([](Gem& g) {
         // Seven words is shorter than the 8 fixed header words the file actually carries.
         g.header_words = 7, g.data = {0x82, 0x82};
       })},
      {"header_past_the_end", with([](Gem& g) { g.header_words = 100, g.data = {0x82}; })},
      {"no_planes", with([](Gem& g) { g.planes = 0, g.data = {0x82}; })},
      {"planes_16", with([](Gem& g) { g.planes = 16, g.data = {0x82}; })},
      {"planes_9", with([](Gem& g) { g.planes = 9, g.data = {0x82}; })},
      {"pattern_0", with([](Gem& g) { g.pattern = 0, g.data = {0x82}; })},
      {"pattern_9", with([](Gem& g) { g.pattern = 9, g.data = {0x82}; })},
      {"no_width", with([](Gem& g) { g.width = 0, g.data = {0x82}; })},
      {"no_height", with([](Gem& g) { g.height = 0, g.data = {0x82}; })},
  };
  // The unchanged default file must be detected, so each refusal below comes from the one field
  // its case changes.
  const Bytes good = build(with([](Gem& g) { g.data = {0x82}; }));
  EXPECT_TRUE(ov::gemCodec().detect(ov::Bytes(good.data(), good.size())));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = build(c.gem);
    // Planes 0, 9 and 16, pattern 0 and 9 and zero sizes must fail detection, while 1, 2, 4, 8 and
    // 24 planes load in kReads.
    EXPECT_FALSE(ov::gemCodec().detect(ov::Bytes(file.data(), file.size())));
  }
}

TEST(GemRead, HostileDataIsRefused) {
  struct Case {
    const char* name;
    Gem gem;
  };
  const Case cases[] = {
      {"solid_run_past_the_line", with([](Gem& g) { g.data = {0x83}; })},
      {"bit_string_past_the_line", with([](Gem& g) {
         // A bit string of 3 bytes where a 16-pixel line holds 2.
         g.data = {0x80, 3, 1, 2, 3};
       })},
      {"pattern_past_the_line", with([](Gem& g) {
         // Two repeats of a 2-byte pattern make 4 bytes for a 2-byte line.
         g.data = {0x00, 2, 1, 2};
       })},
      {"bit_string_cut", with([](Gem& g) {
         // The count promises 2 bytes and the file ends after 1.
         g.data = {0x80, 2, 1};
       })},
      {"pattern_cut", with([](Gem& g) {
         // One repeat needs 2 pattern bytes but only 1 is present.
         g.data = {0x00, 1, 1};
       })},
      {"bad_line_repeat", with([](Gem& g) {
         // every_record uses 00 00 FF for a line repeat; 00 00 FE must be refused.
         g.data = {0x00, 0x00, 0xFE, 2, 0x82};
       })},
      {"lines_missing", with([](Gem& g) {
         // Three lines declared, two supplied.
         g.height = 3, g.data = {0x82, 0x82};
       })},
      {"plane_missing", with([](Gem& g) {
         // Four planes need four plane lines per picture line; only three come.
         g.planes = 4, g.data = {0x82, 0x82, 0x82};
       })},
      // 65535 x 15000 pixels from 10 bytes: far less than the least that could fill them.
      {"decompression_bomb",
       with([](Gem& g) { g.width = 65535, g.height = 15000, g.data = Bytes(10, 0xFF); })},
      {"too_many_pixels",
       with([](Gem& g) { g.width = g.height = 65535, g.data = Bytes(100, 0xFF); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = build(c.gem);
    OV_IMAGE image = 0;
    // A refusal returns 1 from the public loader and leaves the handle 0.
    EXPECT_EQ(OV_load_memory(file.data(), static_cast<uint32_t>(file.size()), 1, &image), 1);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
    EXPECT_EQ(image, 0u);
  }
}

}  // namespace
