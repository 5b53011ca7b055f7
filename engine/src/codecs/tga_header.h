// TGA headers: the 18-byte fixed header, checked for plausibility (the format has no
// signature) and against the size of the file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/mapped_file.h"

namespace ov {

inline constexpr size_t kTgaHeaderSize = 18;

// The low two bits of the image type; types 9-11 are the run-length coded forms.
enum class TgaKind { kMapped = 1, kTrueColour = 2, kGrey = 3 };

struct TgaHeader {
  int id_length = 0;
  int map_type = 0;  // 1: a colour map follows the image id
  int image_type = 0;
  int map_first = 0;  // pixel value of the first colour map entry
  int map_length = 0;
  int map_entry_bits = 0;
  int width = 0;
  int height = 0;
  int depth = 0;
  int descriptor = 0;

  TgaKind kind() const { return static_cast<TgaKind>(image_type & 3); }
  bool rle() const { return image_type >= 9; }
  bool topDown() const { return (descriptor & 0x20) != 0; }
  bool rightToLeft() const { return (descriptor & 0x10) != 0; }
  int alphaBits() const { return descriptor & 0x0F; }
  int pixelBytes() const { return (depth + 7) / 8; }
  int mapEntryBytes() const { return (map_entry_bits + 7) / 8; }
  size_t mapOffset() const { return kTgaHeaderSize + static_cast<size_t>(id_length); }
  size_t dataOffset() const {
    return mapOffset() + static_cast<size_t>(map_length) * static_cast<size_t>(mapEntryBytes());
  }
  // Colour-mapped and grey images load as 8 bits, true colour as 24.
  int loadedBits() const { return kind() == TgaKind::kTrueColour ? 24 : 8; }
};

// Reads the fixed header and checks that it describes an image this reader knows: colour
// map type 0 or 1, a known image type with a depth that suits it, colour map fields that
// agree with each other, a non-zero size, and the image id and colour map inside the file.
// Cheap enough for detection.
bool readTgaHeader(Bytes file, TgaHeader& out);

// readTgaHeader, then the size limits and whether the pixel data left in the file could
// fill the image at all (so that a tiny file cannot claim gigapixels); 0 or
// IGE_INVALID_FILE_HEADER.
int parseTgaHeader(Bytes file, TgaHeader& out);

}  // namespace ov
