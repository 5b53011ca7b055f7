// The colours "Change Background Color" draws for a full-screen show's slides: a table of 19
// entries (several repeated, most the desktop's own background), never the same value twice
// running.
#pragma once

#include <cstdint>
#include <random>

namespace ovshow {

// The system background colour, as the table writes it.
inline constexpr uint32_t kSystemBackground = 0xFF000001;

// The table's entry `index` (0..18), a Windows colour number (blue in the high byte).
uint32_t backgroundColourEntry(int index);

class BackgroundColours {
 public:
  explicit BackgroundColours(uint32_t seed) : rng_(seed) {}
  // A colour other than the one drawn before.
  uint32_t draw();

 private:
  std::mt19937 rng_;
  bool any_ = false;
  uint32_t last_ = 0;
};

}  // namespace ovshow
