// WMF: the writer's headers, ImageMagick reading our files, metafiles holding a bitmap in
// each kind of bitmap record, a drawing rendered through ImageMagick, hostile records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codecs/codec.h"
#include "external_tools.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

using Bytes = std::vector<uint8_t>;

// Record function numbers, written into each record after its size by record(). The tests also
// compare them with the writer's output.
constexpr uint16_t kSetMapMode = 0x0103, kSaveDc = 0x001E, kRestoreDc = 0x0127,
                   kSetStretchMode = 0x0107, kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C;
constexpr uint16_t kStretchDib = 0x0F43, kDibStretchBlt = 0x0B41, kDibBitBlt = 0x0940,
                   kSetDibToDev = 0x0D33;
constexpr uint16_t kCreateBrush = 0x02FC, kSelectObject = 0x012D, kRectangle = 0x041B;
constexpr uint32_t kSrcCopy = 0x00CC0020;

// Little-endian, low byte first. Bits above 16 are dropped, so put16(b, 0x12345) writes the same
// bytes as 0x2345.
void put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// No bounds check: callers must know the file holds at+2 bytes, which is why the writer test
// asserts a minimum size first.
uint16_t le16(const Bytes& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
uint32_t le32(const Bytes& b, size_t at) {
  return le16(b, at) | uint32_t{le16(b, at + 2)} << 16;
}

// Each value is cut to 16 bits and written little-endian, in the order given.
Bytes words(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values) put16(b, v);
  return b;
}

// A record whose size field may lie: a negative `size_words` gives the true size.
Bytes record(uint16_t function, const Bytes& params, int64_t size_words = -1) {
  Bytes r;
  // The true size in 16-bit words is 3 (the 4-byte size plus the 2-byte function) plus the
  // parameters. For example, two parameter words give 5. An odd-sized params would be rounded
  // down.
  put32(r, static_cast<uint32_t>(size_words >= 0 ? size_words : 3 + params.size() / 2));
  put16(r, function);
  r.insert(r.end(), params.begin(), params.end());
  return r;
}

// width and height go into the placeable box's right and bottom, inch into its units-per-inch
// word, and objects into the standard header's object count. eof adds the 3-word end record.
struct Metafile {
  bool placeable = true;
  uint16_t inch = 96;
  int width = 0, height = 0;  // the placeable bounding box
  std::vector<Bytes> records;
  uint16_t objects = 0;
  bool eof = true;
};

Bytes build(const Metafile& m) {
  Bytes body;
  // Starts at 3, the size of the end record, and grows to the largest record in words, which the
  // header's maximum-record field needs.
  uint32_t largest = 3;
  for (const Bytes& r : m.records) {
    body.insert(body.end(), r.begin(), r.end());
    largest = std::max<uint32_t>(largest, static_cast<uint32_t>(r.size() / 2));
  }
  if (m.eof) body.insert(body.end(), {3, 0, 0, 0, 0, 0});
  Bytes f;
  if (m.placeable) {
    // Key (two words), handle, left, top, right, bottom, units per inch, and two reserved words.
    // The checksum that follows is the XOR of these ten words.
    const Bytes header = words({0xCDD7, 0x9AC6, 0, 0, 0, static_cast<uint32_t>(m.width),
                                static_cast<uint32_t>(m.height), m.inch, 0, 0});
    uint16_t sum = 0;
    for (size_t i = 0; i < header.size(); i += 2) sum ^= le16(header, i);
    f = header;
    put16(f, sum);
  }
  // Type 1 (in a file), header of 9 words, version 0x0300. The size field counts this 9-word
  // header plus the body, but never the 22-byte placeable header.
  put16(f, 1);
  put16(f, 9);
  put16(f, 0x0300);
  put32(f, static_cast<uint32_t>(9 + body.size() / 2));
  put16(f, m.objects);
  put32(f, largest);
  put16(f, 0);
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

// The packed DIB of an image as the BMP writer makes it, less the file header.
Bytes packedDib(OV_IMAGE image, const TempDir& dir) {
  const std::string path = dir.file("dib.bmp");
  EXPECT_EQ(IG_save_file(image, path.c_str(), IG_FORMAT_BMP), 0);
  Bytes b = readFile(path);
  // Drops the 14-byte BMP file header, leaving the info header, palette and bits that a bitmap
  // record carries.
  b.erase(b.begin(), b.begin() + 14);
  return b;
}

// A bitmap record placing the whole DIB at (0, 0), one unit per pixel.
Bytes bitmapRecord(uint16_t function, const Bytes& dib, uint32_t w, uint32_t h) {
  Bytes p;
  // Parameters follow the record's own order. The three blit kinds start with the 32-bit raster
  // operation, and set-DIB-to-device has none. In each extent pair the height comes before the
  // width, and all origins are 0.
  if (function == kSetDibToDev) {
    p = words({0, h, 0, 0, 0, h, w, 0, 0});  // colour use, scan lines, start, source, size, dest
  } else {
    put32(p, kSrcCopy);
    Bytes fields = function == kStretchDib      ? words({0, h, w, 0, 0, h, w, 0, 0})
                   : function == kDibStretchBlt ? words({h, w, 0, 0, h, w, 0, 0})
                                                : words({0, 0, h, w, 0, 0});
    p.insert(p.end(), fields.begin(), fields.end());
  }
  p.insert(p.end(), dib.begin(), dib.end());
  return record(function, p);
}

void windowRecords(uint32_t w, uint32_t h, std::vector<Bytes>& out) {
  out.push_back(record(kSetWindowOrg, words({0, 0})));
  // The extent is written height first, matching the writer test's checks of 23 then 37.
  out.push_back(record(kSetWindowExt, words({h, w})));
}

// A placeable metafile of these records and its end.
Bytes withRecords(std::vector<Bytes> records, bool placeable = true) {
  // The box is left at 0 × 0, so these files carry no usable placeable size.
  Metafile m;
  m.placeable = placeable;
  m.records = std::move(records);
  return build(m);
}

int loadBytes(const Bytes& b, ScopedImage& image) {
  // Returns 0 on success, otherwise the engine's error code, which is taken and so cleared.
  return OV_load_memory(b.data(), static_cast<uint32_t>(b.size()), 1, image.out()) == 0
             ? 0
             : takeErrorCode();
}

}  // namespace

TEST(WmfWrite, PlaceableHeaderStretchedBitmapAndEnd) {
  struct Case {
    int dpi;  // 0 = no resolution
    uint16_t inch;
  };
  for (const Case c : {Case{0, 96}, Case{300, 300}, Case{72, 72}}) {
    TempDir dir;
    ScopedImage image(makeImage(37, 23, 8));
    if (c.dpi) IG_image_resolution_set(image.get(), c.dpi, 1, c.dpi, 1, OV_RES_PER_INCH);
    const std::string path = dir.file("out.wmf");
    ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_WMF), 0);
    const Bytes f = readFile(path);
    // The minimum is 22 (placeable) + 18 (header) + 10 + 10 (two 5-word window records) + 28 (the
    // stretch record's head, raster operation and nine fields, before its DIB) + 6 (end).
    ASSERT_GT(f.size(), 22u + 18 + 10 + 10 + 28 + 6);
    EXPECT_EQ(le32(f, 0), 0x9AC6CDD7u);
    EXPECT_EQ(le16(f, 6), 0);  // bounding box 0 0 37 23
    EXPECT_EQ(le16(f, 8), 0);
    EXPECT_EQ(le16(f, 10), 37);
    EXPECT_EQ(le16(f, 12), 23);
    // With no resolution set, the writer uses 96 units per inch; otherwise it uses the image's
    // dots per inch.
    EXPECT_EQ(le16(f, 14), c.inch) << c.dpi;
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2) sum ^= le16(f, i);
    EXPECT_EQ(le16(f, 20), sum);
    EXPECT_EQ(le16(f, 22), 1);  // metafile header: in a file, 9 words, version 3
    EXPECT_EQ(le16(f, 24), 9);
    EXPECT_EQ(le16(f, 26), 0x0300);
    EXPECT_EQ(le32(f, 28) * 2, f.size() - 22);
    // Records start at 22 + 18 = 40, so the origin record's function is at 44. The extent record
    // starts at 50, with its function at 54. The bitmap record starts at 60, with its function at
    // 64 and its raster operation at 66.
    EXPECT_EQ(le16(f, 44), kSetWindowOrg);
    EXPECT_EQ(le16(f, 54), kSetWindowExt);
    EXPECT_EQ(le16(f, 56), 23);
    EXPECT_EQ(le16(f, 58), 37);
    EXPECT_EQ(le16(f, 64), kStretchDib);
    // Offset 34 is the header's maximum-record field (22 + 12). The bitmap record must be the
    // largest, running from 60 to the 6-byte end record.
    EXPECT_EQ(le32(f, 60), le32(f, 34));  // the largest record
    EXPECT_EQ(le32(f, 60) * 2, f.size() - 60 - 6);
    EXPECT_EQ(le32(f, 66), kSrcCopy);
    EXPECT_EQ(Bytes(f.end() - 6, f.end()), (Bytes{3, 0, 0, 0, 0, 0}));
  }
}

TEST(WmfWrite, ImageMagickReadsOurFilesWithTheSamePixels) {
  TempDir dir;
  for (int bits : {8, 24}) {
    for (int dpi : {0, 150}) {
      ScopedImage image(makeImage(37, 23, bits));
      if (dpi) IG_image_resolution_set(image.get(), dpi, 1, dpi, 1, OV_RES_PER_INCH);
      const std::string path = dir.file("ours.wmf");
      ASSERT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_WMF), 0);
      // libwmf renders at the density given; at the file's own units per inch that is
      // one pixel per unit.
      const std::string density = std::to_string(dpi ? dpi : 96);
      const auto theirs =
          decodeWith("convert -density " + density + " {in} -depth 8 ppm:{out}", path, dir.path());
      ASSERT_TRUE(theirs) << bits << " bits, " << dpi << " dpi";
      EXPECT_EQ(differingPixels(image.get(), *theirs), 0) << bits << " bits, " << dpi << " dpi";
    }
  }
}

// State records around the bitmap must not change the result. A second 5 × 5 grey bitmap follows
// each time and must be ignored, so the loaded picture is always the 21 × 9 source.
TEST(WmfRead, EveryBitmapRecordKindGivesItsBitmap) {
  struct Case {
    const char* name;
    uint16_t function;
    bool placeable;
    int bits;
    bool state_records;
  };
  const Case cases[] = {
      {"stretchdib", kStretchDib, true, 24, false},
      {"dibstretchblt", kDibStretchBlt, true, 8, true},
      {"dibbitblt", kDibBitBlt, false, 24, true},
      {"setdibtodev", kSetDibToDev, false, 8, false},
      {"stretchdib_4bit", kStretchDib, false, 4, true},
  };
  TempDir dir;
  for (const Case& c : cases) {
    ScopedImage image(makeImage(21, 9, c.bits));
    Metafile m;
    m.placeable = c.placeable;
    m.width = 21, m.height = 9;
    if (c.state_records) {
      m.records.push_back(record(kSaveDc, {}));
      m.records.push_back(record(kSetMapMode, words({8})));
      windowRecords(21, 9, m.records);
      m.records.push_back(record(kSetStretchMode, words({3})));
    }
    m.records.push_back(bitmapRecord(c.function, packedDib(image.get(), dir), 21, 9));
    // Only the first bitmap counts.
    ScopedImage other(makeImage(5, 5, 24, Pattern::kGray));
    m.records.push_back(bitmapRecord(kStretchDib, packedDib(other.get(), dir), 5, 5));
    if (c.state_records) m.records.push_back(record(kRestoreDc, words({0xFFFF})));
    const Bytes file = build(m);

    // The .bin name keeps the extension from pointing at WMF, so the reported format has to come
    // from the bytes.
    const std::string path = dir.file(std::string(c.name) + ".bin");
    writeFile(path, file);
    int32_t format = 0;
    OV_IMAGE_INFO info{};
    ASSERT_EQ(IG_info_get(path.c_str(), &format, nullptr, &info), 0) << c.name;
    EXPECT_EQ(format, IG_FORMAT_WMF) << c.name;
    EXPECT_EQ(info.width, 21);
    // The reported depth follows the embedded DIB's depth: 4, 8 or 24 bits.
    EXPECT_EQ(info.bits_per_pixel, c.bits) << c.name;
    ScopedImage loaded;
    ASSERT_EQ(loadBytes(file, loaded), 0) << c.name;
    EXPECT_EQ(shapeOf(loaded.get()), "21x9x" + std::to_string(c.bits)) << c.name;
    EXPECT_EQ(differingPixels(image.get(), loaded.get()), 0) << c.name;
  }
}

// Needs the ImageMagick fallback (magick_decoder): a metafile that draws is rendered by it.
TEST(WmfRead, VectorDrawingIsRenderedThroughImageMagick) {
  Metafile m;
  m.width = 20, m.height = 10;
  m.objects = 1;
  windowRecords(20, 10, m.records);
  Bytes brush = words({0});  // solid
  // The brush record is style, colour and hatch. Object 0 is then selected, and the rectangle
  // covers the whole 20 × 10 window.
  put32(brush, 0x000000FF);  // red, as 0x00BBGGRR
  put16(brush, 0);
  m.records.push_back(record(kCreateBrush, brush));
  m.records.push_back(record(kSelectObject, words({0})));
  m.records.push_back(record(kRectangle, words({10, 20, 0, 0})));  // bottom, right, top, left
  const Bytes file = build(m);
  ov::PageInfo info;
  // The size comes from the placeable box without any rendering.
  ASSERT_EQ(ov::wmfCodec().info(ov::Bytes(file.data(), file.size()), 1, info), 0);
  EXPECT_EQ(info.format, IG_FORMAT_WMF);
  EXPECT_EQ(info.width, 20);
  EXPECT_EQ(info.height, 10);
  ScopedImage loaded;
  ASSERT_EQ(loadBytes(file, loaded), 0);
  int32_t w = 0, h = 0;
  IG_image_dimensions_get(loaded.get(), &w, &h, nullptr);
  ASSERT_EQ(w, 20);
  ASSERT_EQ(h, 10);
  const auto colours = coloursOf(loaded.get());
  // Index 5 × 20 + 10 = 110 is row 5, column 10, well inside the filled rectangle.
  const OV_RGB centre = colours[5 * 20 + 10];
  EXPECT_EQ(centre.r, 255);
  EXPECT_EQ(centre.g, 0);
  EXPECT_EQ(centre.b, 0);
}

TEST(WmfRead, HostileRecordsAreRefused) {
  TempDir dir;
  ScopedImage image(makeImage(8, 4, 8));
  const Bytes dib = packedDib(image.get(), dir);
  Bytes huge_dib = dib;
  huge_dib[4] = 0x60, huge_dib[5] = 0xEA;  // 60000 x 60000 in a few hundred bytes
  huge_dib[8] = 0x60, huge_dib[9] = 0xEA;
  const Bytes cut_palette(dib.begin(), dib.begin() + 40 + 100);  // 256 entries claimed
  const Bytes stretch = bitmapRecord(kStretchDib, dib, 8, 4);
  // These two words give the same bytes that put32(kSrcCopy) writes, followed by the nine stretch
  // fields, with no DIB after them.
  Bytes header_only = words({0x0020, 0x00CC});
  const Bytes fields = words({0, 4, 8, 0, 0, 4, 8, 0, 0});
  header_only.insert(header_only.end(), fields.begin(), fields.end());

  Metafile empty;
  empty.eof = false;
  const Bytes no_records = build(empty);

  struct Case {
    const char* name;
    Bytes file;
  };
  // The sizes lie in turn. 0 words never advances, 2 is below the 3-word minimum, and 5000 runs
  // past the file. 0x80000001 words, doubled to bytes in 32-bit arithmetic, would come to 2.
  const Case cases[] = {
      {"zero_size_record", withRecords({record(kSetMapMode, words({8}), 0)})},
      {"record_of_two_words", withRecords({record(kSetMapMode, {}, 2), stretch})},
      {"record_past_the_end", withRecords({record(kStretchDib, Bytes(40, 0), 5000)})},
      {"size_that_wraps", withRecords({record(kStretchDib, Bytes(40, 0), 0x80000001)})},
      {"bitmap_record_cut_in_its_fields", withRecords({record(kStretchDib, words({1}))})},
      {"bitmap_record_without_dib", withRecords({record(kStretchDib, header_only)})},
      {"dib_claiming_gigapixels", withRecords({bitmapRecord(kStretchDib, huge_dib, 8, 4)})},
      {"palette_past_the_record", withRecords({bitmapRecord(kStretchDib, cut_palette, 8, 4)})},
      {"only_state_records", withRecords({record(kSetMapMode, words({8}))})},
      {"no_records", no_records},
      {"placeable_header_cut", Bytes{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 8, 0}},
      {"unknown_version",
       [&] {
         Bytes f = withRecords({stretch});
         // Bytes 26 and 27 are the standard header's version word (22 + 4). This sets it to
         // 0x0200.
         f[26] = 0x00, f[27] = 0x02;
         return f;
       }()},
  };
  // Both info and load must refuse with the same code, and a refused load must leave the DIB
  // empty.
  for (const Case& c : cases) {
    const ov::Bytes view(c.file.data(), c.file.size());
    ov::PageInfo info;
    EXPECT_EQ(ov::wmfCodec().info(view, 1, info), IGE_INVALID_FILE_HEADER) << c.name;
    ov::Progress progress;
    ov::Dib dib;
    ov::ImageAttributes attributes;
    EXPECT_EQ(ov::wmfCodec().load(view, 1, progress, dib, attributes), IGE_INVALID_FILE_HEADER)
        << c.name;
    EXPECT_TRUE(dib.empty()) << c.name;
  }
}

TEST(WmfDetect, PlaceableKeyOrPlausibleHeaderOnly) {
  const Bytes placeable = withRecords({record(kSetMapMode, words({8}))});
  const Bytes standard = withRecords({record(kSetMapMode, words({8}))}, false);
  auto detects = [](Bytes b) { return ov::wmfCodec().detect(ov::Bytes(b.data(), b.size())); };
  EXPECT_TRUE(detects(placeable));
  EXPECT_TRUE(detects(standard));
  Bytes memory = standard;
  // Byte 0 is the type word of the unplaceable header. Type 2 is still accepted.
  memory[0] = 2;  // a disk metafile
  EXPECT_TRUE(detects(memory));
  // Each change breaks one header field: type 3, a header size of 10 words, and a version high
  // byte of 2.
  for (auto [at, value] : {std::pair{0, 3}, std::pair{2, 10}, std::pair{5, 0x02}}) {
    Bytes b = standard;
    b[at] = static_cast<uint8_t>(value);
    EXPECT_FALSE(detects(b)) << at;
  }
  // A 10-byte prefix and the bare placeable key are too short to judge, so both are refused.
  EXPECT_FALSE(detects(Bytes(standard.begin(), standard.begin() + 10)));
  EXPECT_FALSE(detects(Bytes{0xD7, 0xCD}));
}
