#include "codecs/wmf_metafile.h"

#include <algorithm>
#include <array>

#include "core/byte_order.h"
#include "ovengine/ov_errors.h"

namespace ov {
namespace {

constexpr size_t kRecordHeaderSize = 6;  // size in words (32 bits) and function (16 bits)
constexpr uint16_t kDibRgbColours = 0;

// Records that change state only: a metafile made of these and bitmaps is a bitmap.
constexpr std::array<uint16_t, 16> kStateRecords = {
    0x001E,  // SAVEDC
    0x0127,  // RESTOREDC
    0x0102,  // SETBKMODE
    0x0103,  // SETMAPMODE
    0x0104,  // SETROP2
    0x0105,  // SETRELABS
    0x0106,  // SETPOLYFILLMODE
    0x0107,  // SETSTRETCHBLTMODE
    0x012E,  // SETTEXTALIGN
    0x0149,  // SETLAYOUT
    0x0201,  // SETBKCOLOR
    0x0209,  // SETTEXTCOLOR
    kMetaSetWindowOrg,
    kMetaSetWindowExt,
    0x020D,  // SETVIEWPORTORG
    0x020E,  // SETVIEWPORTEXT
};

bool isStateRecord(uint16_t function) {
  return std::find(kStateRecords.begin(), kStateRecords.end(), function) != kStateRecords.end();
}

bool standardHeaderAt(Bytes file, size_t at) {
  if (file.size() < at + kWmfHeaderSize) return false;
  const uint8_t* h = file.data() + at;
  const uint16_t type = readLe16(h), words = readLe16(h + 2), version = readLe16(h + 4);
  return (type == 1 || type == 2) && words == kWmfHeaderSize / 2 &&
         (version == 0x0100 || version == 0x0300);
}

// Where the packed DIB starts inside a bitmap record, or 0 when the record carries none
// (the blits without a bitmap fill with the brush) or gives palette indexes we cannot map.
size_t dibOffset(const uint8_t* record, size_t size, uint16_t function) {
  const uint16_t colour_usage = readLe16(record + kRecordHeaderSize);
  switch (function) {
    case kMetaStretchDib:
      return readLe16(record + kRecordHeaderSize + 4) == kDibRgbColours ? 28 : 0;
    case kMetaSetDibToDev:
      return colour_usage == kDibRgbColours ? 24 : 0;
    case kMetaDibStretchBlt:
    case kMetaDibBitBlt:
      // The form without a bitmap is exactly (function >> 8) + 3 words long.
      return size == 2 * ((function >> 8) + 3u) ? 0 : function == kMetaDibBitBlt ? 22 : 26;
    default:
      return 0;
  }
}

bool isBitmapRecord(uint16_t function) {
  return function == kMetaStretchDib || function == kMetaSetDibToDev ||
         function == kMetaDibStretchBlt || function == kMetaDibBitBlt;
}

}  // namespace

bool looksLikeWmf(Bytes file) {
  if (file.size() >= 4 && readLe32(file.data()) == kWmfPlaceableKey) return true;
  return standardHeaderAt(file, 0);
}

int parseWmf(Bytes file, WmfLayout& out) {
  out = WmfLayout{};
  size_t at = 0;
  if (file.size() >= 4 && readLe32(file.data()) == kWmfPlaceableKey) {
    if (file.size() < kWmfPlaceableSize) return IGE_INVALID_FILE_HEADER;
    out.placeable = true;
    out.inch = readLe16(file.data() + 14);
    at = kWmfPlaceableSize;
  }
  if (!standardHeaderAt(file, at)) return IGE_INVALID_FILE_HEADER;
  at += kWmfHeaderSize;

  while (file.size() - at >= kRecordHeaderSize) {
    const uint8_t* record = file.data() + at;
    const uint64_t size = uint64_t{readLe32(record)} * 2;
    const uint16_t function = readLe16(record + 4);
    if (size < kRecordHeaderSize || size > file.size() - at) return IGE_INVALID_FILE_HEADER;
    if (function == kMetaEof) break;
    if (isBitmapRecord(function)) {
      // The fixed fields must be there whatever the form.
      if (size < kRecordHeaderSize + 10) return IGE_INVALID_FILE_HEADER;
      const size_t offset = dibOffset(record, size, function);
      if (offset == 0) {
        out.drawing = true;
      } else if (size <= offset) {
        return IGE_INVALID_FILE_HEADER;
      } else if (out.dib.empty()) {
        out.dib = Bytes(record + offset, size - offset);
      }
    } else if (!isStateRecord(function)) {
      out.drawing = true;
    }
    at += size;
  }
  return out.dib.empty() && !out.drawing ? IGE_INVALID_FILE_HEADER : 0;
}

}  // namespace ov
