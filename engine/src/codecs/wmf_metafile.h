// Windows metafiles: the optional placeable header, the metafile header and a walk over the
// records that tells a metafile holding one bitmap apart from a drawing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/mapped_file.h"

namespace ov {

inline constexpr uint32_t kWmfPlaceableKey = 0x9AC6CDD7;
inline constexpr size_t kWmfPlaceableSize = 22;
inline constexpr size_t kWmfHeaderSize = 18;  // 9 words

// Record functions this code writes or reads.
inline constexpr uint16_t kMetaEof = 0x0000;
inline constexpr uint16_t kMetaSetWindowOrg = 0x020B;
inline constexpr uint16_t kMetaSetWindowExt = 0x020C;
inline constexpr uint16_t kMetaStretchDib = 0x0F43;
inline constexpr uint16_t kMetaDibStretchBlt = 0x0B41;
inline constexpr uint16_t kMetaDibBitBlt = 0x0940;
inline constexpr uint16_t kMetaSetDibToDev = 0x0D33;

struct WmfLayout {
  bool placeable = false;
  int inch = 0;          // logical units per inch from the placeable header; 0 without one
  Bytes dib;             // the first bitmap record's packed DIB (empty when there is none)
  bool drawing = false;  // some record draws something other than a bitmap
};

// A placeable header, or a metafile header with plausible type, size and version.
bool looksLikeWmf(Bytes file);
// Reads the headers and walks every record, each checked against the file. 0, or
// IGE_INVALID_FILE_HEADER for a bad header, a record of size zero or one that runs past
// the end of the file, or a metafile with neither a bitmap nor a drawing.
int parseWmf(Bytes file, WmfLayout& out);

}  // namespace ov
