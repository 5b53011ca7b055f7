// The slide show's transitions: frames composed from two pictures of the same size, the old
// one at progress 0 and the new one at 1. Each code reads as its name: wipes, slides,
// sparkles, clocks, bars, rain, a turning page, rolls, expansions, strips, a ball and gears.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ov {

inline constexpr int kWipeCodes = 29;

struct WipeFrame {
  const uint32_t* from;  // the old picture
  const uint32_t* to;    // the new picture
  uint32_t* out;
  int width;
  int height;
  ptrdiff_t stride;  // in pixels, the same for all three
};

// Composes the frame at `progress` (clamped to 0..1) of transition `code` (0..28) with edges
// moving `granularity` pixels at a time (at least 1) and cells, bars and strips of that size;
// `seed` fixes the random patterns. False for an unknown code.
bool composeWipe(int code, int granularity, const WipeFrame& frame, double progress, uint32_t seed);

// The granularity a transition runs with: the page, roll and expansion codes (11..16) take 12
// when asked for less than 10, so that their steps stay visible.
int wipeGranularity(int code, int granularity);

}  // namespace ov
