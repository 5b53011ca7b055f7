// Every writable format at every depth it accepts: save, load, same picture and resolution.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

struct RoundTrip {
  const char* name;
  int format;
  int compression;
  int bpp;
  Pattern pattern;
  // JPEG and lossy cases use 30; the rest must match exactly.
  double min_psnr;  // 0 = identical pixels
  int loaded_bpp;   // depth after loading (0 = same)
  // The resolution is checked only when this is true; the other formats may load any value.
  bool keeps_resolution;
};

// Readable test names in CTest instead of a byte dump.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name << " " << c.bpp << " bits"; }

// Joins name, depth and, for grey, "gray" (png at 8 bits grey becomes "png_8gray"). Without the
// suffix, two rows could share one test name.
std::string caseName(const ::testing::TestParamInfo<RoundTrip>& info) {
  return std::string(info.param.name) + "_" + std::to_string(info.param.bpp) +
         (info.param.pattern == Pattern::kGray ? "gray" : "");
}

// Short aliases keep each table row on one line.
constexpr auto C = Pattern::kColourful;
constexpr auto G = Pattern::kGray;

// Columns: name, format, compression, depth, pattern, least PSNR, depth after loading and whether
// the resolution is kept. For example, the 4-bit pict row must load as 8 bits with the same
// pixels.
const RoundTrip kCases[] = {
    {"bmp", IG_FORMAT_BMP, 0, 1, C, 0, 0, true},
    {"bmp", IG_FORMAT_BMP, 0, 4, C, 0, 0, true},
    {"bmp", IG_FORMAT_BMP, 0, 8, C, 0, 0, true},
    {"bmp", IG_FORMAT_BMP, 0, 24, C, 0, 0, true},
    {"bmp_rle", IG_FORMAT_BMP, IG_COMPRESSION_RLE, 4, C, 0, 0, true},
    {"bmp_rle", IG_FORMAT_BMP, IG_COMPRESSION_RLE, 8, C, 0, 0, true},
    {"png", IG_FORMAT_PNG, 0, 1, C, 0, 0, true},
    {"png", IG_FORMAT_PNG, 0, 4, C, 0, 0, true},
    {"png", IG_FORMAT_PNG, 0, 8, C, 0, 0, true},
    {"png", IG_FORMAT_PNG, 0, 8, G, 0, 0, true},
    {"png", IG_FORMAT_PNG, 0, 24, C, 0, 0, true},
    {"gif", IG_FORMAT_GIF, 0, 1, C, 0, 0, false},
    {"gif", IG_FORMAT_GIF, 0, 4, C, 0, 0, false},
    {"gif", IG_FORMAT_GIF, 0, 8, C, 0, 0, false},
    {"jpeg", IG_FORMAT_JPG, 0, 24, C, 30, 0, true},
    {"jpeg", IG_FORMAT_JPG, 0, 8, G, 30, 0, true},
    {"tiff_none", IG_FORMAT_TIF, IG_COMPRESSION_NONE, 1, C, 0, 0, true},
    {"tiff_none", IG_FORMAT_TIF, IG_COMPRESSION_NONE, 4, C, 0, 0, true},
    {"tiff_none", IG_FORMAT_TIF, IG_COMPRESSION_NONE, 8, C, 0, 0, true},
    {"tiff_none", IG_FORMAT_TIF, IG_COMPRESSION_NONE, 8, G, 0, 0, true},
    {"tiff_none", IG_FORMAT_TIF, IG_COMPRESSION_NONE, 24, C, 0, 0, true},
    {"tiff_lzw", IG_FORMAT_TIF, IG_COMPRESSION_LZW, 1, C, 0, 0, true},
    {"tiff_lzw", IG_FORMAT_TIF, IG_COMPRESSION_LZW, 4, C, 0, 0, true},
    {"tiff_lzw", IG_FORMAT_TIF, IG_COMPRESSION_LZW, 8, C, 0, 0, true},
    {"tiff_lzw", IG_FORMAT_TIF, IG_COMPRESSION_LZW, 24, C, 0, 0, true},
    {"tiff_packbits", IG_FORMAT_TIF, IG_COMPRESSION_PACKED_BITS, 1, C, 0, 0, true},
    {"tiff_packbits", IG_FORMAT_TIF, IG_COMPRESSION_PACKED_BITS, 4, C, 0, 0, true},
    {"tiff_packbits", IG_FORMAT_TIF, IG_COMPRESSION_PACKED_BITS, 8, C, 0, 0, true},
    {"tiff_packbits", IG_FORMAT_TIF, IG_COMPRESSION_PACKED_BITS, 24, C, 0, 0, true},
    {"tiff_jpeg", IG_FORMAT_TIF, IG_COMPRESSION_JPEG, 24, C, 30, 0, true},
    {"tiff_jpeg", IG_FORMAT_TIF, IG_COMPRESSION_JPEG, 8, G, 30, 0, true},
    {"tiff_huffman", IG_FORMAT_TIF, IG_COMPRESSION_CCITT_G3_RLE, 1, C, 0, 0, true},
    {"tiff_g3", IG_FORMAT_TIF, IG_COMPRESSION_CCITT_G3, 1, C, 0, 0, true},
    {"tiff_g3_2d", IG_FORMAT_TIF, IG_COMPRESSION_CCITT_G3_2D, 1, C, 0, 0, true},
    {"tiff_g4", IG_FORMAT_TIF, IG_COMPRESSION_CCITT_G4, 1, C, 0, 0, true},
    {"clp", IG_FORMAT_CLP, 0, 1, C, 0, 0, true},
    {"clp", IG_FORMAT_CLP, 0, 4, C, 0, 0, true},
    {"clp", IG_FORMAT_CLP, 0, 8, C, 0, 0, true},
    {"clp", IG_FORMAT_CLP, 0, 8, G, 0, 0, true},
    {"clp", IG_FORMAT_CLP, 0, 24, C, 0, 0, true},
    {"pcx", IG_FORMAT_PCX, 0, 1, C, 0, 0, true},
    {"pcx", IG_FORMAT_PCX, 0, 4, C, 0, 0, true},
    {"pcx", IG_FORMAT_PCX, 0, 8, C, 0, 0, true},
    {"pcx", IG_FORMAT_PCX, 0, 8, G, 0, 0, true},
    {"pcx", IG_FORMAT_PCX, 0, 24, C, 0, 0, true},
    {"dcx", IG_FORMAT_DCX, 0, 1, C, 0, 0, true},
    {"dcx", IG_FORMAT_DCX, 0, 4, C, 0, 0, true},
    {"dcx", IG_FORMAT_DCX, 0, 8, C, 0, 0, true},
    {"dcx", IG_FORMAT_DCX, 0, 8, G, 0, 0, true},
    {"dcx", IG_FORMAT_DCX, 0, 24, C, 0, 0, true},
    {"pict", IG_FORMAT_PCT, 0, 1, C, 0, 0, false},  // black and white comes back bilevel
    {"pict", IG_FORMAT_PCT, 0, 4, C, 0, 8, false},
    {"pict", IG_FORMAT_PCT, 0, 8, C, 0, 0, false},
    {"pict", IG_FORMAT_PCT, 0, 24, C, 0, 0, false},
    {"psd", IG_FORMAT_PSD, 0, 8, C, 0, 0, true},
    {"psd", IG_FORMAT_PSD, 0, 8, G, 0, 0, true},
    {"psd", IG_FORMAT_PSD, 0, 24, C, 0, 0, true},
    {"ras", IG_FORMAT_RAS, 0, 8, C, 0, 0, false},
    {"ras", IG_FORMAT_RAS, 0, 8, G, 0, 0, false},
    {"ras", IG_FORMAT_RAS, 0, 24, C, 0, 0, false},
    {"sgi", IG_FORMAT_SGI, 0, 8, C, 0, 24, false},  // no palette: colours are written as RGB
    {"sgi", IG_FORMAT_SGI, 0, 8, G, 0, 0, false},
    {"sgi", IG_FORMAT_SGI, 0, 24, C, 0, 0, false},
    {"tga", IG_FORMAT_TGA, 0, 8, C, 0, 0, false},
    {"tga", IG_FORMAT_TGA, 0, 8, G, 0, 0, false},
    {"tga", IG_FORMAT_TGA, 0, 24, C, 0, 0, false},
    {"wmf", IG_FORMAT_WMF, 0, 8, C, 0, 0, false},
    {"wmf", IG_FORMAT_WMF, 0, 8, G, 0, 0, false},
    {"wmf", IG_FORMAT_WMF, 0, 24, C, 0, 0, false},
    {"xpm", IG_FORMAT_XPM, 0, 8, C, 0, 0, false},
    {"xpm", IG_FORMAT_XPM, 0, 8, G, 0, 0, false},
    {"xpm", IG_FORMAT_XPM, 0, 24, C, 0, 0, false},
    {"xwd", IG_FORMAT_XWD, 0, 8, C, 0, 0, false},
    {"xwd", IG_FORMAT_XWD, 0, 8, G, 0, 0, false},
    {"xwd", IG_FORMAT_XWD, 0, 24, C, 0, 0, false},
    {"xbm", IG_FORMAT_XBM, 0, 1, C, 0, 0, false},
    {"ico", IG_FORMAT_ICO, 0, 1, C, 0, 4, false},
    {"ico", IG_FORMAT_ICO, 0, 4, C, 0, 0, false},
    {"ico", IG_FORMAT_ICO, 0, 8, C, 0, 0, false},
    {"ico", IG_FORMAT_ICO, 0, 24, C, 30, 8, false},
    {"eps", IG_FORMAT_EPS, 0, 1, C, 0, 8, false},  // black ink only: read back as grey
    {"eps", IG_FORMAT_EPS, 0, 8, C, 0, 24, false},
    {"eps", IG_FORMAT_EPS, 0, 8, G, 0, 0, false},
    {"eps", IG_FORMAT_EPS, 0, 24, C, 0, 0, false},
};

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

}  // namespace

TEST_P(RoundTripTest, SavesAndLoadsTheSamePicture) {
  const RoundTrip& c = GetParam();
  TempDir dir;
  // The file has no extension, so the format check below shows that the format is found from the
  // file's content.
  const std::string path = dir.file("image");
  // Odd sizes catch row padding and bit-packing faults.
  ScopedImage original(makeImage(37, 23, c.bpp, c.pattern));
  // Distinct x and y values make a swapped or dropped axis show up when the resolution is read
  // back.
  ASSERT_EQ(IG_image_resolution_set(original.get(), 300, 1, 150, 1, OV_RES_PER_INCH), 0);
  // The quality is set globally before every save; only the JPEG and TIFF-with-JPEG rows use it,
  // and both must reach 30 dB.
  IG_save_JPEG_quality_set(90);
  ASSERT_EQ(IG_save_file(original.get(), path.c_str(), IG_SAVE_CODE(c.format, c.compression)), 0)
      << takeErrorCode();

  int32_t format = 0, compression = -1;
  OV_IMAGE_INFO info{};
  // Reads only the header, so the size and depth are checked apart from the full load below.
  ASSERT_EQ(IG_info_get(path.c_str(), &format, &compression, &info), 0) << takeErrorCode();
  EXPECT_EQ(format, c.format);
  EXPECT_EQ(info.width, 37);
  EXPECT_EQ(info.height, 23);
  // A loaded depth of 0 means "same as saved": the 4-bit pict row expects 8, and the 8-bit pict
  // row expects 8.
  const int loaded_bpp = c.loaded_bpp ? c.loaded_bpp : c.bpp;
  EXPECT_EQ(info.bits_per_pixel, loaded_bpp);

  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(path.c_str(), loaded.out()), 0) << takeErrorCode();
  // The shape string is width x height x depth, for example "37x23x8".
  EXPECT_EQ(shapeOf(loaded.get()), "37x23x" + std::to_string(loaded_bpp));
  if (c.min_psnr == 0) {
    EXPECT_EQ(differingPixels(original.get(), loaded.get()), 0);
  } else {
    EXPECT_GE(psnr(original.get(), loaded.get()), c.min_psnr);
  }
  // Only 8-bit grey originals must load as grey; the 1-bit cases are not checked here.
  if (c.pattern == Pattern::kGray && c.bpp == 8) {
    EXPECT_TRUE(IG_image_is_gray(loaded.get()));
  }

  int32_t x = 0, y = 0;
  // Null is passed for the outputs that are not compared.
  IG_image_resolution_get(loaded.get(), &x, nullptr, &y, nullptr, nullptr);
  if (c.keeps_resolution) {
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 150);
  }
}

// Names come from caseName, so each row gets a distinct, readable test name.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest, ::testing::ValuesIn(kCases), caseName);

namespace {

struct Refusal {
  const char* name;
  int format;
  int compression;
  int bpp;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name << " " << c.bpp << " bits"; }

class DepthRefusal : public ::testing::TestWithParam<Refusal> {};

}  // namespace

// Each row pairs a format with a depth that it must refuse.
TEST_P(DepthRefusal, DepthTheFormatCannotHoldIsRefused) {
  const Refusal& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("refused");
  ScopedImage image(makeImage(8, 8, c.bpp));
  // The save must fail with the return value 1 and the bit-depth error code.
  EXPECT_EQ(IG_save_file(image.get(), path.c_str(), IG_SAVE_CODE(c.format, c.compression)), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_BIT_DEPTH);
  // access returns non-zero when the path does not exist, so the refused save must not leave even
  // an empty file.
  EXPECT_NE(access(path.c_str(), F_OK), 0) << "no file may be left behind";
}

// Each name and depth pair appears only once, so name_depth is enough for a unique test name.
INSTANTIATE_TEST_SUITE_P(
    Formats, DepthRefusal,
    ::testing::Values(Refusal{"jpeg", IG_FORMAT_JPG, 0, 1}, Refusal{"jpeg", IG_FORMAT_JPG, 0, 4},
                      Refusal{"tiff_jpeg", IG_FORMAT_TIF, IG_COMPRESSION_JPEG, 1},
                      Refusal{"tiff_jpeg", IG_FORMAT_TIF, IG_COMPRESSION_JPEG, 4},
                      Refusal{"tiff_g4", IG_FORMAT_TIF, IG_COMPRESSION_CCITT_G4, 8},
                      Refusal{"tiff_g3", IG_FORMAT_TIF, IG_COMPRESSION_CCITT_G3, 24},
                      Refusal{"tiff_huffman", IG_FORMAT_TIF, IG_COMPRESSION_CCITT_G3_RLE, 4},
                      Refusal{"psd", IG_FORMAT_PSD, 0, 1},
                      Refusal{"psd", IG_FORMAT_PSD, 0, 4},
                      Refusal{"ras", IG_FORMAT_RAS, 0, 1},
                      Refusal{"ras", IG_FORMAT_RAS, 0, 4},
                      Refusal{"sgi", IG_FORMAT_SGI, 0, 1},
                      Refusal{"sgi", IG_FORMAT_SGI, 0, 4},
                      Refusal{"tga", IG_FORMAT_TGA, 0, 1},
                      Refusal{"tga", IG_FORMAT_TGA, 0, 4},
                      Refusal{"wmf", IG_FORMAT_WMF, 0, 1},
                      Refusal{"wmf", IG_FORMAT_WMF, 0, 4},
                      Refusal{"xpm", IG_FORMAT_XPM, 0, 1},
                      Refusal{"xpm", IG_FORMAT_XPM, 0, 4},
                      Refusal{"xwd", IG_FORMAT_XWD, 0, 1},
                      Refusal{"xwd", IG_FORMAT_XWD, 0, 4},
                      Refusal{"xbm", IG_FORMAT_XBM, 0, 4},
                      Refusal{"xbm", IG_FORMAT_XBM, 0, 8},
                      Refusal{"xbm", IG_FORMAT_XBM, 0, 24}),
    [](const auto& info) { return std::string(info.param.name) + "_" + std::to_string(info.param.bpp); });
