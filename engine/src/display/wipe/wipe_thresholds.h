// Transitions in which each pixel switches from the old picture to the new one once, at a
// moment of its own: a map of those moments (0..65535, as a share of the transition) is made
// once per transition and each frame is a single comparison per pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

struct ThresholdMap {
  int code = -1;
  int granularity = 0;
  int width = 0;
  int height = 0;
  uint32_t seed = 0;
  std::vector<uint16_t> moments;  // row by row, width x height
};

// True for the codes drawn from a map.
bool usesThresholds(int code);

// The map of `code` for the size, granularity and seed; the last one made on this thread is
// kept, so the frames of one transition share it.
const ThresholdMap& thresholdMap(int code, int granularity, int width, int height, uint32_t seed);

}  // namespace ov
