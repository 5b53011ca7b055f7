// The EXIF orientation of IFD0: read from an APP1 payload, rewritten in a TIFF block in the
// block's byte order, and left alone in blocks too damaged to hold one.
#include "codecs/jpeg_exif.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "byte_builder.h"

namespace {

using ovtest::put16;
using ovtest::put32;

using Block = std::vector<uint8_t>;

struct Entry {
  uint16_t tag, type;
  uint32_t count, value;  // a short value sits in the first two bytes of the field
};

// A TIFF block whose IFD0 holds `entries`; `count` overrides the number of entries stated.
Block tiffBlock(bool big_endian, const std::vector<Entry>& entries, int count = -1,
                uint32_t ifd = 8) {
  Block b = {static_cast<uint8_t>(big_endian ? 'M' : 'I'),
             static_cast<uint8_t>(big_endian ? 'M' : 'I')};
  put16(b, 42, big_endian);
  put32(b, ifd, big_endian);
  put16(b, static_cast<uint16_t>(count < 0 ? entries.size() : count), big_endian);
  for (const Entry& e : entries) {
    put16(b, e.tag, big_endian);
    put16(b, e.type, big_endian);
    put32(b, e.count, big_endian);
    if (e.type == 3) {
      put16(b, static_cast<uint16_t>(e.value), big_endian);
      put16(b, 0, big_endian);
    } else {
      put32(b, e.value, big_endian);
    }
  }
  put32(b, 0, big_endian);  // no next IFD
  return b;
}

constexpr uint16_t kMake = 0x010F, kOrientation = 0x0112, kShort = 3, kLong = 4, kAscii = 2;

Block app1(const Block& tiff) {
  Block b(6 + tiff.size());
  const char header[] = {'E', 'x', 'i', 'f', 0, 0};
  std::copy(std::begin(header), std::end(header), b.begin());
  std::copy(tiff.begin(), tiff.end(), b.begin() + 6);
  return b;
}

TEST(ExifOrientation, IsRewrittenInEitherByteOrder) {
  for (bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "MM" : "II");
    const Block original =
        tiffBlock(big_endian, {{kMake, kAscii, 4, 0x436D6100}, {kOrientation, kShort, 1, 6}});
    ASSERT_EQ(ov::exifOrientation(app1(original)), 6);
    Block patched = original;
    ASSERT_TRUE(ov::setExifOrientation(patched, 1));
    EXPECT_EQ(ov::exifOrientation(app1(patched)), 1);
    // Only the two bytes of the value change: IFD at 8, count 2 bytes, second entry, value
    // field 8 bytes into the entry.
    const size_t value_at = 8 + 2 + 12 + 8;
    for (size_t i = 0; i < original.size(); ++i) {
      if (i == value_at || i == value_at + 1) continue;
      EXPECT_EQ(patched[i], original[i]) << i;
    }
    EXPECT_EQ(patched[big_endian ? value_at + 1 : value_at], 1);
    EXPECT_EQ(patched[big_endian ? value_at : value_at + 1], 0);
  }
}

struct Damaged {
  const char* name;
  Block tiff;
};

TEST(ExifOrientation, DamagedBlocksAreLeftAsTheyAre) {
  const Block good = tiffBlock(false, {{kOrientation, kShort, 1, 6}});
  const Damaged cases[] = {
      {"empty", {}},
      {"header_only", Block(good.begin(), good.begin() + 4)},
      {"unknown_byte_order",
       [&] {
         Block b = good;
         b[0] = b[1] = 'X';
         return b;
       }()},
      {"not_42",
       [&] {
         Block b = good;
         b[2] = 43;
         return b;
       }()},
      {"ifd_past_the_end", tiffBlock(false, {{kOrientation, kShort, 1, 6}}, -1, 0xFFFFFFF0u)},
      {"ifd_on_the_last_byte", tiffBlock(false, {{kOrientation, kShort, 1, 6}}, -1, 25)},
      {"entries_past_the_end", tiffBlock(false, {{kMake, kAscii, 4, 0}}, 5000)},
      // The entry starts at 10: tag, type, count at 14, value at 18.
      {"entry_cut_short", Block(good.begin(), good.begin() + 15)},
      {"value_cut_short", Block(good.begin(), good.begin() + 19)},
      {"orientation_as_long", tiffBlock(false, {{kOrientation, kLong, 1, 6}})},
      {"orientation_without_values", tiffBlock(false, {{kOrientation, kShort, 0, 6}})},
      {"no_orientation", tiffBlock(true, {{kMake, kAscii, 4, 0}})},
  };
  for (const Damaged& d : cases) {
    SCOPED_TRACE(d.name);
    Block patched = d.tiff;
    EXPECT_FALSE(ov::setExifOrientation(patched, 1));
    EXPECT_EQ(patched, d.tiff);
    EXPECT_EQ(ov::exifOrientation(app1(d.tiff)), 1);
  }
}

}  // namespace
