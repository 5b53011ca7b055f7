// How a PNG's rows are deflated. Photographs shrink best with zlib's usual matching, smooth
// gradients and scans with run-length or plain Huffman coding of the filtered rows, which is
// also several times faster; no single setting suits all. A sample of the picture's rows is
// compressed each way and the smallest wins.
#pragma once

#include "core/dib.h"

namespace ov {

struct Deflate {
  int level;
  int strategy;
};

// For 24-bit and grey pictures (written with adaptive row filters).
Deflate chooseDeflate(const Dib& image, bool grey);

}  // namespace ov
