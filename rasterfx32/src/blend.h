// The blend of a pixel towards a colour shared by the brushes and the masks.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace rfx {

// a moved towards b by t (0..1) of the distance, the step rounded half to even.
inline uint8_t blendChannel(uint8_t a, uint8_t b, double t) {
  if (b >= a) return static_cast<uint8_t>(a + std::nearbyint(t * (b - a)));
  return static_cast<uint8_t>(a - std::nearbyint(t * (a - b)));
}

// B,G,R pixel towards B,G,R colour.
inline void blendPixel(uint8_t* pixel, const uint8_t* colour, double t) {
  for (int c = 0; c < 3; ++c) pixel[c] = blendChannel(pixel[c], colour[c], t);
}

// The blend for one factor as a table of rounded steps, for loops over many pixels; gives
// exactly blendChannel's results.
class BlendTable {
 public:
  explicit BlendTable(double t = 0) {
    for (int d = 0; d < 256; ++d) step_[d] = blendChannel(0, static_cast<uint8_t>(d), t);
  }
  uint8_t channel(uint8_t a, uint8_t b) const {
    return b >= a ? static_cast<uint8_t>(a + step_[b - a]) : static_cast<uint8_t>(a - step_[a - b]);
  }
  void pixel(uint8_t* pixel, const uint8_t* colour) const {
    for (int c = 0; c < 3; ++c) pixel[c] = channel(pixel[c], colour[c]);
  }

 private:
  std::array<uint8_t, 256> step_{};
};

}  // namespace rfx
