#include "metadata_blocks.h"

#include <cstring>
#include <string>

#include "byte_builder.h"

namespace ovtest {
namespace {

using Bytes = std::vector<uint8_t>;

void putBe32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

// A display profile for `space` ("RGB ", "GRAY", "CMYK"): the 128-byte header, an empty tag
// table, then `extra` bytes of a pattern so that profiles differ and can span segments.
Bytes iccProfile(const char* space, size_t extra) {
  Bytes b(132 + extra, 0);
  putBe32(b, 0, static_cast<uint32_t>(b.size()));
  b[8] = 2;  // version 2.1
  b[9] = 0x10;
  std::memcpy(&b[12], "mntr", 4);
  std::memcpy(&b[16], space, 4);
  std::memcpy(&b[20], "XYZ ", 4);
  std::memcpy(&b[36], "acsp", 4);
  putBe32(b, 68, 0xF6D6);  // D50 illuminant
  putBe32(b, 72, 0x10000);
  putBe32(b, 76, 0xD32D);
  for (size_t i = 132; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 31 + space[0]);
  return b;
}

Bytes xmpPacket() {
  const std::string s =
      "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
      "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"4\"/></rdf:RDF></x:xmpmeta>"
      "<?xpacket end=\"w\"?>";
  return Bytes(s.begin(), s.end());
}

// An EXIF TIFF block: IFD0 (at `ifd`) with the camera make, stored after the IFD, and the
// orientation.
Bytes exifBlock(int orientation, bool big_endian, uint32_t ifd) {
  Bytes b = {static_cast<uint8_t>(big_endian ? 'M' : 'I'),
             static_cast<uint8_t>(big_endian ? 'M' : 'I')};
  put16(b, 42, big_endian);
  put32(b, ifd, big_endian);
  put16(b, 2, big_endian);
  put16(b, 0x010F, big_endian);  // make: 8 ASCII bytes at offset 38
  put16(b, 2, big_endian);
  put32(b, 8, big_endian);
  put32(b, 38, big_endian);
  put16(b, 0x0112, big_endian);  // orientation: one SHORT
  put16(b, 3, big_endian);
  put32(b, 1, big_endian);
  put16(b, static_cast<uint16_t>(orientation), big_endian);
  put16(b, 0, big_endian);
  put32(b, 0, big_endian);  // no next IFD
  for (char c : std::string("Orvix\0\0\0", 8)) b.push_back(static_cast<uint8_t>(c));
  return b;
}

// The orientation in IFD0 of one of the blocks above (0 when it cannot be read).
int orientationOf(const Bytes& tiff) {
  if (tiff.size() < 8 || (tiff[0] != 'I' && tiff[0] != 'M')) return 0;
  const bool be = tiff[0] == 'M';
  auto u16 = [&](size_t at) -> size_t {
    return be ? tiff[at] << 8 | tiff[at + 1] : tiff[at + 1] << 8 | tiff[at];
  };
  const size_t ifd = be ? u16(4) << 16 | u16(6) : u16(6) << 16 | u16(4);
  if (ifd > tiff.size() || tiff.size() - ifd < 2) return 0;
  for (size_t i = 0, n = u16(ifd); i < n; ++i) {
    const size_t entry = ifd + 2 + 12 * i;
    if (entry + 12 > tiff.size()) return 0;
    if (u16(entry) == 0x0112) return static_cast<int>(u16(entry + 8));
  }
  return 0;
}


}  // namespace ovtest
