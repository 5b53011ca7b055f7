#include "codecs/jpeg_exif.h"

#include <cstring>
#include <optional>

#include "core/byte_order.h"

namespace ov {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr size_t kEntrySize = 12;

// The TIFF block inside the segment, read in its own byte order. Every read checks that
// the bytes lie inside the block; an out-of-range read gives false.
class TiffReader {
 public:
  TiffReader(std::span<const uint8_t> data, bool big_endian)
      : data_(data), big_endian_(big_endian) {}

  bool u16(size_t at, uint16_t& v) const {
    if (at > data_.size() || data_.size() - at < 2) return false;
    v = read16(data_.data() + at, big_endian_);
    return true;
  }
  bool u32(size_t at, uint32_t& v) const {
    if (at > data_.size() || data_.size() - at < 4) return false;
    v = read32(data_.data() + at, big_endian_);
    return true;
  }

 private:
  std::span<const uint8_t> data_;
  bool big_endian_;
};

struct OrientationField {
  size_t at;  // offset of the value in the block, two bytes inside it
  bool big_endian;
  uint16_t value;
};

// IFD0's orientation entry of a TIFF block, when it holds a short that can be read.
std::optional<OrientationField> findOrientation(std::span<const uint8_t> tiff) {
  if (tiff.size() < 8) return std::nullopt;
  bool big_endian;
  if (tiff[0] == 'I' && tiff[1] == 'I') {
    big_endian = false;
  } else if (tiff[0] == 'M' && tiff[1] == 'M') {
    big_endian = true;
  } else {
    return std::nullopt;
  }
  const TiffReader r(tiff, big_endian);
  uint16_t magic = 0, count = 0;
  uint32_t ifd = 0;
  if (!r.u16(2, magic) || magic != 42 || !r.u32(4, ifd) || !r.u16(ifd, count)) return std::nullopt;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = size_t{ifd} + 2 + i * kEntrySize;
    uint16_t tag = 0, type = 0, value = 0;
    uint32_t n = 0;
    if (!r.u16(entry, tag) || !r.u16(entry + 2, type) || !r.u32(entry + 4, n)) return std::nullopt;
    if (tag != kOrientationTag) continue;
    // A short held in the entry itself: the first two bytes of the value field.
    if (type != kShortType || n < 1 || !r.u16(entry + 8, value)) return std::nullopt;
    return OrientationField{entry + 8, big_endian, value};
  }
  return std::nullopt;
}

}  // namespace

int exifOrientation(std::span<const uint8_t> app1) {
  if (app1.size() < sizeof(kExifId) || std::memcmp(app1.data(), kExifId, sizeof(kExifId)) != 0)
    return 1;
  const auto field = findOrientation(app1.subspan(sizeof(kExifId)));
  return field && field->value >= 1 && field->value <= 8 ? field->value : 1;
}

bool setExifOrientation(std::span<uint8_t> tiff, uint16_t value) {
  const auto field = findOrientation(tiff);
  if (!field) return false;
  if (field->big_endian)
    storeBe16(tiff.data() + field->at, value);
  else
    storeLe16(tiff.data() + field->at, value);
  return true;
}

std::vector<uint8_t> exifToWrite(const ImageMetadata* metadata) {
  if (!metadata || metadata->exif.empty()) return {};
  std::vector<uint8_t> exif = metadata->exif;
  // The pixels are upright now; a reader must not turn them again.
  if (metadata->orientation_applied) setExifOrientation(exif, 1);
  return exif;
}

}  // namespace ov
