/*
 * Reads the 18-byte little-endian TGA header into TgaHeader and rejects field combinations that no
 * supported image has. readTgaHeader does only the cheap field checks. parseTgaHeader adds the
 * dimension limits and a bound on how many pixels the bytes after the colour map could hold.
 */
#include "codecs/tga_header.h"

#include "core/byte_order.h"
#include "core/limits.h"
#include "ovengine/ov_errors.h"

namespace ov {
namespace {

bool knownMapEntry(int bits) {
  return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

bool depthSuitsKind(TgaKind kind, int depth) {
  switch (kind) {
    case TgaKind::kMapped:
      return depth == 8;
    case TgaKind::kTrueColour:
      return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    case TgaKind::kGrey:
      return depth == 8 || depth == 16;
  }
  // Not reached from readTgaHeader, whose type check leaves only low bits 1 to 3.
  return false;
}

// A colour-mapped image needs a map; any other image may carry one, which is skipped.
bool mapFieldsAgree(const TgaHeader& h) {
  if (h.map_type == 0) return h.kind() != TgaKind::kMapped && h.map_length == 0;
  return h.map_length > 0 && knownMapEntry(h.map_entry_bits);
}

}  // namespace

bool readTgaHeader(Bytes file, TgaHeader& out) {
  // Reset first so a rejected file leaves no fields from an earlier call.
  out = TgaHeader{};
  if (file.size() < kTgaHeaderSize) return false;
  const uint8_t* p = file.data();
  out.id_length = p[0];
  out.map_type = p[1];
  out.image_type = p[2];
  out.map_first = readLe16(p + 3);
  out.map_length = readLe16(p + 5);
  out.map_entry_bits = p[7];
  out.width = readLe16(p + 12);
  out.height = readLe16(p + 14);
  out.depth = p[16];
  out.descriptor = p[17];
  const int type = out.image_type;
  // Types 1-3 are plain and 9-11 run-length coded. kind() keeps the low two bits, so 9 is mapped,
  // 10 true colour and 11 grey.
  const bool known_type = (type >= 1 && type <= 3) || (type >= 9 && type <= 11);
  if (out.map_type > 1 || !known_type) return false;
  if (!depthSuitsKind(out.kind(), out.depth) || !mapFieldsAgree(out)) return false;
  if (out.width == 0 || out.height == 0) return false;
  // Only the image id and colour map must fit here. Short pixel data is left to parseTgaHeader.
  return out.dataOffset() <= file.size();
}

int parseTgaHeader(Bytes file, TgaHeader& out) {
  if (!readTgaHeader(file, out) || !dimensionsAllowed(out.width, out.height))
    return IGE_INVALID_FILE_HEADER;
  const uint64_t pixels = static_cast<uint64_t>(out.width) * static_cast<uint64_t>(out.height);
  // Cannot wrap, since readTgaHeader already required dataOffset() to be within the file.
  const uint64_t stored = file.size() - out.dataOffset();
  const uint64_t pixel_bytes = static_cast<uint64_t>(out.pixelBytes());
  // A run packet (one header byte and one pixel) stands for at most 128 pixels.
  const uint64_t most = out.rle() ? stored / (1 + pixel_bytes) * 128 : stored / pixel_bytes;
  return most >= pixels ? 0 : IGE_INVALID_FILE_HEADER;
}

}  // namespace ov
