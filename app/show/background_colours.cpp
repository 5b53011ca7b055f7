/*
 * Draws random entries of the background colour table, never the same value twice running.
 */
#include "show/background_colours.h"

namespace ovshow {

uint32_t backgroundColourEntry(int index) {
  switch (index) {
    case 1: return 0xFFFF00;
    case 3: return 0xFF0000;
    case 4: case 6: return 0x808080;
    case 5: return 0xFF00FF;
    case 7: return 0x8000;
    case 8: return 0xFF00;
    case 9: case 15: return 0xC0C0C0;
    case 10: return 0x80;
    case 11: return 0x800000;
    case 12: return 0x8080;
    case 13: return 0x800080;
    case 14: return 0xFF;
    case 16: return 0x808000;
    case 17: return 0xFFFFFF;
    case 18: return 0xFFFF;
    // Indexes 0 and 2, and any outside 0..18, give the system background.
    default: return kSystemBackground;
  }
}

uint32_t BackgroundColours::draw() {
  std::uniform_int_distribution<int> pick(0, 18);
  uint32_t colour;
  do colour = backgroundColourEntry(pick(rng_));
  while (any_ && colour == last_);
  any_ = true;
  last_ = colour;
  return colour;
}

}  // namespace ovshow
