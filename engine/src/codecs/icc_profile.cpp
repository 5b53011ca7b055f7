/*
 * Checks ICC profiles before they are stored or written, and hands stored ones out.
 * iccProfileIntact is the gate for the other functions here: it checks the declared size, the
 * signature, and that each tag lies inside the bytes. profileOf gives the profile kept in an
 * image's metadata, and profileMatching passes it on only when its colour space suits the pixels
 * being written.
 */
#include "codecs/icc_profile.h"

#include "core/byte_order.h"

namespace ov {
namespace {

// Header fields, big-endian as every number in a profile.
constexpr size_t kSizeAt = 0;
constexpr size_t kColourSpaceAt = 16;
constexpr size_t kSignatureAt = 36;
constexpr size_t kHeaderBytes = 128;
constexpr size_t kTagBytes = 12;  // signature, offset, size

// Packs four characters big-endian, as a profile stores them, so a tag such as acsp compares as
// one 32-bit word.
constexpr uint32_t signature(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8 | static_cast<uint8_t>(s[3]);
}

}  // namespace

bool iccProfileIntact(std::span<const uint8_t> profile) {
  const size_t size = profile.size();
  // The header plus the tag count is the smallest profile accepted.
  if (size < kHeaderBytes + 4 || size > kMaxIccProfileBytes) return false;
  const uint8_t* p = profile.data();
  if (readBe32(p + kSizeAt) != size || readBe32(p + kSignatureAt) != signature("acsp"))
    return false;
  // Each tag's data must lie inside the profile, or a reader following it would run off.
  const uint64_t tags = readBe32(p + kHeaderBytes);
  const size_t table = kHeaderBytes + 4;
  // Example: a 140-byte profile has room for (140 - 132) / 12 = 0 entries, so any tag count above
  // 0 fails before the loop.
  if (tags > (size - table) / kTagBytes) return false;
  for (uint64_t i = 0; i < tags; ++i) {
    const uint8_t* tag = p + table + i * kTagBytes;
    const uint32_t offset = readBe32(tag + 4), length = readBe32(tag + 8);
    // Comparing length against size minus offset avoids the overflow that adding offset and length
    // could cause.
    if (offset > size || length > size - offset) return false;
  }
  return true;
}

SharedMetadata metadataWithProfile(std::span<const uint8_t> profile) {
  if (!iccProfileIntact(profile)) return nullptr;
  auto metadata = std::make_shared<ImageMetadata>();
  metadata->icc_profile.assign(profile.begin(), profile.end());
  return metadata;
}

std::span<const uint8_t> profileOf(const ImageAttributes& attributes) {
  if (!attributes.metadata) return {};
  // The span borrows the metadata's storage and stays valid only while that metadata lives.
  return attributes.metadata->icc_profile;
}

std::span<const uint8_t> profileMatching(std::span<const uint8_t> profile, PixelSpace pixels) {
  if (!iccProfileIntact(profile)) return {};
  const uint32_t space = readBe32(profile.data() + kColourSpaceAt);
  const uint32_t wanted = pixels == PixelSpace::kGrey ? signature("GRAY") : signature("RGB ");
  // Any other space, such as a CMYK profile, yields an empty span, so nothing is written.
  return space == wanted ? profile : std::span<const uint8_t>{};
}

}  // namespace ov
