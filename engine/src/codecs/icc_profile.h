// ICC colour profiles carried from a loaded file to a saved one. A profile is only written
// with pixels of the colour space it describes: a reader would otherwise apply, say, a CMYK
// profile to the RGB pixels that the loader made of CMYK ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "codecs/codec.h"

namespace ov {

// Far above any real profile (camera and monitor profiles take a few kilobytes, print
// profiles a few megabytes); a file cannot make the engine keep more.
inline constexpr size_t kMaxIccProfileBytes = size_t{16} << 20;

// How the pixels a save writes are to be read.
enum class PixelSpace { kRgb, kGrey };

// Whether `profile` is a whole profile: the 128-byte header and the tag count after it, the
// size the header states equal to its length, the 'acsp' signature, and every tag inside.
bool iccProfileIntact(std::span<const uint8_t> profile);

// Metadata holding `profile` alone, or null when it is not intact.
SharedMetadata metadataWithProfile(std::span<const uint8_t> profile);

// The profile an image carries (empty when it has none).
std::span<const uint8_t> profileOf(const ImageAttributes& attributes);

// `profile` when it is intact and describes pixels of `pixels`; empty otherwise.
std::span<const uint8_t> profileMatching(std::span<const uint8_t> profile, PixelSpace pixels);

}  // namespace ov
