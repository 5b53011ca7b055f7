// The orientation in a JPEG's EXIF block: read when loading, reset when saving pixels that
// the loader turned upright.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "codecs/image_metadata.h"

namespace ov {

// "Exif\0\0", which starts an APP1 segment holding EXIF data; the TIFF block follows it.
inline constexpr uint8_t kExifId[6] = {'E', 'x', 'i', 'f', 0, 0};

// `app1` is the payload of an APP1 segment (after the length). Returns the orientation
// (1..8) stored in IFD0, or 1 when the segment is not EXIF, holds none or is damaged.
int exifOrientation(std::span<const uint8_t> app1);

// Stores `value` as the orientation in IFD0 of `tiff`, an EXIF TIFF block, in the block's
// own byte order. False, with the block unchanged, when it holds no orientation that can be
// read or is damaged.
bool setExifOrientation(std::span<uint8_t> tiff, uint16_t value);

// The EXIF TIFF block a save writes with pixels as `metadata` describes them: the orientation
// reset to 1 when the loader turned the pixels upright. Empty when there is none.
std::vector<uint8_t> exifToWrite(const ImageMetadata* metadata);

}  // namespace ov
