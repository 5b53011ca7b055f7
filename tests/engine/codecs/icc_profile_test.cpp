// Which colour profiles a save writes: only whole ones, and only with pixels of the colour
// space they describe.
#include "codecs/icc_profile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Block = std::vector<uint8_t>;

// Overwrites 4 bytes in place, high byte first; at + 3 must lie inside b, which is never grown.
void putBe32(Block& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 24);
  b[at + 1] = static_cast<uint8_t>(v >> 16);
  b[at + 2] = static_cast<uint8_t>(v >> 8);
  b[at + 3] = static_cast<uint8_t>(v);
}

// Copies exactly 4 characters, no terminator, so callers pass four-letter signatures such as "RGB
// ".
void putText(Block& b, size_t at, const char* four) {
  std::memcpy(b.data() + at, four, 4);
}

// A display profile for `space` of `size` bytes (at least the header and tag count) with
// `tags` tags of 4 bytes each, placed after the tag table.
Block profile(const char* space, size_t size = 132, uint32_t tags = 0) {
  Block b(size, 0);
  // The declared size equals the block size here, so any later resize makes the two disagree.
  putBe32(b, 0, static_cast<uint32_t>(size));
  b[8] = 2;  // version 2.1
  b[9] = 0x10;
  putText(b, 12, "mntr");
  putText(b, 16, space);
  putText(b, 20, "XYZ ");
  putText(b, 36, "acsp");
  putBe32(b, 128, tags);
  // Tag data starts after the 12-byte table entries: with 2 tags it starts at 132 + 24 = 156, the
  // tags sit at 156 and 160, 4 bytes each, and end at 164, so size must reach that.
  const size_t data = 132 + 12 * size_t{tags};
  for (uint32_t i = 0; i < tags; ++i) {
    putText(b, 132 + 12 * i, "desc");
    putBe32(b, 132 + 12 * i + 4, static_cast<uint32_t>(data + 4 * i));
    putBe32(b, 132 + 12 * i + 8, 4);
  }
  return b;
}

struct Case {
  const char* name;
  Block bytes;
  bool intact;
};

TEST(IccProfile, OnlyWholeProfilesAreIntact) {
  // Exactly 164 bytes, the end of the second tag's data.
  const Block good = profile("RGB ", 132 + 24 + 8, 2);
  auto changed = [&](auto edit) {
    Block b = good;
    edit(b);
    return b;
  };
  const Case cases[] = {
      {"header_and_empty_tag_table", profile("RGB "), true},
      {"with_tags", good, true},
      {"empty", {}, false},
      {"shorter_than_the_header", Block(good.begin(), good.begin() + 100), false},
      {"header_without_tag_count", Block(good.begin(), good.begin() + 128), false},
      {"cut_short", Block(good.begin(), good.end() - 4), false},
      {"longer_than_stated", changed([](Block& b) { b.resize(b.size() + 4); }), false},
      {"no_signature", changed([](Block& b) { putText(b, 36, "xxxx"); }), false},
      {"too_many_tags", changed([](Block& b) { putBe32(b, 128, 1000); }), false},
      {"tag_past_the_end", changed([](Block& b) { putBe32(b, 132 + 4, 0xFFFFFFF0u); }), false},
      {"tag_running_off", changed([](Block& b) { putBe32(b, 132 + 8, 0xFFFFFFFFu); }), false},
  };
  // too_many_tags wants 12000 bytes of table within 164; tag_running_off puts length 0xFFFFFFFF at
  // offset 156, a sum that wraps to 155 in 32 bits.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ov::iccProfileIntact(c.bytes), c.intact);
    // A block gets metadata exactly when it is whole.
    EXPECT_EQ(ov::metadataWithProfile(c.bytes) != nullptr, c.intact);
  }
}

TEST(IccProfile, IsWrittenOnlyWithPixelsOfItsColourSpace) {
  struct Space {
    const char* signature;
    bool rgb, grey;
  };
  const Space spaces[] = {
      {"RGB ", true, false}, {"GRAY", false, true}, {"CMYK", false, false}, {"Lab ", false, false}};
  for (const Space& s : spaces) {
    SCOPED_TRACE(s.signature);
    const Block bytes = profile(s.signature);
    // The whole block comes back when its colour space matches the pixels, else an empty one; CMYK
    // and Lab match neither.
    EXPECT_EQ(ov::profileMatching(bytes, ov::PixelSpace::kRgb).size(), s.rgb ? bytes.size() : 0u);
    EXPECT_EQ(ov::profileMatching(bytes, ov::PixelSpace::kGrey).size(), s.grey ? bytes.size() : 0u);
  }
  // A profile that is not whole is never written, whatever its colour space.
  Block cut = profile("RGB ", 140);
  // The header still states 140, so 139 bytes is not whole.
  cut.pop_back();
  EXPECT_TRUE(ov::profileMatching(cut, ov::PixelSpace::kRgb).empty());
}

TEST(IccProfile, ImagesWithoutMetadataHaveNone) {
  ov::ImageAttributes attributes;
  EXPECT_TRUE(ov::profileOf(attributes).empty());
  attributes.metadata = ov::metadataWithProfile(profile("GRAY"));
  ASSERT_NE(attributes.metadata, nullptr);
  // profileOf gives back all 132 bytes put in.
  EXPECT_EQ(ov::profileOf(attributes).size(), 132u);
}

}  // namespace
