// Eighth-size JPEG decoding from the DC coefficients: the same pixels as libjpeg's own 1/8
// scaling where libjpeg replicates chroma too; with 2 x 2 chroma sampling libjpeg scales the
// chroma through a 2 x 2 inverse DCT instead, and the pictures differ by a level or so.
// Layouts it does not cover go to libjpeg.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "codecs/jpeg_reduced.h"

using namespace ov;

namespace {

struct Layout {
  const char* name;
  int width, height, components;
  int h, v;          // luma sampling; chroma is 1 x 1
  int restart_rows;  // restart marker every so many MCU rows (0 = none)
  int restart_mcus;  // or every so many MCUs
  bool progressive;
  // Largest mean difference per channel from libjpeg's picture (0: identical bytes).
  double tolerance = 0;
  int quality = 90;
  bool optimize = false;  // Huffman tables made for the picture: codes from 1 bit long
};

std::vector<uint8_t> encode(const Layout& l) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* data = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &data, &size);
  c.image_width = l.width;
  c.image_height = l.height;
  c.input_components = l.components;
  c.in_color_space = l.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, l.quality, TRUE);
  c.optimize_coding = l.optimize;
  if (l.components == 3) {
    c.comp_info[0].h_samp_factor = l.h;
    c.comp_info[0].v_samp_factor = l.v;
  }
  c.restart_in_rows = l.restart_rows;
  c.restart_interval = l.restart_mcus;
  if (l.progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  // Shapes with sharp edges and noise, so that blocks hold many AC codes; the exact cases
  // also get steep colour ramps, the others colours that change slowly, as in photographs.
  std::vector<uint8_t> row(static_cast<size_t>(l.width) * l.components);
  uint32_t seed = 12345;
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < l.width; ++x) {
      const int edge = ((x / 13 + y / 9) % 3) * 60;
      seed = seed * 1103515245u + 12345u;
      const int grain = static_cast<int>(seed >> 27);  // the same in every channel
      for (int k = 0; k < l.components; ++k) {
        seed = seed * 1103515245u + 12345u;
        row[x * l.components + k] =
            l.tolerance == 0
                ? static_cast<uint8_t>((x * (k + 1) * 3 + y * 2 + edge + (seed >> 27)) & 0xFF)
                : static_cast<uint8_t>(std::min(255, (x + y) / 8 + k * 20 + edge + grain));
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> file(data, data + size);
  jpeg_destroy_compress(&c);
  std::free(data);
  return file;
}

// libjpeg's 1/8 picture with chroma replicated, rows from the top, B,G,R or grey.
std::vector<uint8_t> libjpegEighth(const std::vector<uint8_t>& file, int& width, int& height) {
  jpeg_decompress_struct d{};
  jpeg_error_mgr err{};
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file.data(), file.size());
  jpeg_read_header(&d, TRUE);
  d.scale_num = 1;
  d.scale_denom = 8;
  d.do_fancy_upsampling = FALSE;
  d.out_color_space = d.num_components == 3 ? JCS_EXT_BGR : JCS_GRAYSCALE;
  jpeg_start_decompress(&d);
  width = static_cast<int>(d.output_width);
  height = static_cast<int>(d.output_height);
  const size_t stride = size_t(width) * d.output_components;
  std::vector<uint8_t> pixels(stride * height);
  while (d.output_scanline < d.output_height) {
    JSAMPROW rows[1] = {pixels.data() + stride * d.output_scanline};
    jpeg_read_scanlines(&d, rows, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return pixels;
}

int loadEighth(const std::vector<uint8_t>& file, Dib& out) {
  Progress progress(Progress::Silent{});
  return loadJpegReduced(Bytes(file.data(), file.size()), 1, 1, progress, out);
}

class DcScan : public ::testing::TestWithParam<Layout> {};

const Layout kLayouts[] = {
    {"grey", 203, 117, 1, 1, 1, 0, 0, false},
    {"ycc444", 203, 117, 3, 1, 1, 0, 0, false},
    {"ycc422", 203, 117, 3, 2, 1, 0, 0, false},
    {"ycc440", 203, 117, 3, 1, 2, 0, 0, false},
    {"ycc422_restart_rows", 160, 96, 3, 2, 1, 1, 0, false},
    {"ycc444_restart_every_3", 161, 97, 3, 1, 1, 0, 3, false},
    {"grey_restart_every_1", 64, 40, 1, 1, 1, 0, 1, false},
    {"tiny", 5, 3, 3, 2, 1, 0, 0, false},
    {"ycc420", 203, 117, 3, 2, 2, 0, 0, false, 2.0},
    {"ycc420_restart_every_3", 161, 97, 3, 2, 2, 0, 3, false, 2.0},
    // Blocks full up to their last coefficient, and very short codes.
    {"ycc444_q100_optimized", 203, 117, 3, 1, 1, 0, 0, false, 0, 100, true},
    {"grey_q20_optimized", 203, 117, 1, 1, 1, 0, 0, false, 0, 20, true},
    {"ycc420_q100", 203, 117, 3, 2, 2, 0, 0, false, 2.0, 100},
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

}  // namespace

TEST_P(DcScan, SamePixelsAsLibjpegsEighth) {
  const Layout& l = GetParam();
  const std::vector<uint8_t> file = encode(l);
  int w = 0, h = 0;
  const std::vector<uint8_t> theirs = libjpegEighth(file, w, h);
  Dib ours;
  ASSERT_EQ(loadEighth(file, ours), 0);
  ASSERT_EQ(ours.width(), w);
  ASSERT_EQ(ours.height(), h);
  ASSERT_EQ(ours.bitsPerPixel(), l.components == 3 ? 24 : 8);
  const size_t row_bytes = size_t(w) * l.components;
  int differing = 0;
  double total = 0;
  for (int y = 0; y < h; ++y)
    for (size_t i = 0; i < row_bytes; ++i) {
      const int d = std::abs(ours.row(y)[i] - theirs[y * row_bytes + i]);
      differing += d != 0;
      total += d;
    }
  if (l.tolerance == 0) {
    EXPECT_EQ(differing, 0);
  } else {
    EXPECT_LE(total / (double(row_bytes) * h), l.tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DcScan, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DcScanFallback, ProgressiveFilesGoToLibjpegAndDamageIsCaught) {
  const Layout progressive{"progressive", 203, 117, 3, 2, 2, 0, 0, true};
  std::vector<uint8_t> file = encode(progressive);
  Dib out;
  ASSERT_EQ(loadEighth(file, out), 0);
  EXPECT_EQ(out.width(), 26);
  EXPECT_EQ(out.height(), 15);

  // A baseline file cut short in its scan is an error, as with the full decoder; garbage in
  // the scan never crashes.
  file = encode(kLayouts[8]);
  std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(file.size() * 2 / 3));
  EXPECT_LT(loadEighth(cut, out), 0);
  for (size_t at = file.size() / 3; at < file.size() - 2; at += 97) file[at] ^= 0x5A;
  loadEighth(file, out);
}
