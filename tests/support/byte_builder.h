// Appending 16- and 32-bit values in either byte order, for the tests that build file
// structures (Exif blocks, headers) byte by byte.
#pragma once

#include <cstdint>
#include <vector>

namespace ovtest {

inline void put16(std::vector<uint8_t>& b, uint16_t v, bool big_endian) {
  const uint8_t hi = static_cast<uint8_t>(v >> 8), lo = static_cast<uint8_t>(v);
  b.push_back(big_endian ? hi : lo);
  b.push_back(big_endian ? lo : hi);
}

inline void put32(std::vector<uint8_t>& b, uint32_t v, bool big_endian) {
  put16(b, static_cast<uint16_t>(big_endian ? v >> 16 : v), big_endian);
  put16(b, static_cast<uint16_t>(big_endian ? v : v >> 16), big_endian);
}

}  // namespace ovtest
