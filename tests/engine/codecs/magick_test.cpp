// Formats read through ImageMagick: files made by other programs, Photo CD resolutions,
// hand-made WPG and Dr. Halo files, DICOM recognition, the PICT writer, hostile headers, and
// files of the engine's own formats, which must never reach ImageMagick.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "codecs/codec.h"
#include "codecs/magick_decoder.h"
#include "external_tools.h"
#include "progress_script.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds files byte by byte, and each method returns the writer so calls chain. u8 keeps the low 8
// bits, le16 writes the low byte then the high, le32 the low half then the high half, and be16 the
// high byte first. For example, le16(0x1234) appends 34 12.
struct Writer {
  Bytes b;
  Writer& u8(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Writer& le16(uint32_t v) { return u8(v).u8(v >> 8); }
  Writer& le32(uint32_t v) { return le16(v).le16(v >> 16); }
  Writer& be16(uint32_t v) { return u8(v >> 8).u8(v); }
  Writer& text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Writer& bytes(const Bytes& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
  Writer& zeros(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
};

std::string replaced(std::string s, const std::string& key, const std::string& value) {
  // The search resumes after the inserted value, so a value that contains the key is not replaced
  // again and the loop ends.
  for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
    s.replace(at, key.size(), value);
  return s;
}

// Runs `command` with {src} and {out} standing for the quoted paths.
bool make(const std::string& command, const std::string& src, const std::string& out) {
  // Paths go in single quotes for the shell, so spaces in them do not split arguments.
  return runCommand(
      replaced(replaced(command, "{src}", "'" + src + "'"), "{out}", "'" + out + "'"));
}

// The synthetic pictures the fixtures start from, saved as PNG.
std::string sourcePicture(const TempDir& dir, const std::string& kind) {
  // The kind is either gray, an 8-bit grey pattern, or a bit depth written as a number; std::stoi
  // throws on any other text.
  const int bpp = kind == "gray" ? 8 : std::stoi(kind);
  ScopedImage image(makeImage(37, 23, bpp, kind == "gray" ? Pattern::kGray : Pattern::kColourful));
  const std::string path = dir.file("source-" + kind + ".png");
  // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
  // void.
  EXPECT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_PNG), 0);
  return path;
}

// Colours row by row, 0xRRGGBB.
std::vector<uint32_t> coloursAsRgb(OV_IMAGE image) {
  std::vector<uint32_t> out;
  // uint32_t{c.r} keeps the shift by 16 in unsigned 32-bit arithmetic; green and blue fill the
  // lower 16 bits.
  for (const OV_RGB& c : coloursOf(image)) out.push_back(uint32_t{c.r} << 16 | c.g << 8 | c.b);
  return out;
}

// ---- Files made by other programs ----------------------------------------------------------

struct ToolFixture {
  const char* name;
  const char* source;  // "1", "8", "24" or "gray"
  const char* make;    // {src} -> {out}
  const char* decode;  // the tool's own decoding, {in} -> PNM {out}
  int format;
  int bpp;
  int width, height;
  // Expected x pixels per metre: 2835 is 72 per inch (72 / 0.0254 = 2834.6) and 7874 is 200 per
  // inch; 0 means no density is expected.
  int32_t ppm;
};

// Lets gtest print a fixture by name in failure messages instead of dumping its bytes.
void PrintTo(const ToolFixture& f, std::ostream* os) {
  *os << f.name;
}

// The Photo CD and MacPaint rows expect 768 x 512 and 576 x 720, whatever the 37 x 23 source.
const ToolFixture kToolFixtures[] = {
    {"pbm_raw", "1", "convert {src} pbm:{out}", "convert pbm:{in} ppm:{out}", IG_FORMAT_PBM, 1, 37,
     23, 0},
    {"pbm_plain", "1", "convert {src} -compress none pbm:{out}", "convert pbm:{in} ppm:{out}",
     IG_FORMAT_PBM, 1, 37, 23, 0},
    {"pgm_raw", "gray", "convert {src} pgm:{out}", "convert pgm:{in} ppm:{out}", IG_FORMAT_PBM, 8,
     37, 23, 0},
    {"pgm_netpbm_plain", "gray", "pngtopnm {src} | pnmtoplainpnm > {out}", "pnmtopnm {in} > {out}",
     IG_FORMAT_PBM, 8, 37, 23, 0},
    {"ppm_raw", "24", "convert {src} ppm:{out}", "convert ppm:{in} ppm:{out}", IG_FORMAT_PBM, 24,
     37, 23, 0},
    {"ppm_plain", "24", "convert {src} -compress none ppm:{out}", "convert ppm:{in} ppm:{out}",
     IG_FORMAT_PBM, 24, 37, 23, 0},
    {"ppm_16bit", "24", "convert {src} -depth 16 ppm:{out}", "convert ppm:{in} ppm:{out}",
     IG_FORMAT_PBM, 24, 37, 23, 0},
    {"pict_24", "24", "convert {src} pict:{out}", "convert pict:{in} ppm:{out}", IG_FORMAT_PCT, 24,
     37, 23, 2835},
    {"pict_8", "8", "convert {src} pict:{out}", "convert pict:{in} ppm:{out}", IG_FORMAT_PCT, 8, 37,
     23, 2835},
    {"pict_gm", "24", "gm convert {src} pict:{out}", "gm convert pict:{in} ppm:{out}",
     IG_FORMAT_PCT, 24, 37, 23, 2835},
    {"pict_netpbm", "8", "pngtopnm {src} | ppmtopict > {out}", "convert pict:{in} ppm:{out}",
     IG_FORMAT_PCT, 8, 37, 23, 2835},
    {"pcd", "24", "convert {src} pcd:{out}", "convert pcd:{in} ppm:{out}", IG_FORMAT_PCD, 24, 768,
     512, 0},
    {"cals", "1", "convert {src} cals:{out}", "convert cals:{in} ppm:{out}", IG_FORMAT_CAL, 1, 37,
     23, 7874},
    {"cals_gm", "1", "gm convert {src} cals:{out}", "gm convert cals:{in} ppm:{out}", IG_FORMAT_CAL,
     1, 37, 23, 7874},
    {"mac", "1", "convert {src} pbm:- | pbmtomacp > {out}", "macptopbm {in} > {out}", IG_FORMAT_MAC,
     1, 576, 720, 0},
};

class MagickToolFixtures : public ::testing::TestWithParam<ToolFixture> {};

TEST_P(MagickToolFixtures, LoadWithTheToolsOwnPixels) {
  const ToolFixture& f = GetParam();
  TempDir dir;
  const std::string path = dir.file("fixture");  // no extension: found by content
  ASSERT_TRUE(make(f.make, sourcePicture(dir, f.source), path));

  int32_t format = 0, compression = -1;
  OV_IMAGE_INFO info{};
  ASSERT_EQ(IG_info_get(path.c_str(), &format, &compression, &info), 0) << takeErrorCode();
  EXPECT_EQ(format, f.format);
  // Only PICT reports a compression, PackBits; every other format here must report 0.
  EXPECT_EQ(compression, f.format == IG_FORMAT_PCT ? IG_COMPRESSION_PACKED_BITS : 0);
  EXPECT_EQ(info.width, f.width);
  EXPECT_EQ(info.height, f.height);
  EXPECT_EQ(info.bits_per_pixel, f.bpp);
  EXPECT_EQ(info.x_pixels_per_metre, f.ppm);

  ScopedImage image;
  ASSERT_EQ(IG_load_file(path.c_str(), image.out()), 0) << takeErrorCode();
  EXPECT_EQ(shapeOf(image.get()),
            std::to_string(f.width) + "x" + std::to_string(f.height) + "x" + std::to_string(f.bpp));
  // The tool decodes the same file to a PNM, and the engine's pixels must match it exactly.
  const auto tool = decodeWith(f.decode, path, dir.path());
  ASSERT_TRUE(tool.has_value());
  EXPECT_EQ(differingPixels(image.get(), *tool), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, MagickToolFixtures, ::testing::ValuesIn(kToolFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Photo CD resolutions ------------------------------------------------------------------

int loadPage(const std::string& path, int page, ScopedImage& image) {
  const int fd = open(path.c_str(), O_RDONLY);
  // Loads one page through a file descriptor; the result is 0 or the error code taken after the
  // failure.
  const int rc = IG_load_FD(fd, 0, page, image.out());
  close(fd);
  return rc ? takeErrorCode() : 0;
}

TEST(MagickPcd, PagesAreTheResolutions) {
  TempDir dir;
  const std::string path = dir.file("photo.pcd");
  ASSERT_TRUE(make("convert {src} pcd:{out}", sourcePicture(dir, "24"), path));
  const Bytes bytes = readFile(path);
  const ov::Bytes file(bytes.data(), bytes.size());
  int pages = 0;
  // Five resolutions are counted, but only the first three, from 768 x 512 halving down to 192 x
  // 128, are checked for pixels.
  ASSERT_EQ(ov::pcdCodec().pageCount(file, pages), 0);
  EXPECT_EQ(pages, 5);

  struct Page {
    int page;
    int width, height;
  };
  for (const Page p : {Page{1, 768, 512}, Page{2, 384, 256}, Page{3, 192, 128}}) {
    ov::PageInfo info;
    ASSERT_EQ(ov::pcdCodec().info(file, p.page, info), 0) << "page " << p.page;
    EXPECT_EQ(info.width, p.width);
    EXPECT_EQ(info.height, p.height);
    EXPECT_EQ(info.bits_per_pixel, 24);
    ScopedImage image;
    ASSERT_EQ(loadPage(path, p.page, image), 0);
    EXPECT_EQ(shapeOf(image.get()),
              std::to_string(p.width) + "x" + std::to_string(p.height) + "x24");
    const std::string size = std::to_string(p.width) + "x" + std::to_string(p.height);
    // convert picks the Photo CD resolution from -size, so the tool decodes the same page the
    // engine loaded.
    const auto tool = decodeWith("convert -size " + size + " pcd:{in} ppm:{out}", path, dir.path());
    ASSERT_TRUE(tool.has_value());
    EXPECT_EQ(differingPixels(image.get(), *tool), 0) << "page " << p.page;
  }
  // ImageMagick writes the three small resolutions only; the large ones are not there.
  for (int page : {4, 5}) {
    ScopedImage image;
    EXPECT_EQ(loadPage(path, page, image), IGE_INVALID_FILE_HEADER) << "page " << page;
  }
  ScopedImage image;
  // Page 6 lies past the five counted pages, so it gives a different error from a counted page
  // with no data.
  EXPECT_EQ(loadPage(path, 6, image), IGE_PAGE_NOT_FOUND);
}

TEST(MagickPcd, PortraitPicturesStandUpright) {
  TempDir dir;
  const std::string path = dir.file("portrait.pcd");
  // A picture rotated by 90 degrees must report page 2 as 256 x 384, width and height swapped from
  // the landscape 384 x 256.
  ASSERT_TRUE(make("convert {src} -rotate 90 pcd:{out}", sourcePicture(dir, "24"), path));
  const Bytes bytes = readFile(path);
  ov::PageInfo info;
  ASSERT_EQ(ov::pcdCodec().info(ov::Bytes(bytes.data(), bytes.size()), 2, info), 0);
  EXPECT_EQ(info.width, 256);
  EXPECT_EQ(info.height, 384);
}

// ---- The PICT writer -----------------------------------------------------------------------

class MagickPictWriter : public ::testing::TestWithParam<int> {};

TEST_P(MagickPictWriter, AnotherProgramReadsTheSamePicture) {
  TempDir dir;
  const std::string path = dir.file("written.pct");
  // The parameter gives depths 1, 4, 8 and 24; GraphicsMagick must read back exactly the pixels
  // written.
  ScopedImage image(makeImage(37, 23, GetParam()));
  ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_PCT), 0) << takeErrorCode();
  const auto tool = decodeWith("gm convert pict:{in} ppm:{out}", path, dir.path());
  ASSERT_TRUE(tool.has_value());
  EXPECT_EQ(differingPixels(image.get(), *tool), 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, MagickPictWriter, ::testing::Values(1, 4, 8, 24));

// ---- Hand-made files of the formats no tool here writes ------------------------------------

// WPG level 1: header, a palette record, a bitmap record of run-length rows, the end.
Bytes wpg1(int width, int height, int depth, const std::vector<uint32_t>& palette,
           const Bytes& rows) {
  Writer w;
  // The header is FF, WPC, then 16, the offset of the first record. That equals the header's own
  // length: 1 + 3 + 4 + 1 + 1 + 1 + 1 + 2 + 2. The third of the next four bytes is the level, 1
  // here and 2 in wpg2Rgb.
  w.u8(0xFF).text("WPC").le32(16).u8(1).u8(0x16).u8(1).u8(0).le16(0).le16(0);
  w.u8(0x0F).u8(6).u8(1).u8(0).le16(width).le16(height);  // start of the picture
  if (!palette.empty()) {
    // Palette record: type 0x0E, then a length byte of 4 + 3 per colour (19 for five colours),
    // first index 0, the count, and red, green, blue from each 0xRRGGBB. The single length byte
    // allows at most 83 colours.
    w.u8(0x0E).u8(static_cast<uint8_t>(4 + 3 * palette.size())).le16(0).le16(palette.size());
    for (uint32_t c : palette) w.u8(c >> 16).u8(c >> 8).u8(c);
  }
  const size_t length = 10 + rows.size();
  // Bitmap record 0x0B: a length byte of FF means a 16-bit length follows, covering ten bytes of
  // width, height, depth and two zero words plus the rows. In wpg1_8bit, 04 1 2 3 4 is a literal
  // row, 84 2 is four copies of index 2, and 00 1 repeats that row once.
  w.u8(0x0B).u8(0xFF).le16(length).le16(width).le16(height).le16(depth).le16(0).le16(0);
  w.bytes(rows);
  // End record: type 0x10, length 0.
  w.u8(0x10).u8(0);
  return w.b;
}

// WPG level 2: a start record and one uncompressed 24-bit bitmap.
Bytes wpg2Rgb(int width, int height, const std::vector<uint32_t>& pixels) {
  Writer w;
  // The same header as level 1, with the level byte set to 2.
  w.u8(0xFF).text("WPC").le32(16).u8(1).u8(0x16).u8(2).u8(0).le16(0).le16(0);
  w.u8(0).u8(1).u8(0).u8(5).le16(1200).le16(1200).u8(0);
  // Bitmap record with a length byte of 6 + 3 per pixel, then width, height and two more bytes,
  // then red, green and blue for each pixel. 3 x 2 pixels give 24, and the single length byte
  // allows at most 83 pixels.
  w.u8(0).u8(0x0E).u8(0).u8(static_cast<uint8_t>(6 + 3 * pixels.size()));
  w.le16(width).le16(height).u8(8).u8(0);
  for (uint32_t c : pixels) w.u8(c >> 16).u8(c >> 8).u8(c);
  w.u8(0).u8(0x0F).u8(0).u8(0);
  return w.b;
}

// Explicit little-endian DICOM, 8-bit grey samples.
Bytes dicom(int width, int height, const Bytes& pixels) {
  Writer w;
  // A 128-byte preamble of zeros, then the DICM mark at offset 128.
  w.zeros(128).text("DICM");
  // Writes one explicit-VR element: group, element, the VR text US, a 2-byte length and the 16-bit
  // value.
  auto us = [&w](uint16_t group, uint16_t item, uint16_t v) {
    w.le16(group).le16(item).text("US").le16(2).le16(v);
  };
  // Transfer syntax UID for explicit VR little endian: 19 characters padded with a NUL to the even
  // length of 20 that DICOM needs.
  w.le16(0x0002).le16(0x0010).text("UI").le16(20).text("1.2.840.10008.1.2.1").u8(0);
  // Samples per pixel 1. Then come MONOCHROME2, padded with a space to 12, rows, columns, 8 bits
  // allocated and stored, high bit 7 and unsigned samples.
  us(0x0028, 0x0002, 1);
  w.le16(0x0028).le16(0x0004).text("CS").le16(12).text("MONOCHROME2 ");
  us(0x0028, 0x0010, height);
  us(0x0028, 0x0011, width);
  us(0x0028, 0x0100, 8);
  us(0x0028, 0x0101, 8);
  us(0x0028, 0x0102, 7);
  us(0x0028, 0x0103, 0);
  // Pixel data in OB form: two reserved zero bytes and a 32-bit length come before the samples.
  w.le16(0x7FE0).le16(0x0010).text("OB").le16(0).le32(pixels.size()).bytes(pixels);
  return w.b;
}

// Dr. Halo CUT rows of literal 8-bit values.
Bytes cut(int width, const std::vector<Bytes>& rows) {
  Writer w;
  // Header: the width, the number of rows and a zero word.
  w.le16(width).le16(rows.size()).le16(0);
  // Each row has a 16-bit byte count, a count byte, that many literal values and a closing zero.
  // The 16-bit count covers the values plus the two framing bytes, so the row 0 64 128 255 is
  // written 06 00 04 00 40 80 FF 00.
  for (const Bytes& row : rows) w.le16(row.size() + 2).u8(row.size()).bytes(row).u8(0);
  return w.b;
}

struct HandMade {
  const char* name;
  std::function<Bytes()> file;
  int format;
  int bpp;
  int width;
  std::vector<uint32_t> colours;  // 0xRRGGBB, row by row
  const char* decode;             // ImageMagick's decoding of the same file
};

void PrintTo(const HandMade& h, std::ostream* os) {
  *os << h.name;
}

// Indices 0 to 4 are black, red, green, blue and white; wpg1_8bit uses indices 1 to 4.
const std::vector<uint32_t> kWpgPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

const HandMade kHandMade[] = {
    {"wpg1_8bit",
     [] {
       // A literal row, a run row, then "repeat the last row once".
       return wpg1(4, 3, 8, kWpgPalette, {0x04, 1, 2, 3, 4, 0x84, 2, 0x00, 1});
     },
     IG_FORMAT_WPG,
     8,
     4,
     {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00,
      0x00FF00, 0x00FF00, 0x00FF00},
     "convert wpg:{in} ppm:{out}"},
    {"wpg1_1bit",
     [] {
       // Ten 1-bit pixels take two bytes per row. The literal A5 C0 gives bits 1010 0101 11, white
       // where 1; the run 82 0F gives two copies of 0000 1111, of which the first ten bits are
       // used.
       return wpg1(10, 2, 1, {0x000000, 0xFFFFFF}, {0x02, 0xA5, 0xC0, 0x82, 0x0F});
     },
     IG_FORMAT_WPG,
     1,
     10,
     {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x000000,
      0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000,
      0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000},
     "convert wpg:{in} ppm:{out}"},
    {"wpg2_rgb",
     [] {
       return wpg2Rgb(3, 2, {0x102030, 0xFF8000, 0x00C0FF, 0x7F7F00, 0x123456, 0xABCDEF});
     },
     IG_FORMAT_WPG,
     24,
     3,
     {0x102030, 0xFF8000, 0x00C0FF, 0x7F7F00, 0x123456, 0xABCDEF},
     "convert wpg:{in} ppm:{out}"},
    {"cut_gray",
     [] {
       return cut(4, {{0, 64, 128, 255}, {10, 20, 30, 40}});
     },
     IG_FORMAT_CUT,
     8,
     4,
     {0x000000, 0x404040, 0x808080, 0xFFFFFF, 0x0A0A0A, 0x141414, 0x1E1E1E, 0x282828},
     "convert cut:{in} ppm:{out}"},
    {"cut_bilevel",  // two values without a palette file are black and white
     [] {
       return cut(3, {{0, 1, 0}, {1, 1, 0}});
     },
     IG_FORMAT_CUT,
     1,
     3,
     {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000},
     "convert cut:{in} ppm:{out}"},
};

class MagickHandMade : public ::testing::TestWithParam<HandMade> {};

TEST_P(MagickHandMade, LoadsThePixelsWritten) {
  const HandMade& h = GetParam();
  TempDir dir;
  const std::string path = dir.file("handmade");
  writeFile(path, h.file());
  int32_t format = 0;
  OV_IMAGE_INFO info{};
  ASSERT_EQ(IG_info_get(path.c_str(), &format, nullptr, &info), 0) << takeErrorCode();
  EXPECT_EQ(format, h.format);
  EXPECT_EQ(info.bits_per_pixel, h.bpp);
  ScopedImage image;
  ASSERT_EQ(IG_load_file(path.c_str(), image.out()), 0) << takeErrorCode();
  // The height follows from the expected colours: in wpg1_8bit, 12 colours over width 4 give 3
  // rows.
  const int height = static_cast<int>(h.colours.size()) / h.width;
  EXPECT_EQ(shapeOf(image.get()),
            std::to_string(h.width) + "x" + std::to_string(height) + "x" + std::to_string(h.bpp));
  // Exact colours first, then agreement with ImageMagick's own reading of the same bytes.
  EXPECT_EQ(coloursAsRgb(image.get()), h.colours);
  const auto tool = decodeWith(h.decode, path, dir.path());
  ASSERT_TRUE(tool.has_value());
  EXPECT_EQ(differingPixels(image.get(), *tool), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, MagickHandMade, ::testing::ValuesIn(kHandMade),
                         [](const auto& info) { return std::string(info.param.name); });

// The ImageMagick of this system gives no image for the small DICOM files made here (the
// coder drops what it decoded), so only the recognition is checked.
TEST(MagickDicom, RecognisedByTheMarkAfterThePreamble) {
  Bytes file = dicom(3, 2, {0, 60, 120, 180, 240, 255});
  // Detection must pick the DICOM codec from the mark after the 128-byte preamble. Changing its
  // first letter at offset 128 must make the codec turn the file down.
  EXPECT_EQ(ov::detectCodec(ov::Bytes(file.data(), file.size())), &ov::dicomCodec());
  file[128] = 'X';
  EXPECT_FALSE(ov::dicomCodec().detect(ov::Bytes(file.data(), file.size())));
}

// A MacPaint file may come wrapped in MacBinary; the picture is the same.
TEST(MagickMac, MacBinaryWrappedFileLoadsTheSame) {
  TempDir dir;
  const std::string bare = dir.file("bare.mac"), wrapped = dir.file("wrapped.mac");
  ASSERT_TRUE(make("convert {src} pbm:- | pbmtomacp > {out}", sourcePicture(dir, "1"), bare));
  Writer w;
  // A 128-byte MacBinary header: a zero byte, the name length 5 and the name, zeros up to offset
  // 65, type PNTG and creator MPNT at 65 to 72, then 55 zeros. In all, 1 + 1 + 5 + 58 + 8 + 55 =
  // 128.
  w.u8(0).u8(5).text("Paint").zeros(65 - 7).text("PNTGMPNT").zeros(128 - 73);
  w.bytes(readFile(bare));
  writeFile(wrapped, w.b);
  ScopedImage a, b;
  ASSERT_EQ(IG_load_file(bare.c_str(), a.out()), 0);
  ASSERT_EQ(IG_load_file(wrapped.c_str(), b.out()), 0) << takeErrorCode();
  EXPECT_EQ(differingPixels(a.get(), b.get()), 0);
}

// Alpha is laid over white, whatever the coder.
TEST(MagickDecoder, AlphaIsCompositedOverWhite) {
  Writer w;
  // A 3 x 1 PAM with 8-bit red, green, blue and alpha samples.
  w.text("P7\nWIDTH 3\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n");
  w.u8(255).u8(0).u8(0).u8(255);  // opaque red
  w.u8(0).u8(0).u8(255).u8(0);    // transparent blue
  w.u8(0).u8(0).u8(0).u8(128);    // half black
  ov::Progress progress;
  ov::Dib dib;
  ov::ImageAttributes attributes;
  // Calls the decoder directly with the PAM coder, so detection plays no part.
  ASSERT_EQ(ov::magickLoad(ov::Bytes(w.b.data(), w.b.size()), "PAM", {}, progress, dib, attributes),
            0);
  ASSERT_EQ(dib.bitsPerPixel(), 24);
  const OV_RGB red = dib.colourAt(0, 0), white = dib.colourAt(1, 0), grey = dib.colourAt(2, 0);
  // Packs red, green and blue into one number, so 255 means red 255 and the other two 0.
  EXPECT_EQ(red.r + red.g * 256 + red.b * 65536, 255);
  EXPECT_EQ(white.r + white.g + white.b, 3 * 255);
  // Black at alpha 128 over white keeps 255 x (1 - 128 / 255) = 127 in each channel.
  EXPECT_EQ(grey.r, 127);
}

// Coders that could read other files or run programs are refused, even when named.
TEST(MagickDecoder, DrawingAndScriptCodersAreRefused) {
  struct Refused {
    const char* coder;
    std::string content;
  };
  // Each coder is named explicitly and given content of its own kind, so the refusal depends on
  // the coder, not on detection.
  for (const Refused& r : {Refused{"MVG", "viewbox 0 0 8 8\nfill red\nrectangle 0,0 7,7\n"},
                           Refused{"PS", "%!PS\nshowpage\n"}}) {
    ov::Progress progress;
    ov::Dib dib;
    ov::ImageAttributes attributes;
    const ov::Bytes file(reinterpret_cast<const uint8_t*>(r.content.data()), r.content.size());
    EXPECT_EQ(ov::magickLoad(file, r.coder, {}, progress, dib, attributes), IGE_INVALID_FILE_HEADER)
        << r.coder;
  }
}

// ---- Hostile files -------------------------------------------------------------------------

struct Hostile {
  const char* name;
  // Accessor for the codec under test, so the table can list codecs before they are needed.
  const ov::Codec& (*codec)();
  // Builds the file; the temporary directory is used when an external tool must make it.
  std::function<Bytes(const TempDir&)> file;
};

void PrintTo(const Hostile& h, std::ostream* os) {
  *os << h.name;
}

Bytes cutAt(Bytes b, double fraction) {
  // Keeps that fraction of the bytes, rounded down: 0.5 of a 1000-byte file keeps 500.
  b.resize(static_cast<size_t>(static_cast<double>(b.size()) * fraction));
  return b;
}

Bytes madeBy(const TempDir& dir, const std::string& command, const std::string& source) {
  const std::string out = dir.file("made");
  // EXPECT rather than ASSERT, since this function returns a value.
  EXPECT_TRUE(make(command, sourcePicture(dir, source), out));
  return readFile(out);
}

Bytes pnm(const std::string& header, size_t data) {
  // A header followed by `data` zero bytes.
  return Writer().text(header).zeros(data).b;
}

Bytes pictFrame(int width, int height) {
  Writer w;
  // A 512-byte zero preamble, the picture size word, and the frame rectangle as top, left, bottom,
  // right (0, 0, height, width). Then come version opcode 0011 with 02FF, header opcode 0C00 with
  // 24 bytes, and end opcode 00FF, so the frame claims a size with no pixel data.
  w.zeros(512).be16(0).be16(0).be16(0).be16(height).be16(width).be16(0x0011).be16(0x02FF);
  w.be16(0x0C00).zeros(24).be16(0x00FF);
  return w.b;
}

// The size cases claim far more than they hold: pnm_huge_size asks for 100000 x 100000 with 64
// data bytes, and pnm_bomb for a 1-bit 60000 x 60000 with 1000.
const Hostile kHostile[] = {
    {"pnm_huge_size", ov::pbmCodec,
     [](const TempDir&) { return pnm("P6\n100000 100000\n255\n", 64); }},
    {"pnm_bomb", ov::pbmCodec, [](const TempDir&) { return pnm("P4\n60000 60000\n", 1000); }},
    {"pnm_truncated", ov::pbmCodec,
     [](const TempDir& d) { return cutAt(madeBy(d, "convert {src} ppm:{out}", "24"), 0.5); }},
    {"pcd_truncated", ov::pcdCodec,
     [](const TempDir& d) { return cutAt(madeBy(d, "convert {src} pcd:{out}", "24"), 0.5); }},
    {"pict_truncated", ov::pictCodec,
     [](const TempDir& d) { return cutAt(madeBy(d, "convert {src} pict:{out}", "24"), 0.75); }},
    {"pict_frame_bomb", ov::pictCodec, [](const TempDir&) { return pictFrame(30000, 30000); }},
    {"cals_truncated", ov::calsCodec,
     [](const TempDir& d) { return cutAt(madeBy(d, "convert {src} cals:{out}", "1"), 0.97); }},
    {"mac_truncated", ov::macCodec,
     [](const TempDir& d) {
       return cutAt(madeBy(d, "convert {src} pbm:- | pbmtomacp > {out}", "1"), 0.5);
     }},
    {"cut_rows_bomb", ov::cutCodec,
     [](const TempDir&) {
       Bytes b = cut(4, {{1, 2, 3, 4}});
       // Bytes 2 and 3 hold the row count, now 65535, while one row of data follows.
       b[2] = b[3] = 0xFF;  // 65535 rows
       return b;
     }},
    {"wpg_postscript", ov::wpgCodec,
     [](const TempDir&) {
       Bytes b = wpg1(2, 1, 8, kWpgPalette, {0x02, 1, 2});
       // A record of type 0x11 and length 22: eight zero bytes followed by a 14-byte PostScript
       // program.
       const Bytes ps = {0x11, 22,  0,    0,   0,   0,   0,   0,   0,   0,   '%', '!',
                         'P',  'S', '\n', 's', 'h', 'o', 'w', 'p', 'a', 'g', 'e', '\n'};
       // Offset 16 is just after the header, so this record comes before the picture's start
       // record.
       b.insert(b.begin() + 16, ps.begin(), ps.end());
       return b;
     }},
    {"wpg_bitmap_bomb", ov::wpgCodec,
     [](const TempDir&) {
       // Claims 60000 x 60000 pixels with a single literal row of two bytes.
       return wpg1(60000, 60000, 8, kWpgPalette, {0x02, 1, 2});
     }},
    {"cut_truncated", ov::cutCodec,
     [](const TempDir&) {
       // Three 8-byte rows after a 6-byte header make 30 bytes, cut to 24, which keeps only two
       // bytes of the third row.
       return cutAt(cut(4, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}), 0.8);
     }},
    {"wpg_truncated", ov::wpgCodec,
     [](const TempDir&) {
       // The file is 73 bytes, cut to 65, which keeps the first row and only the count byte of the
       // second.
       return cutAt(wpg1(4, 3, 8, kWpgPalette, {0x04, 1, 2, 3, 4, 0x04, 4, 3, 2, 1, 0x84, 2}), 0.9);
     }},
};

class MagickHostile : public ::testing::TestWithParam<Hostile> {};

TEST_P(MagickHostile, RefusedAsABadFile) {
  const Hostile& h = GetParam();
  TempDir dir;
  const Bytes bytes = h.file(dir);
  const ov::Bytes file(bytes.data(), bytes.size());
  const ov::Codec& codec = h.codec();
  // Detection must still accept the file, so the refusal under test comes from info and load.
  EXPECT_TRUE(codec.detect(file)) << "the refusal must come from decoding, not detection";
  ov::PageInfo info;
  EXPECT_EQ(codec.info(file, 1, info), IGE_INVALID_FILE_HEADER);
  ov::Progress progress;
  ov::Dib dib;
  ov::ImageAttributes attributes;
  EXPECT_EQ(codec.load(file, 1, progress, dib, attributes), IGE_INVALID_FILE_HEADER);
  // A refused load must leave the image empty.
  EXPECT_TRUE(dib.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, MagickHostile, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The own codecs' files never reach ImageMagick -----------------------------------------

const ov::Codec& (*const kMagickCodecs[])() = {ov::pcdCodec,   ov::pictCodec, ov::wpgCodec,
                                               ov::calsCodec,  ov::cutCodec,  ov::macCodec,
                                               ov::dicomCodec, ov::pbmCodec};

TEST(MagickDetection, OwnFormatsAreNeverClaimed) {
  TempDir dir;
  struct Own {
    int format;
    int bpp;
  };
  // Every format the engine writes, at a size that puts pixel data where PICT and Photo CD
  // look for their marks.
  const Own kOwn[] = {
      {IG_FORMAT_BMP, 8},  {IG_FORMAT_BMP, 1},  {IG_FORMAT_PNG, 24}, {IG_FORMAT_GIF, 8},
      {IG_FORMAT_JPG, 24}, {IG_FORMAT_TIF, 24}, {IG_FORMAT_PCX, 8},  {IG_FORMAT_DCX, 8},
      {IG_FORMAT_CLP, 8},  {IG_FORMAT_RAS, 8},  {IG_FORMAT_SGI, 24}, {IG_FORMAT_XWD, 24},
      {IG_FORMAT_ICO, 8},  {IG_FORMAT_PSD, 24}, {IG_FORMAT_TGA, 24}, {IG_FORMAT_XPM, 8},
      {IG_FORMAT_XBM, 1},  {IG_FORMAT_EPS, 24}, {IG_FORMAT_WMF, 24}};
  for (const Own own : kOwn) {
    ScopedImage image(makeImage(60, 50, own.bpp));
    const std::string path = dir.file("own" + std::to_string(own.format));
    ASSERT_EQ(IG_save_file(image.get(), path.c_str(), own.format), 0);
    const Bytes bytes = readFile(path);
    // Every codec in kMagickCodecs is asked about every file, and none may claim it.
    for (auto codec : kMagickCodecs)
      EXPECT_FALSE(codec().detect(ov::Bytes(bytes.data(), bytes.size())))
          << "format " << codec().format() << " claims a file of format " << own.format;
  }
}

TEST(MagickDetection, ABitmapNamedPictIsStillABitmap) {
  TempDir dir;
  const std::string path = dir.file("picture.pct");
  ScopedImage image(makeImage(40, 30, 8));
  ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_BMP), 0);
  int32_t format = 0;
  // The format comes from the content, so the .pct name does not make the file PICT.
  ASSERT_EQ(IG_info_get(path.c_str(), &format, nullptr, nullptr), 0);
  EXPECT_EQ(format, IG_FORMAT_BMP);
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(path.c_str(), loaded.out()), 0);
  EXPECT_EQ(differingPixels(image.get(), loaded.get()), 0);
}

TEST(MagickDetection, ThePictCoderNeverSeesAPng) {
  TempDir dir;
  const std::string path = dir.file("picture.png");
  ScopedImage image(makeImage(40, 30, 24));
  ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_PNG), 0);
  const Bytes bytes = readFile(path);
  ov::Progress progress;
  ov::Dib dib;
  ov::ImageAttributes attributes;
  // The PICT codec's load is called directly, without detection, and must still refuse a PNG and
  // leave the image empty.
  EXPECT_EQ(
      ov::pictCodec().load(ov::Bytes(bytes.data(), bytes.size()), 1, progress, dib, attributes),
      IGE_INVALID_FILE_HEADER);
  EXPECT_TRUE(dib.empty());
}

// ---- Progress ------------------------------------------------------------------------------

TEST(MagickProgress, ReportsEveryCallAndCancels) {
  TempDir dir;
  const std::string path = dir.file("picture.ppm");
  ASSERT_TRUE(make("convert {src} ppm:{out}", sourcePicture(dir, "24"), path));
  {
    ProgressScript script;
    ScopedImage image;
    ASSERT_EQ(IG_load_file(path.c_str(), image.out()), 0);
    // A successful load must make more than one call, as many as the reported total, and leave the
    // counter at 0.
    EXPECT_GT(script.calls(), 1);
    EXPECT_EQ(script.calls(), script.total());
    EXPECT_EQ(script.counter(), 0);
  }
  // Cancelling at the first call or at the sixtieth must both return 1 with IGE_CANCELLED and make
  // no image.
  for (int cancel_at : {1, 60}) {
    ProgressScript script(cancel_at);
    OV_IMAGE image = 0;
    EXPECT_EQ(IG_load_file(path.c_str(), &image), 1);
    EXPECT_EQ(takeErrorCode(), IGE_CANCELLED) << "cancelled at call " << cancel_at;
    EXPECT_EQ(image, 0u);
  }
}

}  // namespace
