// How a PNG's rows are filtered and deflated. Photographs shrink nearly as well with the
// "Up" filter and a fast zlib level as with adaptive filters at level 6, in a quarter of the
// time; drawings and scans may shrink far better with adaptive filters, run-length coding or
// the slower matching. No single setting suits all: a sample of the picture's rows is
// compressed each way, and a slower way wins only when it is clearly smaller.
#pragma once

#include "core/dib.h"

namespace ov {

struct Deflate {
  int level;
  int strategy;
  int filters;  // PNG_FILTER_... mask
};

// For 24-bit and grey pictures.
Deflate chooseDeflate(const Dib& image, bool grey);

}  // namespace ov
