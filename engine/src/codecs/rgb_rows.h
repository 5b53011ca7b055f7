// Rows of 8-bit pixels as the reference libraries of today's formats take and give them
// (top-down B,G,R or B,G,R,A), to and from the engine's bottom-up Dib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/dib.h"

namespace ov {

// c * a + 255 * (1 - a), rounded: white where the pixel is transparent.
inline uint8_t overWhite(unsigned c, unsigned a) {
  return static_cast<uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}

// B,G,R,A rows from the top, `stride` bytes apart, into the 24-bit `out`, laid over white;
// with `rgb_order` the rows are R,G,B,A.
void putBgraOverWhite(const uint8_t* bgra, size_t stride, Dib& out, bool rgb_order = false);
// B,G,R rows from the top into the 24-bit `out`; with `rgb_order` the rows are R,G,B.
void putBgr(const uint8_t* bgr, size_t stride, Dib& out, bool rgb_order = false);
// The image's rows from the top as B,G,R, whatever its depth.
std::vector<uint8_t> bgrRows(const Dib& image);

}  // namespace ov
