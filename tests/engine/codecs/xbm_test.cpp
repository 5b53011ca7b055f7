// XBM: files from netpbm, ImageMagick and GraphicsMagick, the text forms the reader accepts,
// hostile files, and the writer read back by other programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/codec.h"
#include "external_tools.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

// 0 or the error code.
int loadText(const std::string& text, ScopedImage& image) {
  // The text is passed as bytes without its terminating zero. Page 1 is loaded.
  if (OV_load_memory(text.data(), static_cast<uint32_t>(text.size()), 1, image.out()) == 0)
    return 0;
  return takeErrorCode();
}

// '#' for black, '.' for white, row by row.
std::string picture(OV_IMAGE image) {
  std::string out;
  for (const OV_RGB& c : coloursOf(image)) {
    // '?' marks any pixel that is neither pure black nor pure white, so grey output shows up in
    // the compared string.
    out += c.r == 0 && c.g == 0 && c.b == 0         ? '#'
           : c.r == 255 && c.g == 255 && c.b == 255 ? '.'
                                                    : '?';
  }
  return out;
}

// ---- Files made by other programs ----------------------------------------------------------

// A binary PBM of a black and white image, for netpbm's tools to start from.
void writePbm(const std::string& path, OV_IMAGE image) {
  int32_t w = 0, h = 0;
  IG_image_dimensions_get(image, &w, &h, nullptr);
  const std::string head = "P4\n" + std::to_string(w) + " " + std::to_string(h) + "\n";
  std::vector<uint8_t> bytes(head.begin(), head.end());
  // P4 rows are padded to whole bytes, with the most significant bit leftmost: 37 columns take 5
  // bytes. A set bit is black, and a pixel counts as black when its red is 0.
  const size_t row = (static_cast<size_t>(w) + 7) / 8;
  const auto colours = coloursOf(image);
  bytes.resize(head.size() + row * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (colours[static_cast<size_t>(y) * w + x].r == 0)
        bytes[head.size() + y * row + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  writeFile(path, bytes);
}

struct ToolCase {
  const char* name;
  const char* make;  // {in}: a PBM picture, {out}: the XBM file
};

const ToolCase kTools[] = {
    {"pbmtoxbm", "pbmtoxbm {in} > {out}"},
    {"pbmtox10bm", "pbmtox10bm {in} > {out}"},
    {"magick", "convert {in} xbm:{out}"},
    {"graphicsmagick", "gm convert {in} xbm:{out}"},
};

// Gives gtest a readable parameter in failure messages instead of raw bytes.
void PrintTo(const ToolCase& c, std::ostream* os) {
  *os << c.name;
}

class XbmFromTools : public ::testing::TestWithParam<ToolCase> {};

// The loaded picture is compared both with the source and with xbmtopbm's reading of the same
// file, so the tool and the reader must agree.
TEST_P(XbmFromTools, LoadsWithTheToolsPixels) {
  TempDir dir;
  const std::string pbm = dir.file("src.pbm"), xbm = dir.file("made.xbm");
  // 37 columns: neither bytes nor 16-bit values end at the row's end.
  ScopedImage source(makeImage(37, 23, 1));
  writePbm(pbm, source.get());
  ASSERT_TRUE(runCommand(filled(GetParam().make, pbm, xbm)));
  int32_t format = 0;
  OV_IMAGE_INFO info{};
  ASSERT_EQ(IG_info_get(xbm.c_str(), &format, nullptr, &info), 0);
  EXPECT_EQ(format, IG_FORMAT_XBM);
  EXPECT_EQ(info.bits_per_pixel, 1);
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(xbm.c_str(), loaded.out()), 0);
  EXPECT_EQ(shapeOf(loaded.get()), "37x23x1");
  EXPECT_EQ(differingPixels(loaded.get(), source.get()), 0);
  const auto theirs = decodeWith("xbmtopbm {in} > {out}", xbm, dir.path());
  ASSERT_TRUE(theirs.has_value());
  EXPECT_EQ(differingPixels(loaded.get(), *theirs), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, XbmFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Text forms ----------------------------------------------------------------------------

struct TextCase {
  const char* name;
  std::string text;
  int width, height;
  const char* pixels;
};

// Bits run lowest first. In x11, width 10 takes 2 bytes per row: 0x01 blackens column 0, 0x02
// column 9, and 0xff plus 0x03 blacken all 10. In x10, 16-bit values of 0x8001 blacken columns 0
// and 15, then 0x0003 blackens 16 and 17.
const TextCase kTexts[] = {
    {"x11_lowest_bit_first",
     "#define t_width 10\n#define t_height 2\nstatic unsigned char t_bits[] = {\n"
     "  0x01, 0x02, 0xff, 0x03 };\n",
     10, 2, "#........###########"},
    {"x10_shorts",
     "#define t_width 18\n#define t_height 1\nstatic short t_bits[] = { 0x8001, 0x0003 };", 18, 1,
     "#..............###"},
    {"comments_hot_spot_upper_case",
     "/* made by hand */\n#define t_width 3 // three\n#define t_height 2\n#define t_x_hot 1\n"
     "#define t_y_hot -1\nstatic char t_bits[] = {\n /* row 1 */ 0X05,\n0x02 , }",
     3, 2, "#.#.#."},
    {"no_closing_brace", "#define a_width 4\n#define a_height 1\nstatic char a_bits[] = {0x0F", 4,
     1, "####"},
    {"values_past_the_picture", "#define a_width 2\n#define a_height 1\nchar a_bits[] = {1, 2, 3};",
     2, 1, "#."},
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class XbmText : public ::testing::TestWithParam<TextCase> {};

TEST_P(XbmText, ReadsThePicture) {
  const TextCase& c = GetParam();
  ScopedImage image;
  ASSERT_EQ(loadText(c.text, image), 0);
  EXPECT_EQ(shapeOf(image.get()), std::to_string(c.width) + "x" + std::to_string(c.height) + "x1");
  EXPECT_EQ(picture(image.get()), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Forms, XbmText, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Only a first define ending in _width counts. A leading comment and a space after '#' are
// allowed, but a first _height or _format define is refused.
TEST(XbmDetect, OnlyABitmapsFirstDefine) {
  const struct {
    const char* text;
    bool xbm;
  } cases[] = {
      {"#define a_width 1\n", true},
      {"/* c */\n  # define a_width 1\n", true},
      {"#define a_format 1\n#define a_width 1\n", false},  // XPM 1
      {"#include <stdio.h>\n", false},
      {"#define a_height 1\n", false},
  };
  for (const auto& c : cases) {
    const ov::Bytes b(reinterpret_cast<const uint8_t*>(c.text), std::string(c.text).size());
    EXPECT_EQ(ov::xbmCodec().detect(b), c.xbm) << c.text;
  }
}

// ---- Hostile files -------------------------------------------------------------------------

const std::string kHead = "#define h_width 9\n#define h_height 2\nstatic char h_bits[] = {";

// kHead's width 9 needs 2 bytes per row, so two rows need 4 values. Values must fit their element
// type: a byte for char, 16 bits for short. Sides must be positive and bounded, and 65535 × 65535
// must not be accepted on the strength of three values.
TEST(XbmRead, BadFilesAreRefused) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"too_few_values", kHead + "0x01, 0x02, 0x03};"},
      {"value_too_large", kHead + "0x01, 0x102, 0x03, 0x04};"},
      {"short_value_too_large",
       "#define h_width 9\n#define h_height 1\nshort h_bits[] = {0x10000};"},
      {"not_a_number", kHead + "0x01, 0x02, zz, 0x04};"},
      {"missing_comma", kHead + "0x01 0x02, 0x03, 0x04};"},
      {"no_height", "#define h_width 9\nstatic char h_bits[] = {1, 2};"},
      {"zero_width", "#define h_width 0\n#define h_height 2\nstatic char h_bits[] = {1, 2};"},
      {"negative_height", "#define h_width 8\n#define h_height -2\nstatic char h_bits[] = {1, 2};"},
      {"huge_side", "#define h_width 99999999\n#define h_height 2\nstatic char h_bits[] = {1};"},
      {"gigapixels_in_a_few_bytes",
       "#define h_width 65535\n#define h_height 65535\nstatic char h_bits[] = {1, 2, 3};"},
      {"no_element_type", "#define h_width 8\n#define h_height 1\nstatic h_bits[] = {1};"},
      {"char_and_short", "#define h_width 8\n#define h_height 1\nshort char h_bits[] = {1};"},
      {"no_brace", "#define h_width 8\n#define h_height 1\nstatic char h_bits[] ="},
      {"define_without_value", "#define h_width\n#define h_height 1\nchar h_bits[] = {1};"},
      {"comment_never_closed", "#define h_width 8\n#define h_height 1\n/* char h_bits[] = {1};"},
  };
  // Each bad file must give IGE_INVALID_FILE_HEADER and leave no image behind.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedImage image;
    EXPECT_EQ(loadText(c.text, image), IGE_INVALID_FILE_HEADER);
    EXPECT_EQ(image.get(), 0u);
  }
}

// Values in a file of several megabytes are read in one pass.
TEST(XbmRead, LargeFileLoads) {
  const int w = 4000, h = 2000;
  std::string text =
      "#define big_width 4000\n#define big_height 2000\nstatic char big_bits[] = {\n";
  // There are 4000 / 8 = 500 bytes per row, times 2000 rows, making one million values of 6
  // characters each, about 6 MB.
  text.reserve(text.size() + static_cast<size_t>(w / 8) * h * 6);
  for (int i = 0; i < w / 8 * h; ++i) text += i % 2 ? "0xff, " : "0x00, ";
  text += "};\n";
  ScopedImage image;
  ASSERT_EQ(loadText(text, image), 0);
  EXPECT_EQ(shapeOf(image.get()), "4000x2000x1");
  const auto colours = coloursOf(image.get());
  // Value 0 is 0x00, so pixel 0 is white. Value 1 is 0xff, so pixel 8 is black. The last value,
  // number 999999, is odd, so the last pixel is black.
  EXPECT_EQ(colours[0].r, 255);
  EXPECT_EQ(colours[8].r, 0);
  EXPECT_EQ(colours.back().r, 0);
}

// ---- Writing -------------------------------------------------------------------------------

TEST(XbmWrite, OtherProgramsReadTheSamePixels) {
  TempDir dir;
  const std::string path = dir.file("ours.xbm");
  ScopedImage image(makeImage(37, 23, 1));
  ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_XBM), 0);
  const auto bytes = readFile(path);
  const std::string text(bytes.begin(), bytes.end());
  // The writer names the picture "image" in its defines.
  EXPECT_EQ(text.rfind("#define image_width 37\n#define image_height 23\n", 0), 0u) << text;
  for (const char* decoder :
       {"xbmtopbm {in} > {out}", "convert {in} ppm:{out}", "gm convert {in} ppm:{out}"}) {
    SCOPED_TRACE(decoder);
    const auto theirs = decodeWith(decoder, path, dir.path());
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(differingPixels(image.get(), *theirs), 0);
  }
}

// Whichever palette entry is darker becomes black, whatever its index.
TEST(XbmWrite, DarkerColourIsBlack) {
  // In the first case index 0 is the darker entry, so the pixels read "#..#". In the other two,
  // index 1 is darker and the bits invert to ".##.".
  const struct {
    OV_RGB zero, one;
    const char* pixels;  // of indexes 0, 1, 1, 0
  } cases[] = {
      {{0, 0, 0}, {255, 255, 255}, "#..#"},
      {{255, 255, 255}, {0, 0, 0}, ".##."},
      {{0, 200, 255}, {90, 20, 0}, ".##."},  // light orange over dark blue
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixels);
    OV_IMAGE raw = 0;
    ASSERT_EQ(IG_image_create_DIB_ex(4, 1, 1, 0, nullptr, &raw), 0);
    ScopedImage image(raw);
    IG_palette_entry_set(raw, &c.zero, 0);
    IG_palette_entry_set(raw, &c.one, 1);
    const uint8_t indexes[4] = {0, 1, 1, 0};
    IG_DIB_area_set(raw, nullptr, indexes, OV_AREA_FORMAT);
    TempDir dir;
    const std::string path = dir.file("x.xbm");
    ASSERT_EQ(IG_save_file(raw, path.c_str(), IG_FORMAT_XBM), 0);
    ScopedImage loaded;
    ASSERT_EQ(IG_load_file(path.c_str(), loaded.out()), 0);
    EXPECT_EQ(picture(loaded.get()), c.pixels);
  }
}

}  // namespace
