// The EXIF, XMP and ICC profile segments of JPEG files: gathered from the markers libjpeg
// saved while reading the header, and written back after the header of a saved file.
#pragma once

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <memory>
#include <span>
#include <vector>

#include "codecs/codec.h"
#include "codecs/icc_profile.h"

namespace ov {

// Markers to save with jpeg_save_markers (with the longest length, 0xFFFF) for readJpegMetadata.
inline constexpr int kExifMarker = JPEG_APP0 + 1;  // XMP shares it
inline constexpr int kIccMarker = JPEG_APP0 + 2;

// The first EXIF block, the first XMP packet and the ICC profile reassembled from its
// chunks, out of the saved markers; null when there are none. A profile whose chunks do not
// make one whole sequence, or that is not intact, is left out.
std::shared_ptr<ImageMetadata> readJpegMetadata(jpeg_saved_marker_ptr markers);

// Segment payloads ready to write, prepared before compression starts so that writing them
// allocates nothing (libjpeg's errors jump out of the writing code).
struct JpegSegments {
  std::vector<uint8_t> exif;             // "Exif\0\0" and the TIFF block
  std::vector<uint8_t> xmp;              // the namespace name and the packet
  std::span<const uint8_t> icc_profile;  // borrowed from the image's metadata
};

// The segments for an image whose pixels are written as `pixels`. The EXIF orientation
// becomes 1 when the loader turned the pixels upright; a profile for other pixels is left out.
JpegSegments jpegSegmentsFor(const ImageAttributes& attributes, PixelSpace pixels);

// Writes the segments; call between jpeg_start_compress and the first scanline.
void writeJpegSegments(j_compress_ptr cinfo, const JpegSegments& segments);

}  // namespace ov
