#include "codecs/jpeg_metadata.h"

#include <array>
#include <cstring>

#include "codecs/jpeg_exif.h"

namespace ov {
namespace {

constexpr char kXmpId[] = "http://ns.adobe.com/xap/1.0/";  // stored with its NUL
constexpr size_t kXmpIdBytes = sizeof(kXmpId);
constexpr char kIccId[] = "ICC_PROFILE";  // likewise
constexpr size_t kIccIdBytes = sizeof(kIccId);
// After the name: the chunk's sequence number (from 1) and the number of chunks.
constexpr size_t kIccChunkHeader = kIccIdBytes + 2;
// A segment's length field counts itself.
constexpr size_t kMaxSegmentPayload = 0xFFFF - 2;
// libjpeg numbers the chunks of a profile in one byte, at most this many bytes each.
constexpr size_t kMaxIccChunkData = kMaxSegmentPayload - kIccChunkHeader;
constexpr size_t kMaxIccChunks = 255;

bool startsWith(std::span<const uint8_t> data, const void* id, size_t bytes) {
  return data.size() >= bytes && std::memcmp(data.data(), id, bytes) == 0;
}

// A saved marker whole, or empty when libjpeg cut it short.
std::span<const uint8_t> payload(const jpeg_saved_marker_ptr m) {
  if (m->data_length != m->original_length) return {};
  return {m->data, m->data_length};
}

// The chunks in sequence order, each present once, holding data and agreeing on their
// number; any other arrangement leaves no way to know which bytes belong where, so the
// profile is dropped.
std::vector<uint8_t> reassembleProfile(jpeg_saved_marker_ptr markers) {
  std::array<std::span<const uint8_t>, kMaxIccChunks + 1> chunks{};
  size_t declared = 0, seen = 0, total = 0;
  for (jpeg_saved_marker_ptr m = markers; m; m = m->next) {
    if (m->marker != kIccMarker) continue;
    const std::span<const uint8_t> data = payload(m);
    if (!startsWith(data, kIccId, kIccIdBytes)) continue;
    if (data.size() < kIccChunkHeader) return {};
    const size_t sequence = data[kIccIdBytes], count = data[kIccIdBytes + 1];
    if (count == 0 || sequence == 0 || sequence > count) return {};
    if (declared == 0) declared = count;
    if (count != declared || !chunks[sequence].empty()) return {};
    chunks[sequence] = data.subspan(kIccChunkHeader);
    if (chunks[sequence].empty()) return {};
    ++seen;
    total += chunks[sequence].size();
  }
  if (seen == 0 || seen != declared || total > kMaxIccProfileBytes) return {};
  std::vector<uint8_t> profile;
  profile.reserve(total);
  for (size_t i = 1; i <= declared; ++i)
    profile.insert(profile.end(), chunks[i].begin(), chunks[i].end());
  return profile;
}

}  // namespace

std::shared_ptr<ImageMetadata> readJpegMetadata(jpeg_saved_marker_ptr markers) {
  auto metadata = std::make_shared<ImageMetadata>();
  for (jpeg_saved_marker_ptr m = markers; m; m = m->next) {
    if (m->marker != kExifMarker) continue;
    const std::span<const uint8_t> data = payload(m);
    if (metadata->exif.empty() && startsWith(data, kExifId, sizeof(kExifId))) {
      metadata->exif.assign(data.begin() + sizeof(kExifId), data.end());
    } else if (metadata->xmp.empty() && startsWith(data, kXmpId, kXmpIdBytes)) {
      metadata->xmp.assign(data.begin() + kXmpIdBytes, data.end());
    }
  }
  metadata->icc_profile = reassembleProfile(markers);
  if (!iccProfileIntact(metadata->icc_profile)) metadata->icc_profile.clear();
  if (metadata->empty()) return nullptr;
  return metadata;
}

JpegSegments jpegSegmentsFor(const ImageAttributes& attributes, PixelSpace pixels) {
  JpegSegments segments;
  if (!attributes.metadata) return segments;
  const ImageMetadata& m = *attributes.metadata;
  if (!m.exif.empty() && sizeof(kExifId) + m.exif.size() <= kMaxSegmentPayload) {
    segments.exif.assign(kExifId, kExifId + sizeof(kExifId));
    segments.exif.insert(segments.exif.end(), m.exif.begin(), m.exif.end());
    // The pixels are upright now; a reader must not turn them again. A block too damaged to
    // hold a readable orientation goes as it is: readers find none in it either.
    if (m.orientation_applied)
      setExifOrientation(std::span(segments.exif).subspan(sizeof(kExifId)), 1);
  }
  if (!m.xmp.empty() && kXmpIdBytes + m.xmp.size() <= kMaxSegmentPayload) {
    segments.xmp.assign(kXmpId, kXmpId + kXmpIdBytes);
    segments.xmp.insert(segments.xmp.end(), m.xmp.begin(), m.xmp.end());
  }
  segments.icc_profile = profileMatching(profileOf(attributes), pixels);
  // More than libjpeg can number would wrap the chunk count.
  if (segments.icc_profile.size() > kMaxIccChunks * kMaxIccChunkData) segments.icc_profile = {};
  return segments;
}

void writeJpegSegments(j_compress_ptr cinfo, const JpegSegments& segments) {
  if (!segments.exif.empty())
    jpeg_write_marker(cinfo, kExifMarker, segments.exif.data(),
                      static_cast<unsigned>(segments.exif.size()));
  if (!segments.xmp.empty())
    jpeg_write_marker(cinfo, kExifMarker, segments.xmp.data(),
                      static_cast<unsigned>(segments.xmp.size()));
  if (!segments.icc_profile.empty())
    jpeg_write_icc_profile(cinfo, segments.icc_profile.data(),
                           static_cast<unsigned>(segments.icc_profile.size()));
}

}  // namespace ov
