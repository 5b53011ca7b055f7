// Writing TGA files: 8-bit images as colour-mapped (or grey, for a grey ramp), 24-bit
// images as true colour; run-length coded on request.
#pragma once

#include "core/dib.h"
#include "core/progress.h"
#include "io/file_sink.h"

namespace ov {

// 0, IGE_INVALID_BIT_DEPTH for a depth other than 8 or 24, IGE_FILE_WRITE_ERROR or
// IGE_CANCELLED.
int writeTga(const Dib& image, bool rle, Progress& progress, FileSink& out);

}  // namespace ov
