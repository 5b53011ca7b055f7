// Transitions that move or scale the pictures: slides, the turning page, rolls and
// expansions. Each frame is made row by row from the two pictures.
#pragma once

#include "display/wipe/wipe.h"

namespace ov {

// Composes the frame for a moving code (7, 8, 27, 28, 11..16); `p` is strictly between 0
// and 1. False for other codes.
bool composeMove(int code, int granularity, const WipeFrame& frame, double p);

}  // namespace ov
