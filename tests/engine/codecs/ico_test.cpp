// ICO: icons from ImageMagick and netpbm (several sizes, depths, PNG entries), the AND mask
// and alpha rules, hostile directories, and the writer read back by other programs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "codecs/codec.h"
#include "core/image_table.h"
#include "external_tools.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

using Bytes = std::vector<uint8_t>;
using Grid = std::vector<std::vector<uint32_t>>;  // rows top first: indexes, 0xRRGGBB or 0xAARRGGBB

// Little-endian writer; each call returns itself so fields chain in file order, and u16 and u32
// are built low byte first.
struct Le {
  Bytes b;
  Le& u8(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Le& u16(uint32_t v) { return u8(v).u8(v >> 8); }
  Le& u32(uint32_t v) { return u16(v).u16(v >> 16); }
  Le& bytes(const Bytes& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
};

uint32_t le32At(const Bytes& b, size_t at) {
  // The top byte is cast before its shift so a value of 0x80 or more is not shifted into the sign
  // bit of int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// One row as a DIB stores it, padded to 4 bytes.
Bytes packRow(const std::vector<uint32_t>& px, int bits) {
  // Every row ends on a 4-byte boundary: a 37-pixel 1-bit mask row needs 5 bytes and is padded to
  // 8.
  Le row;
  if (bits < 8) {
    // Depths under 8 put 8 / bits pixels in a byte, leftmost in the high bits: at 4 bits pixel k
    // shifts by 4, then 0; a short last byte is filled with index 0.
    for (size_t x = 0; x < px.size(); x += 8 / bits) {
      uint32_t byte = 0;
      for (int k = 0; k < 8 / bits; ++k)
        byte |= (x + k < px.size() ? px[x + k] : 0) << (8 - bits * (k + 1));
      row.u8(byte);
    }
  } else {
    for (uint32_t v : px) {
      if (bits == 8) row.u8(v);
      // 24 bits write blue, green, red; 32 bits write the whole word low byte first, so 0xAARRGGBB
      // lands as B G R A.
      if (bits == 24) row.u8(v).u8(v >> 8).u8(v >> 16);
      if (bits == 32) row.u32(v);
    }
  }
  while (row.b.size() % 4) row.u8(0);
  return row.b;
}

struct Dib {
  int bits = 4;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  Grid rows;
  std::vector<std::string> mask;  // rows top first, '1' = not drawn; empty: all drawn
  int64_t height_field = -1;      // -1: twice the rows
  uint32_t compression = 0;
  uint32_t header = 40;
  // Drops the AND mask rows while height_field still states what it is given.
  bool without_mask = false;
};

Bytes dibEntry(const Dib& d) {
  // Needs at least one row; the width comes from the first.
  const int w = static_cast<int>(d.rows[0].size()), h = static_cast<int>(d.rows.size());
  Le f;
  // Twice the rows counts the colour rows and the mask rows together.
  f.u32(d.header).u32(w).u32(d.height_field < 0 ? 2 * h : static_cast<uint32_t>(d.height_field));
  // Planes 1, the depth and compression, then image size and both resolutions 0; the colours-used
  // field after them is the palette size.
  f.u16(1).u16(d.bits).u32(d.compression).u32(0).u32(0).u32(0);
  f.u32(static_cast<uint32_t>(d.palette.size())).u32(0);
  while (f.b.size() < d.header) f.u8(0);
  // Palette entries are written as 32-bit words, so 0xRRGGBB becomes B G R 0.
  for (uint32_t c : d.palette) f.u32(c);
  // DIB rows are bottom-up, so the last grid row is written first.
  for (int y = h - 1; y >= 0; --y) f.bytes(packRow(d.rows[y], d.bits));
  if (d.without_mask) return f.b;
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint32_t> bits(static_cast<size_t>(w), 0);
    // An empty mask leaves every bit 0, all drawn.
    for (int x = 0; x < w && !d.mask.empty(); ++x) bits[x] = d.mask[y][x] == '1';
    f.bytes(packRow(bits, 1));
  }
  return f.b;
}

struct Placed {
  Bytes data;
  int64_t offset = -1;  // -1: after the previous entry
  int64_t size = -1;    // -1: the data's size
};

Bytes icon(const std::vector<Placed>& entries, int type = 1) {
  Le f;
  f.u16(0).u16(type).u16(static_cast<uint32_t>(entries.size()));
  // Data starts after the 6-byte header and 16 bytes per directory entry: 38 with two entries.
  size_t next = 6 + 16 * entries.size();
  Bytes data;
  for (const Placed& e : entries) {
    const size_t offset = e.offset < 0 ? next : static_cast<size_t>(e.offset);
    const size_t size = e.size < 0 ? e.data.size() : static_cast<size_t>(e.size);
    // Width, height 16, colour count 0, planes 1 and 32 bits go into every directory entry
    // whatever it holds, so the 1 x 3 cursor entry below reads its shape from its own header.
    f.u8(16)
        .u8(16)
        .u8(0)
        .u8(0)
        .u16(1)
        .u16(32)
        .u32(static_cast<uint32_t>(size))
        .u32(static_cast<uint32_t>(offset));
    // An overridden offset changes only the directory: the bytes are still appended in order and
    // next still advances by their size.
    next += e.data.size();
    data.insert(data.end(), e.data.begin(), e.data.end());
  }
  return f.bytes(data).b;
}

struct Decoded {
  int rc = 0;
  ov::Dib dib;
  ov::ImageAttributes attributes;
};

// Calls the codec directly, page counted from 1, with its own Progress.
Decoded decode(const Bytes& file, int page = 1) {
  Decoded d;
  ov::Progress progress;
  d.rc =
      ov::icoCodec().load(ov::Bytes(file.data(), file.size()), page, progress, d.dib, d.attributes);
  return d;
}

// Row by row, top first, as 0xRRGGBB.
std::vector<uint32_t> rgbPixels(const ov::Dib& dib) {
  std::vector<uint32_t> out;
  for (int y = 0; y < dib.height(); ++y)
    for (int x = 0; x < dib.width(); ++x) {
      const OV_RGB c = dib.colourAt(x, y);
      out.push_back(uint32_t{c.r} << 16 | c.g << 8 | c.b);
    }
  return out;
}

// ---- Files made by other programs ----------------------------------------------------------

struct ToolCase {
  const char* name;
  int bits;            // of the source picture (37 x 23, or 256 x 256 for several sizes)
  const char* make;    // {in}: the source picture, {out}: the icon
  const char* decode;  // the program's own decoding; "{page}" is the entry from 0
  std::vector<std::string> shapes;  // of each page
};

// Alpha is flattened on white, as AlphaIsCompositedOverWhite expects of our reader.
constexpr const char* kMagick =
    "convert {in}[{page}] -background white -alpha remove -alpha off ppm:{out}";
// ImageMagick writes a 4-bit icon's PNM at 4 bits a sample unless told otherwise.
constexpr const char* kMagick4 = "convert {in}[{page}] -depth 8 ppm:{out}";
// winicontopam numbers images from 0, which is what {page} receives.
constexpr const char* kNetpbm = "winicontopam -image={page} {in} | pamtopnm > {out}";

const ToolCase kTools[] = {
    {"magick_sizes_with_png_256",
     24,
     "convert {in} -define icon:auto-resize=256,48,32,16 {out}",
     kMagick,
     {"256x256x24", "48x48x24", "32x32x24", "16x16x24"}},
    {"magick_4bit", 4, "convert {in} -type Palette {out}", kMagick4, {"37x23x4"}},
    {"magick_8bit", 8, "convert {in} -type Palette {out}", kMagick, {"37x23x8"}},
    {"magick_32bit_alpha",
     24,
     "convert {in} -alpha set -channel A -fx 'i/w' +channel {out}",
     kMagick,
     {"37x23x24"}},
    {"netpbm_1bit", 1, "pngtopnm {in} | ppmtowinicon > {out}", kNetpbm, {"37x23x1"}},
    {"netpbm_4bit", 4, "pngtopnm {in} | ppmtowinicon > {out}", kNetpbm, {"37x23x4"}},
    {"netpbm_8bit_two_entries",
     8,
     "pngtopnm {in} > {in}.ppm && pnmcut -width 18 -height 12 {in}.ppm > {in}.cut && "
     "ppmtowinicon {in}.ppm {in}.cut > {out}",
     kNetpbm,
     {"37x23x8", "18x12x8"}},
};

void PrintTo(const ToolCase& c, std::ostream* os) {
  *os << c.name;
}

class IcoFromTools : public ::testing::TestWithParam<ToolCase> {};

std::string pageCommand(std::string command, int page) {
  // Replaces every {page}, not only the first.
  for (size_t at; (at = command.find("{page}")) != std::string::npos;)
    command.replace(at, 6, std::to_string(page));
  return command;
}

TEST_P(IcoFromTools, EveryPageLoadsWithTheToolsPixels) {
  const ToolCase& c = GetParam();
  TempDir dir;
  const std::string src = dir.file("src.png"), ico = dir.file("made.ico");
  // Only the four-size case uses a 256 x 256 source and the rest are 37 x 23, so a case's shape
  // count picks the size.
  const int side = c.shapes.size() == 4 ? 256 : 37;
  ScopedImage picture(makeImage(side, side == 256 ? 256 : 23, c.bits));
  ASSERT_EQ(IG_save_file(picture.get(), src.c_str(), IG_FORMAT_PNG), 0);
  ASSERT_TRUE(runCommand(filled(c.make, src, ico)));
  const Bytes file = readFile(ico);
  const ov::Bytes view(file.data(), file.size());
  // detect and pageCount must agree with the expected page list before any page loads.
  ASSERT_TRUE(ov::icoCodec().detect(view));
  int pages = 0;
  ASSERT_EQ(ov::icoCodec().pageCount(view, pages), 0);
  ASSERT_EQ(pages, static_cast<int>(c.shapes.size()));
  for (int page = 0; page < pages; ++page) {
    SCOPED_TRACE(page);
    OV_IMAGE_INFO info{};
    int32_t format = 0;
    const int fd = open(ico.c_str(), O_RDONLY);
    // The public calls number pages from 1, while the loop and the tool command count from 0.
    ASSERT_EQ(IG_info_get_FD(fd, 0, page + 1, &format, nullptr, &info), 0);
    ScopedImage loaded;
    ASSERT_EQ(IG_load_FD(fd, 0, page + 1, loaded.out()), 0);
    close(fd);
    EXPECT_EQ(format, IG_FORMAT_ICO);
    EXPECT_EQ(shapeOf(loaded.get()), c.shapes[page]);
    EXPECT_EQ(std::to_string(info.width) + "x" + std::to_string(info.height) + "x" +
                  std::to_string(info.bits_per_pixel),
              c.shapes[page]);
    const auto theirs = decodeWith(pageCommand(c.decode, page), ico, dir.path());
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(differingPixels(loaded.get(), *theirs), 0);
  }
  ov::PageInfo past;
  // One past the last page is refused with IGE_PAGE_NOT_FOUND.
  EXPECT_EQ(ov::icoCodec().info(view, pages + 1, past), IGE_PAGE_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(Programs, IcoFromTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Masks and alpha -----------------------------------------------------------------------

const std::vector<uint32_t> kPalette4 = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

TEST(IcoRead, MaskedTrueColourPixelsAreWhite) {
  Dib d;
  d.bits = 24;
  d.rows = {{0x102030, 0x405060}, {0x708090, 0}};
  // The '1's mask pixels (1, 0) and (0, 1); true-colour pixels under the mask turn white and no
  // transparency is reported.
  d.mask = {"01", "10"};
  const Decoded got = decode(icon({{dibEntry(d)}}));
  ASSERT_EQ(got.rc, 0);
  EXPECT_EQ(got.dib.bitsPerPixel(), 24);
  EXPECT_EQ(rgbPixels(got.dib), (std::vector<uint32_t>{0x102030, 0xFFFFFF, 0xFFFFFF, 0}));
  EXPECT_FALSE(got.attributes.transparent);
}

TEST(IcoRead, AlphaIsCompositedOverWhiteAndOldZeroAlphaUsesTheMask) {
  Dib d;
  d.bits = 32;
  // Alpha 128 over white: (0 * 128 + 255 * 127 + 127) / 255 = 127.
  d.rows = {{0x80FF0000, 0xFF123456, 0x00ABCDEF}};
  d.mask = {"001"};  // ignored: alpha decides
  Decoded got = decode(icon({{dibEntry(d)}}));
  ASSERT_EQ(got.rc, 0);
  // Red stays 255 and green and blue become 127; the alpha-0 pixel becomes white although its mask
  // bit is also set.
  EXPECT_EQ(rgbPixels(got.dib), (std::vector<uint32_t>{0xFF7F7F, 0x123456, 0xFFFFFF}));
  // With every alpha 0 the alpha is ignored and the mask decides: only pixel 1 turns white, pixels
  // 0 and 2 keep their colours.
  d.rows = {{0x00FF0000, 0x00123456, 0x00ABCDEF}};
  d.mask = {"010"};
  got = decode(icon({{dibEntry(d)}}));
  ASSERT_EQ(got.rc, 0);
  EXPECT_EQ(rgbPixels(got.dib), (std::vector<uint32_t>{0xFF0000, 0xFFFFFF, 0xABCDEF}));
}

// Palette icons keep their pixels; the colour under the mask becomes the transparent colour
// when it marks exactly the masked pixels.
TEST(IcoRead, MaskedPaletteColourBecomesTransparent) {
  const struct {
    const char* name;
    Grid rows;
    std::vector<std::string> mask;
    bool transparent;
  } cases[] = {
      {"one_colour_only_under_the_mask", {{0, 1, 2, 0}}, {"1001"}, true},
      {"two_colours_under_the_mask", {{0, 1, 2, 3}}, {"1001"}, false},
      {"masked_colour_also_drawn", {{0, 1, 0, 0}}, {"1001"}, false},
      {"nothing_masked", {{0, 1, 2, 3}}, {"0000"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dib d;
    // Palette entry 0 is black, the transparent colour checked below.
    d.palette = kPalette4;
    d.rows = c.rows;
    d.mask = c.mask;
    const Decoded got = decode(icon({{dibEntry(d)}}));
    ASSERT_EQ(got.rc, 0);
    EXPECT_EQ(got.dib.bitsPerPixel(), 4);
    // Pixel 1 is never masked and keeps its index; palette pixels are not replaced by white.
    EXPECT_EQ(got.dib.indexAt(1, 0), c.rows[0][1]);
    EXPECT_EQ(got.attributes.transparent, c.transparent);
    if (c.transparent) {
      EXPECT_EQ(got.attributes.transparent_colour.r, 0);
      EXPECT_EQ(got.attributes.transparent_colour.g, 0);
      EXPECT_EQ(got.attributes.transparent_colour.b, 0);
    }
  }
}

TEST(IcoRead, CursorsAndEveryEntryReadAsPages) {
  Dib a;
  a.palette = kPalette4;
  a.rows = {{1, 2}};
  Dib b;
  b.bits = 8;
  b.palette = kPalette4;
  b.rows = {{3}, {2}, {1}};
  // Type 2 marks a cursor; both entries still become pages.
  const Bytes file = icon({{dibEntry(a)}, {dibEntry(b)}}, 2);
  int pages = 0;
  ASSERT_EQ(ov::icoCodec().pageCount(ov::Bytes(file.data(), file.size()), pages), 0);
  EXPECT_EQ(pages, 2);
  Decoded got = decode(file, 2);
  ASSERT_EQ(got.rc, 0);
  // The 1 x 3 8-bit entry reads indexes 3, 2, 1 top first through kPalette4.
  EXPECT_EQ(rgbPixels(got.dib), (std::vector<uint32_t>{0x0000FF, 0x00FF00, 0xFF0000}));
  EXPECT_EQ(decode(file, 3).rc, IGE_PAGE_NOT_FOUND);
}

// ---- Hostile files -------------------------------------------------------------------------

Bytes validEntry() {
  Dib d;
  d.palette = kPalette4;
  d.rows = {{1, 2, 3}, {3, 2, 1}};
  return dibEntry(d);
}

Bytes entryWith(void (*change)(Dib&)) {
  Dib d;
  d.palette = kPalette4;
  d.rows = {{1, 2, 3}, {3, 2, 1}};
  change(d);
  return dibEntry(d);
}

TEST(IcoRead, BadFilesAreRefused) {
  const Bytes entry = validEntry();
  // First data offset for a two-entry directory, 6 + 32 = 38: overlapping_entries points the
  // second entry 4 bytes into the first, and same_entry_twice points both at 38.
  const size_t first = 6 + 16 * 2;
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"overlapping_entries", icon({{entry}, {entry, static_cast<int64_t>(first) + 4}})},
      {"same_entry_twice", icon({{entry}, {entry, static_cast<int64_t>(first)}})},
      {"entry_past_end", icon({{entry, -1, static_cast<int64_t>(entry.size()) + 1}})},
      {"entry_far_past_end", icon({{entry, 0x7FFFFFF0}})},
      {"entry_inside_directory", icon({{entry, 10}})},
      {"empty_entry", icon({{entry, -1, 0}})},
      {"no_entries",
       [] {
         Bytes b = icon({{validEntry()}});
         // Byte 4 is the low byte of the entry count, so the count becomes 0.
         b[4] = 0;
         return b;
       }()},
      {"more_entries_than_the_file_holds",
       [] {
         Bytes b = icon({{validEntry()}});
         // 65535 entries would need 6 + 16 * 65535 bytes, about 1 MB, of directory.
         b[4] = 0xFF, b[5] = 0xFF;
         return b;
       }()},
      {"rle_pixels", icon({{entryWith([](Dib& d) { d.compression = 2; })}})},
      {"no_colour_rows",
       icon({{entryWith([](Dib& d) { d.without_mask = true, d.height_field = 6; })}})},
      {"odd_header_size", icon({{entryWith([](Dib& d) { d.header = 44; })}})},
      {"depth_7", icon({{entryWith([](Dib& d) { d.bits = 7; })}})},
      {"height_1", icon({{entryWith([](Dib& d) { d.height_field = 1; })}})},
      {"negative_height", icon({{entryWith([](Dib& d) { d.height_field = -4 & 0xFFFFFFFF; })}})},
      {"huge_height", icon({{entryWith([](Dib& d) { d.height_field = 200000; })}})},
      {"png_garbage", icon({{Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3, 4}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OV_IMAGE image = 0;
    // Every case must fail the same way: return 1, IGE_INVALID_FILE_HEADER and no handle.
    EXPECT_EQ(OV_load_memory(c.file.data(), static_cast<uint32_t>(c.file.size()), 1, &image), 1);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
    EXPECT_EQ(image, 0u);
  }
}

// ---- Writing -------------------------------------------------------------------------------

struct WriteCase {
  // Depth of the source picture.
  int bits;
  // Depth the writer is expected to store: 1 becomes 4 and 24 becomes 8.
  int stored_bits;
};

class IcoWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IcoWrite, OtherProgramsReadTheSamePixels) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("ours.ico");
  ScopedImage image(makeImage(37, 23, c.bits));
  ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_ICO), 0);
  const Bytes b = readFile(path);
  ASSERT_GT(b.size(), 62u);
  // Palette entries: 16 at 4 bits, 256 at 8.
  const uint32_t entries = 1u << c.stored_bits;
  // At 4 bits (148 + 31) / 32 * 4 = 20 bytes a row, at 8 bits 40; the 37-bit mask row fits 5
  // bytes, padded to 8.
  const uint32_t stride = ((37 * c.stored_bits + 31) / 32) * 4, mask_stride = 8;
  EXPECT_EQ(b[6], 37);
  EXPECT_EQ(b[7], 23);
  // The colour count byte holds 16 for 16 colours and 0 for 256, which does not fit a byte.
  EXPECT_EQ(b[8], c.stored_bits == 4 ? 16 : 0);
  // At 4 bits: 40 + 64 + 28 * 23 = 748.
  EXPECT_EQ(le32At(b, 14), 40 + 4 * entries + (stride + mask_stride) * 23);  // entry size
  // One 16-byte directory entry after the 6-byte header puts the entry at 22.
  EXPECT_EQ(le32At(b, 18), 22u);
  EXPECT_EQ(le32At(b, 22), 40u);
  EXPECT_EQ(le32At(b, 30), 46u);  // twice the height
  // Offset 36 is the bit count in the entry's header, 22 + 14.
  EXPECT_EQ(b[36], c.stored_bits);
  // Nothing follows the one entry.
  EXPECT_EQ(b.size(), 22 + le32At(b, 14));
  // The mask rows come last and are all zero: every pixel is drawn.
  for (size_t i = b.size() - mask_stride * 23; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(path.c_str(), loaded.out()), 0);
  EXPECT_EQ(shapeOf(loaded.get()), "37x23x" + std::to_string(c.stored_bits));
  if (c.bits == 24) {
    // 24-bit pixels are stored through a 256-colour palette, so only closeness to the source is
    // required.
    EXPECT_GE(psnr(image.get(), loaded.get()), 30);
  } else {
    EXPECT_EQ(differingPixels(image.get(), loaded.get()), 0);
  }
  for (const char* decoder :
       {"convert {in} -depth 8 ppm:{out}", "winicontopam {in} | pamtopnm > {out}"}) {
    SCOPED_TRACE(decoder);
    const auto theirs = decodeWith(decoder, path, dir.path());
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(differingPixels(loaded.get(), *theirs), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, IcoWrite,
                         ::testing::Values(WriteCase{1, 4}, WriteCase{4, 4}, WriteCase{8, 8},
                                           WriteCase{24, 8}),
                         [](const auto& info) { return std::to_string(info.param.bits) + "bit"; });

TEST(IcoWrite, SizeLimitIs256) {
  TempDir dir;
  const struct {
    int w, h, rc;
  } cases[] = {{256, 256, 0}, {257, 16, IGE_INVALID_BIT_DEPTH}, {16, 300, IGE_INVALID_BIT_DEPTH}};
  for (const auto& [w, h, rc] : cases) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ScopedImage image(makeImage(w, h, 8));
    const std::string path = dir.file("big.ico");
    // A refusal returns 1 and leaves IGE_INVALID_BIT_DEPTH; 256 on both sides is the largest size
    // accepted.
    EXPECT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_ICO), rc ? 1 : 0);
    if (rc) {
      EXPECT_EQ(takeErrorCode(), rc);
      continue;
    }
    const Bytes b = readFile(path);
    EXPECT_EQ(b[6], 0);  // 256 is stored as 0
    EXPECT_EQ(b[7], 0);
    ScopedImage loaded;
    ASSERT_EQ(IG_load_file(path.c_str(), loaded.out()), 0);
    EXPECT_EQ(differingPixels(image.get(), loaded.get()), 0);
  }
}

}  // namespace
