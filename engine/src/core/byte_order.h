// Unsigned 16- and 32-bit fields of file headers in either byte order. Readers take the
// bytes as they lie in the file; writers store the low bits of the value.
#pragma once

#include <cstdint>
#include <vector>

namespace ov {

constexpr uint16_t readLe16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
constexpr uint32_t readLe32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
constexpr uint16_t readBe16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
constexpr uint32_t readBe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
// For formats whose files say which order they use.
constexpr uint16_t read16(const uint8_t* p, bool big_endian) {
  return big_endian ? readBe16(p) : readLe16(p);
}
constexpr uint32_t read32(const uint8_t* p, bool big_endian) {
  return big_endian ? readBe32(p) : readLe32(p);
}

constexpr void storeLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
constexpr void storeLe32(uint8_t* p, uint32_t v) {
  storeLe16(p, static_cast<uint16_t>(v));
  storeLe16(p + 2, static_cast<uint16_t>(v >> 16));
}
constexpr void storeBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
constexpr void storeBe32(uint8_t* p, uint32_t v) {
  storeBe16(p, static_cast<uint16_t>(v >> 16));
  storeBe16(p + 2, static_cast<uint16_t>(v));
}

inline void appendBe32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4];
  storeBe32(b, v);
  out.insert(out.end(), b, b + 4);
}

}  // namespace ov
