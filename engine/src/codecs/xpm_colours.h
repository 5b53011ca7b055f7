// Colour names of the X11 colour database, as XPM files use them ("c red", "c gray50").
#pragma once

#include <cstdint>
#include <string_view>

namespace ov {

// Looks `name` up the way X11 does: case and blanks do not matter, and grey is gray.
// Returns false for unknown names; `rgb` is 0xRRGGBB.
bool xpmNamedColour(std::string_view name, uint32_t& rgb);

}  // namespace ov
