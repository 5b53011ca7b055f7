// The eighth-size picture of a baseline JPEG straight from its DC coefficients. At 1/8 each
// 8 x 8 block becomes one pixel whose value is the block's mean, which is the DC
// coefficient alone, so the AC coefficients only need to be stepped over: their Huffman
// codes are skipped without computing values, and no inverse DCT runs. This is what makes
// previews of camera pictures cheap. Chroma is replicated; the result is libjpeg's 1/8
// picture exactly except with 2 x 2 chroma sampling, where libjpeg scales chroma through a
// 2 x 2 inverse DCT and the two differ by about a level.
#pragma once

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include "codecs/codec.h"
#include "core/dib.h"
#include "core/progress.h"

namespace ov {

// Returned when the file is not one this decoder covers (progressive or arithmetic coding,
// more than 8 bits, other colour spaces or sampling, separate scans, damaged data): the
// caller decodes it the usual way.
constexpr int kDcScanNotCovered = 1;

// `cinfo` has read the header up to the first scan from a memory source over `file`.
// Fills `out` with the upright-unaware 1/8 picture (24-bit B,G,R, or 8-bit grey) and returns
// 0, IGE_CANCELLED, an allocation error or kDcScanNotCovered.
int decodeEighthFromDc(const jpeg_decompress_struct& cinfo, Bytes file, Progress& progress,
                       Dib& out);

}  // namespace ov
