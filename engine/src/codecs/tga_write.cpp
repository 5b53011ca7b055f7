/*
 * Writes a Dib as TGA. putHeader emits the fixed header and, for 8-bit images that are not a grey
 * ramp, a 256-entry colour map of 24-bit B,G,R entries. writeTga then emits the Dib's last row
 * first, matching the bottom-up origin the descriptor declares. Each row is written as raw bytes
 * or as packets from encodeRow.
 */
#include "codecs/tga_write.h"

#include <cstring>
#include <vector>

#include "ovengine/ov_errors.h"

namespace ov {
namespace {

constexpr size_t kMaxPacket = 128;

bool samePixel(const uint8_t* a, const uint8_t* b, size_t bytes) {
  return std::memcmp(a, b, bytes) == 0;
}

// Codes one row on its own (packets never cross rows): runs of two or more equal pixels
// become run packets, everything else raw packets.
void encodeRow(const uint8_t* row, size_t width, size_t pb, std::vector<uint8_t>& out) {
  auto at = [&](size_t x) { return row + x * pb; };
  size_t x = 0;
  while (x < width) {
    size_t run = 1;
    while (x + run < width && run < kMaxPacket && samePixel(at(x + run), at(x), pb)) ++run;
    // A lone pixel falls through to a raw packet. The run stops at 128, the most one packet can
    // count.
    if (run >= 2) {
      // The count minus one goes in the low seven bits, with the top bit set, so a run of 128
      // gives 0xFF.
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      out.insert(out.end(), at(x), at(x) + pb);
      x += run;
      continue;
    }
    const size_t start = x;
    // A raw packet stops before any pixel equal to the one after it, so that pair can start a run
    // packet.
    while (x < width && x - start < kMaxPacket &&
           !(x + 1 < width && samePixel(at(x), at(x + 1), pb)))
      ++x;
    // Header 0 to 127 stands for 1 to 128 raw pixels. For A A A B C C the packets are 0x82 A, then
    // 0x00 B, then 0x81 C.
    out.push_back(static_cast<uint8_t>(x - start - 1));
    out.insert(out.end(), at(start), at(x));
  }
}

void putHeader(const Dib& image, bool grey, bool rle, FileSink& out) {
  const bool mapped = image.bitsPerPixel() == 8 && !grey;
  // Types are 2 for true colour, 3 for grey and 1 for mapped. Adding 8 selects the run-length
  // form: 10, 11 or 9.
  const int type = (image.bitsPerPixel() == 24 ? 2 : grey ? 3 : 1) + (rle ? 8 : 0);
  out.put8(0);  // no image id
  out.put8(mapped ? 1 : 0);
  out.put8(static_cast<uint8_t>(type));
  out.put16le(0);                 // first entry
  out.put16le(mapped ? 256 : 0);  // entries
  out.put8(mapped ? 24 : 0);      // bits per entry
  out.put16le(0);                 // x origin
  out.put16le(0);                 // y origin
  out.put16le(static_cast<uint16_t>(image.width()));
  out.put16le(static_cast<uint16_t>(image.height()));
  out.put8(static_cast<uint8_t>(image.bitsPerPixel()));
  out.put8(0);  // no alpha, rows bottom-up as in memory
  if (!mapped) return;
  for (int i = 0; i < 256; ++i) {
    const OV_RGBQUAD& q = image.palette()[i];
    const uint8_t entry[3] = {q.blue, q.green, q.red};
    out.write(entry, 3);
  }
}

}  // namespace

int writeTga(const Dib& image, bool rle, Progress& progress, FileSink& out) {
  const int bits = image.empty() ? 0 : image.bitsPerPixel();
  if (bits != 8 && bits != 24) return IGE_INVALID_BIT_DEPTH;
  // Grey-ramp 8-bit images are written as grey (type 3) without a colour map.
  putHeader(image, bits == 8 && image.isGrayRamp(), rle, out);
  const size_t pb = static_cast<size_t>(bits / 8);
  const size_t row_bytes = static_cast<size_t>(image.width()) * pb;
  const int h = image.height();
  std::vector<uint8_t> coded;
  progress.start(h);
  for (int i = 0; i < h; ++i) {
    const uint8_t* row = image.row(h - 1 - i);
    bool ok = true;
    if (rle) {
      coded.clear();
      encodeRow(row, static_cast<size_t>(image.width()), pb, coded);
      ok = out.write(coded.data(), coded.size());
    } else {
      ok = out.write(row, row_bytes);
    }
    if (!ok) return IGE_FILE_WRITE_ERROR;
    if (!progress.advanceTo(i + 1)) return IGE_CANCELLED;
  }
  // The header writes above are not checked one by one, so the sink's failed state is checked at
  // the end.
  return out.failed() ? IGE_FILE_WRITE_ERROR : 0;
}

}  // namespace ov
