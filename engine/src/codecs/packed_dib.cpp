/*
 * Converts between packed DIBs and the engine's Dib. Reading puts a 14-byte BMP file header in
 * front of the DIB, with the pixel offset worked out from its info header, and hands the result to
 * the BMP codec as page 1. Writing takes the Dib's memory from its header onward, replacing that
 * header with one completed for an uncompressed packed DIB.
 */
#include "codecs/packed_dib.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/byte_order.h"

namespace ov {
namespace {

constexpr size_t kFileHeaderSize = 14;

// Bytes between the start of the info header and the pixels.
bool pixelOffset(Bytes dib, size_t& offset) {
  if (dib.size() < 16) return false;
  const uint32_t size = readLe32(dib.data());
  // The first field is the header's own size: 12 marks the core header; any other size that fits
  // in the data is read as a later generation.
  if (size < 12 || size > dib.size()) return false;
  int bits = 0;
  uint32_t compression = 0, used = 0;
  if (size == 12) {
    bits = readLe16(dib.data() + 10);
  } else {
    bits = readLe16(dib.data() + 14);
    if (size >= 36) compression = readLe32(dib.data() + 16);
    if (size >= 36) used = readLe32(dib.data() + 32);
  }
  if (used > 256) return false;
  // With no colour count, 8 or fewer bits mean a full palette and deeper images none.
  const size_t entries = used ? used : bits <= 8 ? size_t{1} << bits : 0;
  size_t masks = 0;
  // Only the 40-byte header keeps its bit-field masks after itself.
  if (size == 40 && compression == 3) masks = 12;
  if (size == 40 && compression == 6) masks = 16;
  // A 40-byte header at 8 bits with no count gives 40 + 256 × 4 = 1064 bytes to the pixels; core
  // entries are 3-byte triples.
  offset = size + masks + entries * (size == 12 ? 3 : 4);
  return offset <= dib.size();
}

// The DIB behind a synthetic file header, so that the BMP reader can take it.
bool withFileHeader(Bytes dib, std::vector<uint8_t>& file) {
  size_t offset = 0;
  if (!pixelOffset(dib, offset)) return false;
  file.resize(kFileHeaderSize + dib.size());
  uint8_t header[kFileHeaderSize] = {'B', 'M'};
  storeLe32(header + 2, static_cast<uint32_t>(file.size()));
  storeLe32(header + 10, static_cast<uint32_t>(kFileHeaderSize + offset));
  std::memcpy(file.data(), header, kFileHeaderSize);
  std::memcpy(file.data() + kFileHeaderSize, dib.data(), dib.size());
  return true;
}

// The image in memory is a packed DIB already; only its header may need completing.
OV_BITMAPINFOHEADER packedHeader(const Dib& image) {
  OV_BITMAPINFOHEADER header = *image.header();
  // The written header is always the plain info header, uncompressed, with the image size and
  // palette count taken from the image.
  header.biSize = sizeof(OV_BITMAPINFOHEADER);
  header.biCompression = 0;
  header.biSizeImage = static_cast<uint32_t>(image.pixelBytes());
  header.biClrUsed = static_cast<uint32_t>(image.paletteSize());
  return header;
}

}  // namespace

int packedDibInfo(Bytes dib, PageInfo& out) {
  std::vector<uint8_t> file;
  // The limit keeps the file size stored in the header within 32 bits.
  if (dib.size() > UINT32_MAX - kFileHeaderSize || !withFileHeader(dib, file))
    return IGE_INVALID_FILE_HEADER;
  return bmpCodec().info(Bytes(file.data(), file.size()), 1, out);
}

int loadPackedDib(Bytes dib, Progress& progress, Dib& out) {
  std::vector<uint8_t> file;
  if (dib.size() > UINT32_MAX - kFileHeaderSize || !withFileHeader(dib, file))
    return IGE_INVALID_FILE_HEADER;
  ImageAttributes ignored;
  return bmpCodec().load(Bytes(file.data(), file.size()), 1, progress, out, ignored);
}

int writePackedDib(const Dib& image, FileSink& out) {
  const OV_BITMAPINFOHEADER header = packedHeader(image);
  // The palette and pixels follow the header in the image's own memory, so they are written from
  // there.
  const auto* rest = reinterpret_cast<const uint8_t*>(image.header()) + sizeof header;
  if (!out.write(&header, sizeof header) || !out.write(rest, image.totalBytes() - sizeof header))
    return IGE_FILE_WRITE_ERROR;
  return 0;
}

std::vector<uint8_t> packedDibBytes(const Dib& image) {
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(image.totalBytes());
  } catch (const std::bad_alloc&) {
    return {};
  }
  const OV_BITMAPINFOHEADER header = packedHeader(image);
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header,
              reinterpret_cast<const uint8_t*>(image.header()) + sizeof header,
              image.totalBytes() - sizeof header);
  return bytes;
}

}  // namespace ov
