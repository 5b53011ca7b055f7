// CLP: the file we write (checked through ImageMagick's BMP reader), Windows 3.x and NT
// files made by hand with their DIB, DIBV5 and bitmap entries, and hostile entry tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "external_tools.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

using Bytes = std::vector<uint8_t>;

// Entry format codes: as the ReadCase comment and the tests use them, 1 is text, 2 a device
// bitmap, 8 a DIB and 17 a DIBV5.
constexpr uint32_t kCfBitmap = 2, kCfText = 1, kCfDib = 8, kCfDibV5 = 17;

uint32_t le32(const Bytes& b, size_t at) {
  // Bytes promote to int, so the top byte is cast to unsigned first; that keeps a shift by 24 of a
  // value of 0x80 or more defined.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Both helpers append little-endian, low byte first; put32 is two put16 calls, low half then high
// half.
void put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v);
  put16(b, v >> 16);
}

// The packed DIB the engine writes for an image: what a CF_DIB entry holds.
Bytes packedDib(OV_IMAGE image) {
  TempDir dir;
  const std::string path = dir.file("dib.bmp");
  EXPECT_EQ(IG_save_file(image, path.c_str(), IG_FORMAT_BMP), 0);
  const Bytes bmp = readFile(path);
  // A BMP file is a 14-byte file header followed by the packed DIB, so dropping those 14 bytes
  // leaves what a CF_DIB entry holds.
  return Bytes(bmp.begin() + 14, bmp.end());
}

struct Item {
  uint32_t format;
  Bytes data;
};

// A clipboard file of the given identifier with the items in order, data after the table.
Bytes clip(uint16_t id, const std::vector<Item>& items) {
  // Identifier 0xC350 selects the shorter entry with a 16-bit format field; any other identifier
  // selects the longer one with a 32-bit field.
  const bool nt = id != 0xC350;
  // An entry is the format, length and offset fields followed by a name area: 2+4+4+79 = 89 bytes
  // for 0xC350, and 4+4+4+158 = 170 otherwise.
  const size_t entry = nt ? 4 + 4 + 4 + 158 : 2 + 4 + 4 + 79;
  Bytes b;
  put16(b, id);
  put16(b, static_cast<uint32_t>(items.size()));
  // Data starts right after the 4-byte header and the table. One 0xC350 entry gives 4 + 89 = 93,
  // the offset the write test expects.
  uint32_t offset = static_cast<uint32_t>(4 + entry * items.size());
  for (const Item& it : items) {
    const size_t start = b.size();
    nt ? put32(b, it.format) : put16(b, it.format);
    put32(b, static_cast<uint32_t>(it.data.size()));
    put32(b, offset);
    // Zero-fills the rest of the entry, its name area.
    b.resize(start + entry, 0);
    offset += static_cast<uint32_t>(it.data.size());
  }
  // Data follows the table in the same order as the entries, each offset having advanced by the
  // previous item's length.
  for (const Item& it : items) b.insert(b.end(), it.data.begin(), it.data.end());
  return b;
}

TEST(ClpWrite, OneDibEntryThatImageMagickReadsAsABitmap) {
  for (int bits : {1, 4, 8, 24}) {
    SCOPED_TRACE(bits);
    TempDir dir;
    ScopedImage image(makeImage(37, 23, bits));
    // 300 by 150 dots per inch differ on each axis, so a swap of the two would show.
    ASSERT_EQ(IG_image_resolution_set(image.get(), 300, 1, 150, 1, OV_RES_PER_INCH), 0);
    const std::string path = dir.file("out.clp");
    ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_CLP), 0);
    const Bytes b = readFile(path);
    ASSERT_GT(b.size(), 93u + 40u);
    // The identifier 0xC350 low byte first, then a count of one entry, then that entry's 16-bit
    // format 8.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), (Bytes{0x50, 0xC3, 1, 0, kCfDib, 0}));
    // The length field at offset 6 covers everything after the 93 bytes of header and table.
    EXPECT_EQ(le32(b, 6), b.size() - 93);  // the DIB runs to the end of the file
    EXPECT_EQ(le32(b, 10), 93u);
    EXPECT_EQ(Bytes(b.begin() + 14, b.begin() + 93), Bytes(79, 0));  // no name: a standard format
    // The entry's data must equal, byte for byte, the DIB the BMP writer produces for the same
    // image.
    EXPECT_EQ(packedDib(image.get()), Bytes(b.begin() + 93, b.end()));

    // The DIB behind a bitmap file header, for another program to read.
    Bytes bmp = {'B', 'M'};
    // The file size field is the 14-byte header plus the DIB.
    put32(bmp, static_cast<uint32_t>(14 + b.size() - 93));
    put32(bmp, 0);
    const uint32_t entries = bits <= 8 ? 1u << bits : 0;
    // The pixel offset assumes a 40-byte DIB header followed by four bytes per palette colour. At
    // 8 bits that is 14 + 40 + 1024 = 1078; at 24 bits it is 54.
    put32(bmp, 14 + 40 + 4 * entries);
    bmp.insert(bmp.end(), b.begin() + 93, b.end());
    writeFile(dir.file("dib.bmp"), bmp);
    // ImageMagick's convert reads the rebuilt BMP and writes an 8-bit PPM, and the engine's own
    // image is compared with it.
    const auto reference =
        decodeWith("convert {in} -depth 8 ppm:{out}", dir.file("dib.bmp"), dir.path());
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(differingPixels(image.get(), *reference), 0);
  }
}

struct ReadCase {
  const char* name;
  uint16_t id;
  std::vector<int> formats;  // entries in order; 1 = text, 8 = DIB, 17 = DIBV5
  int expected_bits;         // which entry must be read: each holds another depth
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

// Text entries carry no pixels, and the DIB and DIBV5 entries hold images of different depth, so
// expected_bits shows which picture entry was chosen.
const ReadCase kReads[] = {
    {"win3_dib_only", 0xC350, {kCfDib}, 8},
    {"win3_dib_after_text", 0xC350, {kCfText, kCfDib}, 8},
    {"nt_dib", 0xC351, {kCfText, kCfDib}, 8},
    {"nt5_dibv5_only", 0xC352, {kCfDibV5}, 24},
    // CF_DIB comes first even after CF_DIBV5.
    {"nt5_dib_preferred", 0xC352, {kCfDibV5, kCfText, kCfDib}, 8},
};

class ClpRead : public ::testing::TestWithParam<ReadCase> {};

// A version-5 DIB header (124 bytes) of a 24-bit image: what CF_DIBV5 holds.
Bytes dibV5(OV_IMAGE image) {
  const Bytes dib = packedDib(image);
  Bytes v5(dib.begin(), dib.begin() + 40);
  // Byte 0 of the header-size field becomes 124. The 84 bytes added after the first 40 are zero,
  // and the pixel rows follow unchanged.
  v5[0] = 124;
  v5.resize(124, 0);
  v5.insert(v5.end(), dib.begin() + 40, dib.end());
  return v5;
}

TEST_P(ClpRead, ReadsTheDibEntry) {
  const ReadCase& c = GetParam();
  // The two images differ in size and depth, so the shape check shows which entry was read.
  ScopedImage eight(makeImage(11, 7, 8)), truecolour(makeImage(9, 5, 24));
  IG_image_resolution_set(eight.get(), 300, 1, 150, 1, OV_RES_PER_INCH);
  std::vector<Item> items;
  for (int f : c.formats) {
    if (f == static_cast<int>(kCfText)) items.push_back({kCfText, {'h', 'i', 0}});
    if (f == static_cast<int>(kCfDib)) items.push_back({kCfDib, packedDib(eight.get())});
    if (f == static_cast<int>(kCfDibV5)) items.push_back({kCfDibV5, dibV5(truecolour.get())});
  }
  const Bytes file = clip(c.id, items);
  TempDir dir;
  // The .dat name leaves the format to be found from the content.
  const std::string path = dir.file("picture.dat");
  writeFile(path, file);
  int32_t format = 0;
  OV_IMAGE_INFO info{};
  ASSERT_EQ(IG_info_get(path.c_str(), &format, nullptr, &info), 0) << takeErrorCode();
  EXPECT_EQ(format, IG_FORMAT_CLP);
  EXPECT_EQ(info.bits_per_pixel, c.expected_bits);
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(path.c_str(), loaded.out()), 0) << takeErrorCode();
  const OV_IMAGE expected = c.expected_bits == 8 ? eight.get() : truecolour.get();
  EXPECT_EQ(shapeOf(loaded.get()), shapeOf(expected));
  EXPECT_EQ(differingPixels(loaded.get(), expected), 0);
  if (c.expected_bits == 8) {  // the resolution is the DIB's
    // 300 per inch is 300 / 0.0254 = 11811.02 per metre, and 150 per inch is 5905.5; both are
    // rounded to the values expected here.
    EXPECT_EQ(info.x_pixels_per_metre, 11811);
    EXPECT_EQ(info.y_pixels_per_metre, 5906);
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, ClpRead, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

// A monochrome device bitmap: the 14-byte BITMAP structure, then rows of 2 bytes, top first.
Bytes monoBitmap() {
  Bytes b;
  // After the leading zero come width 10, height 3 and 2 bytes per row, then one plane and one bit
  // per pixel, then a zero 32-bit field: 14 bytes in all.
  put16(b, 0), put16(b, 10), put16(b, 3), put16(b, 2);
  b.push_back(1), b.push_back(1);
  put32(b, 0);
  // Each row uses 10 of its 16 bits: 0xF0 0x00 gives 1111000000, 0x0F 0xC0 gives 0000111111, and
  // 0xAA 0x80 gives 1010101010.
  b.insert(b.end(), {0xF0, 0x00, 0x0F, 0xC0, 0xAA, 0x80});
  return b;
}

TEST(ClpRead, MonochromeBitmapWithoutADib) {
  const Bytes file = clip(0xC350, {{kCfText, {'x', 0}}, {kCfBitmap, monoBitmap()}});
  ScopedImage image;
  ASSERT_EQ(OV_load_memory(file.data(), static_cast<uint32_t>(file.size()), 1, image.out()), 0);
  EXPECT_EQ(shapeOf(image.get()), "10x3x1");
  std::string rows;
  const auto colours = coloursOf(image.get());
  // A pixel with non-zero red counts as 1, so the three rows join into the 30-character string
  // below.
  for (size_t i = 0; i < colours.size(); ++i) rows += colours[i].r ? '1' : '0';
  EXPECT_EQ(rows, "111100000000001111111010101010");
}

TEST(ClpRead, HostileTablesAreRefused) {
  ScopedImage image(makeImage(11, 7, 8));
  const Bytes dib = packedDib(image.get());
  // Builds a valid one-entry 0xC350 file and overwrites four little-endian bytes at the given
  // offset: 6 is the entry's length field and 10 its offset field.
  auto patched = [&](size_t at, uint32_t v) {
    Bytes b = clip(0xC350, {{kCfDib, dib}});
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  Bytes bad_bitmap = monoBitmap();
  // Raising the high byte of the row-byte field makes three rows need far more than the six bytes
  // present.
  bad_bitmap[7] = 0x40;  // 16384 bytes a row
  struct Case {
    const char* name;
    Bytes file;
  };
  // The two raw 6-byte files declare 3 and 65535 entries but hold almost none of the table that
  // count requires.
  const Case cases[] = {
      {"no_entries", clip(0xC350, {})},
      {"table_past_the_end", Bytes{0x50, 0xC3, 3, 0, 8, 0}},
      {"too_many_entries", Bytes{0x50, 0xC3, 0xFF, 0xFF, 8, 0}},
      {"unknown_identifier", clip(0xC353, {{kCfDib, dib}})},
      {"no_picture", clip(0xC351, {{kCfText, {'a', 0}}})},
      {"offset_past_the_end", patched(6 + 4, 0x7FFFFFF0)},
      {"length_past_the_end", patched(6, static_cast<uint32_t>(dib.size() + 1))},
      {"length_wraps", patched(6, 0xFFFFFFFF)},
      {"empty_dib", patched(6, 0)},
      {"dib_header_garbage", clip(0xC350, {{kCfDib, Bytes(200, 0xA5)}})},
      {"dib_cut", clip(0xC350, {{kCfDib, Bytes(dib.begin(), dib.begin() + 60)}})},
      {"bitmap_rows_past_the_end", clip(0xC350, {{kCfBitmap, bad_bitmap}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OV_IMAGE loaded = 0;
    // Every case must give an error count of exactly 1, record the header error, and hand back no
    // image.
    EXPECT_EQ(OV_load_memory(c.file.data(), static_cast<uint32_t>(c.file.size()), 1, &loaded), 1);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
    EXPECT_EQ(loaded, 0u);
  }
}

}  // namespace
