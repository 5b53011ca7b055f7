// XPM: files from netpbm, ImageMagick and GraphicsMagick, colour keys and values, "None",
// hostile files, and the writer read back by other programs.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "codecs/codec.h"
#include "core/image_table.h"
#include "external_tools.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

// 0 or the error code.
int loadText(const std::string& text, ScopedImage& image) {
  // A zero return means the text loaded; any other return leaves the reason in the error state,
  // and takeErrorCode fetches it so callers can compare against codes such as
  // IGE_INVALID_FILE_HEADER.
  if (OV_load_memory(text.data(), static_cast<uint32_t>(text.size()), 1, image.out()) == 0)
    return 0;
  return takeErrorCode();
}

uint32_t rgbOf(const OV_RGB& c) {
  // Packs a colour as 0xRRGGBB so pixels compare with hexadecimal literals. For example, {0x12,
  // 0x34, 0x56} gives 0x123456. The red byte is widened to 32 bits before its 16-bit shift.
  return uint32_t{c.r} << 16 | c.g << 8 | c.b;
}

std::vector<uint32_t> rgbPixels(OV_IMAGE image) {
  // Converts the image's colours, row by row, into packed values so a whole image can be compared
  // with one expected vector.
  std::vector<uint32_t> out;
  for (const OV_RGB& c : coloursOf(image)) out.push_back(rgbOf(c));
  return out;
}

std::string textOf(const std::string& path) {
  // Copies every byte of the file into a string so tests can search the written XPM text and print
  // its start when a check fails.
  const auto bytes = readFile(path);
  return {bytes.begin(), bytes.end()};
}

// ---- Files made by other programs ----------------------------------------------------------

struct ToolCase {
  const char* name;
  int bits;            // of the source picture
  const char* make;    // {in}: the source picture as PNG, {out}: the XPM file
  const char* decode;  // the program's own decoding, compared with ours
  // The depth our loader must report. It can differ from bits: the 4-bit source reaches our loader
  // as 8 bits, and the ImageMagick true-colour file holds at most 256 colours, so it also loads as
  // 8 bits.
  int loaded_bits;
};

// Decoding commands take {in} as the XPM and write a PPM to {out}, which decodeWith compares with
// our pixels.
constexpr const char* kNetpbm = "xpmtoppm {in} > {out}";
// Flattens any alpha onto white and drops the alpha channel so the PPM holds plain RGB to compare.
constexpr const char* kMagick = "convert {in} -background white -alpha remove -alpha off ppm:{out}";

// clang-format off
const ToolCase kTools[] = {
    {"ppmtoxpm_palette", 8, "pngtopnm {in} | ppmtoxpm > {out}", kNetpbm, 8},
    // netpbm and X11 disagree on a few names ("Maroon"): hexadecimal values only here.
    {"ppmtoxpm_851_colours", 24, "pngtopnm {in} | ppmtoxpm -hexonly > {out}", kNetpbm, 24},
    {"ppmtoxpm_colour_names", 4, "pngtopnm {in} | ppmtoxpm > {out}", kNetpbm, 8},
    {"magick_palette", 8, "convert {in} xpm:{out}", kMagick, 8},
    {"magick_true_colour", 24, "convert {in} xpm:{out}", kMagick, 8},  // reduced to 256 colours
    {"graphicsmagick_palette", 8, "gm convert {in} xpm:{out}", kNetpbm, 8},
};
// clang-format on

void PrintTo(const ToolCase& c, std::ostream* os) {
  *os << c.name;
}

class XpmFromTools : public ::testing::TestWithParam<ToolCase> {};

// Builds a picture, saves it as PNG, has the program turn it into XPM, then checks our header
// read, our full load and the program's own decoding against each other pixel by pixel.
TEST_P(XpmFromTools, LoadsWithTheToolsPixels) {
  const ToolCase& c = GetParam();
  TempDir dir;
  const std::string src = dir.file("src.png"), xpm = dir.file("made.xpm");
  ScopedImage picture(makeImage(37, 23, c.bits));
  // Each of the 16 palette entries i gets named[i % 4], so the picture uses only four colours, and
  // ppmtoxpm can write all of them by name.
  if (c.bits == 4) {  // colours the X11 database names
    const OV_RGB named[4] = {{0, 0, 0}, {255, 255, 255}, {0, 0, 255}, {0x7F, 0x7F, 0x7F}};
    for (int i = 0; i < 16; ++i) IG_palette_entry_set(picture.get(), &named[i % 4], i);
  }
  // The make commands all start from a PNG, so the picture is saved first.
  ASSERT_EQ(IG_save_file(picture.get(), src.c_str(), IG_FORMAT_PNG), 0);
  // filled puts the PNG path and the XPM path into the placeholders; the command must succeed or
  // the test stops.
  ASSERT_TRUE(runCommand(filled(c.make, src, xpm)));
  int32_t format = 0;
  OV_IMAGE_INFO info{};
  // Reads only the header first, so format detection and the reported depth are checked apart from
  // full decoding.
  ASSERT_EQ(IG_info_get(xpm.c_str(), &format, nullptr, &info), 0);
  EXPECT_EQ(format, IG_FORMAT_XPM);
  EXPECT_EQ(info.bits_per_pixel, c.loaded_bits);
  ScopedImage loaded;
  // On failure the first 300 characters of the program's file are printed to show what it wrote.
  ASSERT_EQ(IG_load_file(xpm.c_str(), loaded.out()), 0) << textOf(xpm).substr(0, 300);
  EXPECT_EQ(shapeOf(loaded.get()), "37x23x" + std::to_string(c.loaded_bits));
  // An empty result means the program could not decode the file, and the test stops before
  // comparing.
  const auto theirs = decodeWith(c.decode, xpm, dir.path());
  ASSERT_TRUE(theirs.has_value());
  EXPECT_EQ(differingPixels(loaded.get(), *theirs), 0);
  // The 0x7F grey must appear by its name, which shows that the file went through name lookup and
  // not only hexadecimal values.
  if (c.bits == 4) {
    EXPECT_NE(textOf(xpm).find("c Gray50"), std::string::npos);
  }
}

// Test names come from each case's name, so a failure names the program and mode.
INSTANTIATE_TEST_SUITE_P(Programs, XpmFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Colour keys and values ----------------------------------------------------------------

std::string xpm(const std::string& values, const std::vector<std::string>& strings) {
  // Wraps each string in quotes, separates them with commas and closes the array. For example,
  // xpm("1 1 1 1", {"a c red", "a"}) gives the values line "1 1 1 1", then "a c red", then the
  // pixel row "a".
  std::string s = "/* XPM */\nstatic char *t[] = {\n\"" + values + "\"";
  for (const std::string& line : strings) s += ",\n\"" + line + "\"";
  return s + "\n};\n";
}

// Expected results from the table: keys_by_preference takes the c value whenever one is given,
// even after an m key, and takes the g value when a line has only s and g. In hex_forms, #FFF
// gives 0xFFFFFF, #FFFF80004000 gives 0xFF8040, and #fff000aaa gives 0xFF00AA.
struct ColourCase {
  const char* name;
  std::string text;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
};

// clang-format off
const ColourCase kColours[] = {
    {"keys_by_preference",
     xpm("3 1 3 1", {"a c red m white", "b s green g #00FF00", "c m black c #0000FF", "abc"}),
     {0xFF0000, 0x00FF00, 0x0000FF}},
    {"hex_forms",
     xpm("4 1 4 1", {"a c #FFF", "b c #804020", "c c #FFFF80004000", "d c #fff000aaa", "abcd"}),
     {0xFFFFFF, 0x804020, 0xFF8040, 0xFF00AA}},
    {"names_any_case_and_spacing",
     xpm("4 1 4 1", {"a c Light Grey", "b c NAVY", "c c gray50", "d c grey100", "abcd"}),
     {0xD3D3D3, 0x000080, 0x7F7F7F, 0xFFFFFF}},
    {"comments_and_two_chars_per_pixel",
     "/* XPM */\n/* a comment */ static char * t [] = { /* values */ \"3 2 2 2 1 1\",\n"
     "/* colours */ \"  c #000000\", /* between */ \". c #FFFFFF\",\n/* pixels */\n"
     "\"  .   \",\n\". . . \"};",
     {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {"extensions_after_the_pixels",
     xpm("2 1 2 1 0 0 XPMEXT", {"a c blue", "b c yellow", "ba", "XPMEXT ext1 data", "XPMENDEXT"}),
     {0xFFFF00, 0x0000FF}},
};
// clang-format on

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << c.name;
}

class XpmColours : public ::testing::TestWithParam<ColourCase> {};

// Every table case has at most four colours and no None, so each must load as 8 bits without
// transparency.
TEST_P(XpmColours, ReadAsTheirRgbValues) {
  const ColourCase& c = GetParam();
  ScopedImage image;
  ASSERT_EQ(loadText(c.text, image), 0);
  EXPECT_EQ(rgbPixels(image.get()), c.pixels);
  int32_t bpp = 0;
  IG_image_dimensions_get(image.get(), nullptr, nullptr, &bpp);
  EXPECT_EQ(bpp, 8);
  EXPECT_FALSE(ov::findImage(image.get())->attributes.transparent);
}

INSTANTIATE_TEST_SUITE_P(Values, XpmColours, ::testing::ValuesIn(kColours),
                         [](const auto& info) { return std::string(info.param.name); });

// All three colours have equal channels, including gray50 as 0x7F7F7F, so the loaded image must
// count as grey.
TEST(XpmRead, GreyColoursGiveAGreyImage) {
  ScopedImage image;
  ASSERT_EQ(loadText(xpm("3 1 3 1", {"a c #101010", "b c white", "c c gray50", "abc"}), image), 0);
  EXPECT_TRUE(IG_image_is_gray(image.get()));
  EXPECT_EQ(rgbPixels(image.get()), (std::vector<uint32_t>{0x101010, 0xFFFFFF, 0x7F7F7F}));
}

TEST(XpmRead, MoreThan256ColoursGiveTrueColour) {
  std::vector<std::string> lines;
  std::string row;
  std::vector<uint32_t> expected;
  for (int i = 0; i < 300; ++i) {
    // Two-character codes: the first letter steps every 26 colours and the second cycles a to z.
    // For example, i = 27 gives "Bb" and i = 299 gives "Ln", and all 300 codes are distinct.
    const std::string code = {static_cast<char>('A' + i / 26), static_cast<char>('a' + i % 26)};
    char colour[8];
    // Red is the low byte of i, green is its high byte and blue is 7. For example, i = 299 gives
    // "#2B0107", so all 300 colours differ.
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", i & 0xFF, i >> 8, 7);
    lines.push_back(code + " c " + colour);
    row += code;
    expected.push_back(static_cast<uint32_t>((i & 0xFF) << 16 | (i >> 8) << 8 | 7));
  }
  lines.push_back(row);
  ScopedImage image;
  // The values line declares 300 wide, 1 high, 300 colours and 2 characters per pixel.
  ASSERT_EQ(loadText(xpm("300 1 300 2", lines), image), 0);
  // With more than 256 colours no 8-bit palette fits, so the image must be 24-bit.
  EXPECT_EQ(shapeOf(image.get()), "300x1x24");
  EXPECT_EQ(rgbPixels(image.get()), expected);
}

// "None" shows as a colour the picture does not use otherwise, white when it can.
TEST(XpmRead, NoneMakesTheImageTransparent) {
  // shown is the RGB that both transparent_colour and every None pixel must have, and grey is
  // whether the loaded image counts as grey. When white is used, the cases expect 0xFEFEFE, then
  // 0xFDFDFD if that is also taken, and 0x000001 for the colour picture that uses white and black.
  const struct {
    const char* name;
    std::vector<std::string> colours;
    uint32_t shown;
    bool grey;
  } cases[] = {
      {"white_is_free", {"a c None", "b c red"}, 0xFFFFFF, false},
      {"white_taken_grey_image", {"a c none", "b c white"}, 0xFEFEFE, true},
      {"white_and_light_greys_taken", {"a c white", "b c #FEFEFE", "c c None"}, 0xFDFDFD, true},
      {"white_taken_colour_image",
       {"a c white", "b c #000000", "c c black", "d c red", "e c NONE"},
       0x000001,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = c.colours;
    std::string row;
    // Row codes a, b, c and so on follow the colour lines in order, so pixel i has colour line i.
    for (size_t i = 0; i < c.colours.size(); ++i) row += static_cast<char>('a' + i);
    lines.push_back(row);
    ScopedImage image;
    ASSERT_EQ(
        loadText(xpm(std::to_string(row.size()) + " 1 " + std::to_string(row.size()) + " 1", lines),
                 image),
        0);
    const ov::ImageAttributes& a = ov::findImage(image.get())->attributes;
    EXPECT_TRUE(a.transparent);
    EXPECT_EQ(rgbOf(a.transparent_colour), c.shown);
    EXPECT_EQ(IG_image_is_gray(image.get()) != 0, c.grey);
    const auto pixels = rgbPixels(image.get());
    for (size_t i = 0; i < c.colours.size(); ++i) {
      const std::string& line = c.colours[i];
      // "None", "none" and "NONE" all contain "one" or "ONE", and no other colour line in these
      // cases does, so this finds the None pixels.
      if (line.find("one") != std::string::npos || line.find("ONE") != std::string::npos) {
        EXPECT_EQ(pixels[i], c.shown);
      }
    }
  }
}

// ---- Hostile files -------------------------------------------------------------------------

TEST(XpmRead, BadFilesAreRefused) {
  // Each text must be refused with IGE_INVALID_FILE_HEADER and leave no image. colours_past_2_24
  // declares 16777217 colours, one more than 2^24. gigapixels_in_a_few_bytes declares 30000 x
  // 30000 = 900 million pixels but gives four pixel characters.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"no_chars_per_pixel", xpm("2 1 2 0", {"a c red", "b c blue", "ab"})},
      {"nine_chars_per_pixel", xpm("1 1 1 9", {"aaaaaaaaa c red", "aaaaaaaaa"})},
      {"no_colours", xpm("2 1 0 1", {"ab"})},
      {"more_colours_than_pixels", xpm("2 1 3 1", {"a c red", "b c blue", "c c green", "ab"})},
      {"zero_width", xpm("0 1 1 1", {"a c red", ""})},
      {"huge_side", xpm("70000 1 1 1", {"a c red", "a"})},
      {"gigapixels_in_a_few_bytes", xpm("30000 30000 1 1", {"a c red", "aaaa"})},
      {"colours_past_2_24", xpm("8192 4096 16777217 4", {"aaaa c red"})},
      {"values_not_numbers", xpm("2x 1 2 1", {"a c red", "b c blue", "ab"})},
      {"values_missing", xpm("2 1 2", {"a c red", "b c blue", "ab"})},
      {"row_missing", xpm("2 2 2 1", {"a c red", "b c blue", "ab"})},
      {"row_too_short", xpm("2 2 2 1", {"a c red", "b c blue", "ab", "a"})},
      {"row_too_long", xpm("2 2 2 1", {"a c red", "b c blue", "ab", "abb"})},
      {"unknown_pixel_code", xpm("2 1 2 1", {"a c red", "b c blue", "ax"})},
      {"unknown_colour_name", xpm("2 1 2 1", {"a c reddish", "b c blue", "ab"})},
      {"bad_hex", xpm("2 1 2 1", {"a c #12345", "b c #GGGGGG", "ab"})},
      {"duplicate_code", xpm("2 1 2 1", {"a c red", "a c blue", "aa"})},
      {"duplicate_long_code", xpm("2 1 2 3", {"abc c red", "abc c blue", "abcabc"})},
      {"colour_without_key", xpm("2 1 2 1", {"a #FF0000", "b c blue", "ab"})},
      {"only_a_symbolic_name", xpm("2 1 2 1", {"a s background", "b c blue", "ab"})},
      {"colour_line_shorter_than_code", xpm("1 1 1 2", {"a", "aa"})},
      {"string_never_closed", "/* XPM */\nstatic char *t[] = {\"1 1 1 1\", \"a c red\", \"a"},
      {"no_array", "/* XPM */\nstatic char *t[];\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedImage image;
    EXPECT_EQ(loadText(c.text, image), IGE_INVALID_FILE_HEADER);
    // A refused load must leave the handle at 0, so nothing needs deleting.
    EXPECT_EQ(image.get(), 0u);
  }
}

// ---- Writing -------------------------------------------------------------------------------

OV_IMAGE distinctColours(int width, int height) {
  // A 24-bit image whose pixel i has value i * 1021. For 128 x 128 the largest value is 16383 *
  // 1021 = 16727043, which is below 2^24, so all 16384 colours differ.
  OV_IMAGE image = 0;
  EXPECT_EQ(IG_image_create_DIB_ex(width, height, 24, 0, nullptr, &image), 0);
  std::vector<uint8_t> area;
  for (int i = 0; i < width * height; ++i) {
    const uint32_t v = static_cast<uint32_t>(i) * 1021;  // distinct while i < 16431
    // Three bytes per pixel, low byte first.
    area.insert(area.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                             static_cast<uint8_t>(v >> 16)});
  }
  IG_DIB_area_set(image, nullptr, area.data(), OV_AREA_FORMAT);
  return image;
}

struct WriteCase {
  const char* name;
  int bits;
  Pattern pattern;
  // The character count per pixel that the values line must show: 2 for every case except the
  // 16384-colour image, which needs 3.
  int chars_per_pixel;
};

const WriteCase kWrites[] = {
    {"palette", 8, Pattern::kColourful, 2},
    {"grey", 8, Pattern::kGray, 2},
    {"true_colour", 24, Pattern::kColourful, 2},
    {"16384_colours", 24, Pattern::kColourful, 3},
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class XpmWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(XpmWrite, OtherProgramsReadTheSamePixels) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("ours.xpm");
  // Only the 16384-colour case needs more distinct colours than makeImage gives, so it uses
  // distinctColours.
  ScopedImage image(std::string(c.name) == "16384_colours" ? distinctColours(128, 128)
                                                           : makeImage(37, 23, c.bits, c.pattern));
  ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_XPM), 0);
  const std::string text = textOf(path);
  // rfind with start 0 matches only at position 0, so this checks that the text begins with the
  // header.
  EXPECT_EQ(text.rfind("/* XPM */\nstatic char *image[] = {\n", 0), 0u);
  std::set<uint32_t> distinct;
  // The colour count in the values line must equal the number of distinct colours actually used,
  // not the palette size.
  for (const OV_RGB& colour : coloursOf(image.get())) distinct.insert(rgbOf(colour));
  int32_t w = 0, h = 0;
  IG_image_dimensions_get(image.get(), &w, &h, nullptr);
  const std::string values = std::to_string(w) + " " + std::to_string(h) + " " +
                             std::to_string(distinct.size()) + " " +
                             std::to_string(c.chars_per_pixel);
  EXPECT_NE(text.find("\"" + values + "\""), std::string::npos) << text.substr(0, 200);
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(path.c_str(), loaded.out()), 0);
  // Our own loader must read back exactly the pixels saved.
  EXPECT_EQ(differingPixels(image.get(), loaded.get()), 0);
  // Each of the three outside decoders must also get every pixel right.
  for (const char* decoder : {kNetpbm, kMagick, "gm convert {in} ppm:{out}"}) {
    SCOPED_TRACE(decoder);
    const auto theirs = decodeWith(decoder, path, dir.path());
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(differingPixels(image.get(), *theirs), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, XpmWrite, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XpmWrite, FewColoursTakeOneCharacterAndOnlyUsedEntriesAreWritten) {
  OV_IMAGE raw = 0;
  // Palette entries 9 and 200 are used, so the file must list 2 colours with 1 character each. The
  // expected row " . " shows that index 9 is written as a space and index 200 as '.', and that the
  // row is the last line before "};".
  ASSERT_EQ(IG_image_create_DIB_ex(3, 1, 8, 0, nullptr, &raw), 0);
  ScopedImage image(raw);
  const uint8_t indexes[3] = {9, 200, 9};
  IG_DIB_area_set(raw, nullptr, indexes, OV_AREA_FORMAT);
  TempDir dir;
  const std::string path = dir.file("few.xpm");
  ASSERT_EQ(IG_save_file(raw, path.c_str(), IG_FORMAT_XPM), 0);
  const std::string text = textOf(path);
  EXPECT_NE(text.find("\"3 1 2 1\""), std::string::npos) << text;
  EXPECT_NE(text.find("\" . \"\n};"), std::string::npos) << text;
}

TEST(XpmWrite, TransparentColourIsWrittenAsNone) {
  for (int bits : {8, 24}) {
    SCOPED_TRACE(bits);
    ScopedImage image(makeImage(37, 23, bits));
    // Pixel 5's colour becomes the transparent one. Every pixel with that colour must come back
    // transparent after the round trip.
    const OV_RGB picked = coloursOf(image.get())[5];
    ov::ImageAttributes& a = ov::findImage(image.get())->attributes;
    a.transparent = true;
    a.transparent_colour = picked;
    TempDir dir;
    const std::string path = dir.file("none.xpm");
    ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_XPM), 0);
    EXPECT_NE(textOf(path).find(" c None\""), std::string::npos);
    ScopedImage loaded;
    ASSERT_EQ(IG_load_file(path.c_str(), loaded.out()), 0);
    const ov::ImageAttributes& b = ov::findImage(loaded.get())->attributes;
    EXPECT_TRUE(b.transparent);
    const auto ours = coloursOf(loaded.get()), original = coloursOf(image.get());
    // A loaded pixel must match the loaded transparent colour exactly when its original matched
    // the picked colour. All other pixels must keep their original RGB. The loaded transparent
    // colour may differ from the picked one.
    for (size_t i = 0; i < ours.size(); ++i) {
      const bool was_transparent = rgbOf(original[i]) == rgbOf(picked);
      EXPECT_EQ(rgbOf(ours[i]) == rgbOf(b.transparent_colour), was_transparent) << i;
      if (!was_transparent) {
        EXPECT_EQ(rgbOf(ours[i]), rgbOf(original[i])) << i;
      }
    }
  }
}

}  // namespace
