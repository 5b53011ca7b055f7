// What every writable format promises, through the C interface: each depth it writes saves
// and loads as the same picture, the depths it cannot hold are refused, its RLE mode makes
// pictures of runs smaller, and a cancelled load or save stops cleanly. The format's own
// quirks stay in its own test file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "progress_script.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

constexpr auto C = Pattern::kColourful;
constexpr auto G = Pattern::kGray;
constexpr int N = IG_COMPRESSION_NONE;
constexpr int R = IG_COMPRESSION_RLE;

// One depth the format writes, with one compression.
struct Written {
  int compression;  // the high half of the save code
  int bpp;
  Pattern pattern = C;
  double min_psnr = 0;  // 0 = identical pixels
  int loaded_bpp = 0;   // depth after loading (0 = same)
};

struct Refused {
  int compression;
  int bpp;
};

// A picture of long runs, to compare the RLE mode with plain files.
struct Runs {
  int width;
  int height;
  int bpp;                    // 8: palette indexes; 24: B, G, R
  uint8_t (*byte)(size_t i);  // byte i of the pixels, rows from the top
  size_t header_bytes;        // left out of the comparison (0: whole files)
};

struct Contract {
  const char* name;
  int format;
  bool keeps_resolution;
  std::vector<Written> writes;
  std::vector<Refused> refused = {};
  std::optional<Runs> runs = std::nullopt;  // formats with an RLE mode

  int deepestWritten() const {
    int bpp = 0;
    for (const Written& w : writes) bpp = std::max(bpp, w.bpp);
    return bpp;
  }
};

// Runs of 40 bytes, every third one of 0x80, the byte RAS escapes.
uint8_t escapedRuns(size_t i) {
  return static_cast<uint8_t>(i / 40 % 3 == 0 ? 0x80 : i / 40);
}
// Runs of 37 or 50 pixels, the channels of a pixel apart.
uint8_t pixelRunsOf37(size_t i) {
  return static_cast<uint8_t>((i / 3 / 37) * 40 + i % 3);
}
uint8_t pixelRunsOf50(size_t i) {
  return static_cast<uint8_t>((i / 3 / 50) * 40 + i % 3);
}

// clang-format off
const std::vector<Contract>& contracts() {
  static const std::vector<Contract> table = {
      {"bmp", IG_FORMAT_BMP, true,
       {{N, 1}, {N, 4}, {N, 8}, {N, 24}, {R, 4}, {R, 8}},
       {},
       Runs{200, 50, 8, escapedRuns, 14 + 40 + 4 * 256}},
      {"png", IG_FORMAT_PNG, true, {{N, 1}, {N, 4}, {N, 8}, {N, 8, G}, {N, 24}}},
      {"gif", IG_FORMAT_GIF, false, {{N, 1}, {N, 4}, {N, 8}}},
      {"jpeg", IG_FORMAT_JPG, true, {{N, 24, C, 30}, {N, 8, G, 30}}, {{N, 1}, {N, 4}}},
      {"tiff", IG_FORMAT_TIF, true,
       {{IG_COMPRESSION_NONE, 1}, {IG_COMPRESSION_NONE, 4}, {IG_COMPRESSION_NONE, 8},
        {IG_COMPRESSION_NONE, 8, G}, {IG_COMPRESSION_NONE, 24},
        {IG_COMPRESSION_LZW, 1}, {IG_COMPRESSION_LZW, 4}, {IG_COMPRESSION_LZW, 8},
        {IG_COMPRESSION_LZW, 24},
        {IG_COMPRESSION_PACKED_BITS, 1}, {IG_COMPRESSION_PACKED_BITS, 4},
        {IG_COMPRESSION_PACKED_BITS, 8}, {IG_COMPRESSION_PACKED_BITS, 24},
        {IG_COMPRESSION_JPEG, 24, C, 30}, {IG_COMPRESSION_JPEG, 8, G, 30},
        {IG_COMPRESSION_CCITT_G3_RLE, 1}, {IG_COMPRESSION_CCITT_G3, 1},
        {IG_COMPRESSION_CCITT_G3_2D, 1}, {IG_COMPRESSION_CCITT_G4, 1}},
       {{IG_COMPRESSION_JPEG, 1}, {IG_COMPRESSION_JPEG, 4}, {IG_COMPRESSION_CCITT_G4, 8},
        {IG_COMPRESSION_CCITT_G3, 24}, {IG_COMPRESSION_CCITT_G3_RLE, 4}}},
      {"clp", IG_FORMAT_CLP, true, {{N, 1}, {N, 4}, {N, 8}, {N, 8, G}, {N, 24}}},
      {"pcx", IG_FORMAT_PCX, true, {{N, 1}, {N, 4}, {N, 8}, {N, 8, G}, {N, 24}}},
      {"dcx", IG_FORMAT_DCX, true, {{N, 1}, {N, 4}, {N, 8}, {N, 8, G}, {N, 24}}},
      // Black and white comes back bilevel; 16 colours come back as 256.
      {"pict", IG_FORMAT_PCT, false, {{N, 1}, {N, 4, C, 0, 8}, {N, 8}, {N, 24}}},
      {"psd", IG_FORMAT_PSD, true,
       {{N, 8}, {N, 8, G}, {N, 24}, {R, 8}, {R, 8, G}, {R, 24}},
       {{N, 1}, {N, 4}},
       Runs{200, 50, 8, escapedRuns, 26 + 4 + 4 + 4 + 2}},  // a grey image: no colour data
      {"ras", IG_FORMAT_RAS, false,
       {{N, 8}, {N, 8, G}, {N, 24}, {R, 8}, {R, 8, G}, {R, 24}},
       {{N, 1}, {N, 4}},
       Runs{200, 50, 8, escapedRuns, 32 + 768}},
      // No palette: colours are written as RGB.
      {"sgi", IG_FORMAT_SGI, false,
       {{N, 8, C, 0, 24}, {N, 8, G}, {N, 24}, {R, 8, C, 0, 24}, {R, 8, G}, {R, 24}},
       {{N, 1}, {N, 4}},
       Runs{300, 40, 24, pixelRunsOf50, 0}},
      {"tga", IG_FORMAT_TGA, false,
       {{N, 8}, {N, 8, G}, {N, 24}, {R, 8}, {R, 8, G}, {R, 24}},
       {{N, 1}, {N, 4}},
       Runs{200, 50, 24, pixelRunsOf37, 0}},
      {"wmf", IG_FORMAT_WMF, false, {{N, 8}, {N, 8, G}, {N, 24}}, {{N, 1}, {N, 4}}},
      {"xpm", IG_FORMAT_XPM, false, {{N, 8}, {N, 8, G}, {N, 24}}, {{N, 1}, {N, 4}}},
      {"xwd", IG_FORMAT_XWD, false, {{N, 8}, {N, 8, G}, {N, 24}}, {{N, 1}, {N, 4}}},
      {"xbm", IG_FORMAT_XBM, false, {{N, 1}}, {{N, 4}, {N, 8}, {N, 24}}},
      // Icons hold 16 or 256 colours.
      {"ico", IG_FORMAT_ICO, false, {{N, 1, C, 0, 4}, {N, 4}, {N, 8}, {N, 24, C, 30, 8}}},
      // Black ink only is read back as grey, other palettes as colour.
      {"eps", IG_FORMAT_EPS, false, {{N, 1, C, 0, 8}, {N, 8, C, 0, 24}, {N, 8, G}, {N, 24}}},
  };
  return table;
}
// clang-format on

std::vector<Contract> withRle() {
  std::vector<Contract> out;
  for (const Contract& c : contracts())
    if (c.runs) out.push_back(c);
  return out;
}

// Readable test names in CTest instead of a byte dump.
void PrintTo(const Contract& c, std::ostream* os) {
  *os << c.name;
}

std::string caseName(const ::testing::TestParamInfo<Contract>& info) {
  return info.param.name;
}

std::string describe(const Written& w) {
  return "compression " + std::to_string(w.compression) + ", " + std::to_string(w.bpp) + " bits" +
         (w.pattern == G ? ", grey" : "");
}

void roundTrip(const Contract& c, const Written& w) {
  TempDir dir;
  const std::string path = dir.file("image");
  // Odd sizes catch row padding and bit-packing faults.
  ScopedImage original(makeImage(37, 23, w.bpp, w.pattern));
  ASSERT_EQ(IG_image_resolution_set(original.get(), 300, 1, 150, 1, OV_RES_PER_INCH), 0);
  IG_save_JPEG_quality_set(90);
  ASSERT_EQ(IG_save_file(original.get(), path.c_str(), IG_SAVE_CODE(c.format, w.compression)), 0)
      << takeErrorCode();

  int32_t format = 0, compression = -1;
  OV_IMAGE_INFO info{};
  ASSERT_EQ(IG_info_get(path.c_str(), &format, &compression, &info), 0) << takeErrorCode();
  EXPECT_EQ(format, c.format);
  EXPECT_EQ(info.width, 37);
  EXPECT_EQ(info.height, 23);
  const int loaded_bpp = w.loaded_bpp ? w.loaded_bpp : w.bpp;
  EXPECT_EQ(info.bits_per_pixel, loaded_bpp);

  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(path.c_str(), loaded.out()), 0) << takeErrorCode();
  EXPECT_EQ(shapeOf(loaded.get()), "37x23x" + std::to_string(loaded_bpp));
  if (w.min_psnr == 0) {
    EXPECT_EQ(differingPixels(original.get(), loaded.get()), 0);
  } else {
    EXPECT_GE(psnr(original.get(), loaded.get()), w.min_psnr);
  }
  if (w.pattern == G && w.bpp == 8) {
    EXPECT_TRUE(IG_image_is_gray(loaded.get()));
  }

  int32_t x = 0, y = 0;
  IG_image_resolution_get(loaded.get(), &x, nullptr, &y, nullptr, nullptr);
  if (c.keeps_resolution) {
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 150);
  }
}

class CodecContract : public ::testing::TestWithParam<Contract> {};
class RleContract : public CodecContract {};

}  // namespace

TEST_P(CodecContract, SavesAndLoadsTheSamePictureAtEveryDepth) {
  const Contract& c = GetParam();
  for (const Written& w : c.writes) {
    SCOPED_TRACE(describe(w));
    roundTrip(c, w);
  }
}

TEST_P(CodecContract, DepthsTheFormatCannotHoldAreRefused) {
  const Contract& c = GetParam();
  for (const Refused& r : c.refused) {
    SCOPED_TRACE("compression " + std::to_string(r.compression) + ", " + std::to_string(r.bpp) +
                 " bits");
    TempDir dir;
    const std::string path = dir.file("refused");
    ScopedImage image(makeImage(8, 8, r.bpp));
    EXPECT_EQ(IG_save_file(image.get(), path.c_str(), IG_SAVE_CODE(c.format, r.compression)), 1);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_BIT_DEPTH);
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "no file may be left behind";
  }
}

TEST_P(CodecContract, CancelledLoadsAndSavesStopCleanly) {
  const Contract& c = GetParam();
  TempDir dir;
  ScopedImage image(makeImage(16, 16, c.deepestWritten()));
  std::vector<int> compressions = {IG_COMPRESSION_NONE};
  if (c.runs) compressions.push_back(IG_COMPRESSION_RLE);
  ProgressScript cancel;
  for (int compression : compressions) {
    SCOPED_TRACE("compression " + std::to_string(compression));
    const int code = IG_SAVE_CODE(c.format, compression);
    const std::string path = dir.file("whole"), cancelled = dir.file("cancelled");
    cancel.reset();
    ASSERT_EQ(IG_save_file(image.get(), path.c_str(), code), 0) << takeErrorCode();
    cancel.reset(1);
    OV_IMAGE loaded = 0;
    EXPECT_EQ(IG_load_file(path.c_str(), &loaded), 1);
    EXPECT_EQ(takeErrorCode(), IGE_CANCELLED);
    EXPECT_EQ(loaded, 0u);
    cancel.reset(1);
    EXPECT_EQ(IG_save_file(image.get(), cancelled.c_str(), code), 1);
    EXPECT_EQ(takeErrorCode(), IGE_CANCELLED);
    EXPECT_NE(access(cancelled.c_str(), F_OK), 0) << "no file may be left behind";
    EXPECT_EQ(dir.entries(), 1) << "nor a temporary one";
  }
}

TEST_P(RleContract, RunsMakeRleFilesSmaller) {
  const Runs& r = *GetParam().runs;
  const int format = GetParam().format;
  OV_IMAGE raw = 0;
  ASSERT_EQ(IG_image_create_DIB_ex(r.width, r.height, r.bpp, 0, nullptr, &raw), 0);
  ScopedImage image(raw);
  std::vector<uint8_t> px(static_cast<size_t>(r.width) * r.height * (r.bpp / 8));
  for (size_t i = 0; i < px.size(); ++i) px[i] = r.byte(i);
  ASSERT_EQ(IG_DIB_area_set(image.get(), nullptr, px.data(), OV_AREA_FORMAT), 0);
  TempDir dir;
  const std::string rle = dir.file("rle"), plain = dir.file("plain");
  ASSERT_EQ(IG_save_file(image.get(), rle.c_str(), IG_SAVE_CODE(format, IG_COMPRESSION_RLE)), 0);
  ASSERT_EQ(IG_save_file(image.get(), plain.c_str(), format), 0);
  EXPECT_LT((readFile(rle).size() - r.header_bytes) * 5, readFile(plain).size() - r.header_bytes);
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(rle.c_str(), loaded.out()), 0);
  EXPECT_EQ(differingPixels(image.get(), loaded.get()), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, CodecContract, ::testing::ValuesIn(contracts()), caseName);
INSTANTIATE_TEST_SUITE_P(Formats, RleContract, ::testing::ValuesIn(withRle()), caseName);
