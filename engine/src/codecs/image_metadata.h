// What a photo file carries besides its pixels and that a save writes back: the camera's
// EXIF data, the XMP packet and the colour profile.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

struct ImageMetadata {
  // The EXIF TIFF block (from its "II" or "MM" on, without JPEG's "Exif\0\0" in front).
  std::vector<uint8_t> exif;
  // The XMP packet, without the namespace name JPEG puts in front of it.
  std::vector<uint8_t> xmp;
  // The whole ICC profile.
  std::vector<uint8_t> icc_profile;
  // The loader turned the pixels upright as the EXIF orientation asked, so the orientation
  // stored in `exif` no longer applies to them.
  bool orientation_applied = false;

  bool empty() const { return exif.empty() && xmp.empty() && icc_profile.empty(); }
};

// Never changed once an image holds it, so copies of the image share it.
using SharedMetadata = std::shared_ptr<const ImageMetadata>;

}  // namespace ov
