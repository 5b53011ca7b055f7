// Metadata blocks for the tests of what a picture carries besides its pixels: a small but
// well-formed ICC profile, an XMP packet and an EXIF TIFF block with an orientation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ovtest {

// A display profile for `space` ("RGB ", "GRAY", "CMYK"): the 128-byte header, an empty tag
// table, then `extra` bytes of a pattern so that profiles differ and can span segments.
std::vector<uint8_t> iccProfile(const char* space, size_t extra = 64);
std::vector<uint8_t> xmpPacket();
// An EXIF TIFF block: IFD0 (at `ifd`) with the camera make, stored after the IFD, and the
// orientation.
std::vector<uint8_t> exifBlock(int orientation, bool big_endian, uint32_t ifd = 8);
// The orientation in IFD0 of one of the blocks above (0 when it cannot be read).
int orientationOf(const std::vector<uint8_t>& tiff);

}  // namespace ovtest
