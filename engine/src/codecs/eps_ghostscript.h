// Rendering PostScript with Ghostscript in a child process: no shell, the program in a
// private temporary file, the page read from a pipe as a PPM, bounded in time and size.
#pragma once

#include <chrono>

#include "codecs/codec.h"

namespace ov {

// Renders the first page at 72 dpi, cropped to the bounding box, into `out`, which is
// already allocated at the expected size (8 bits with a grey palette: the page is taken
// as grey; else 24 bits). Ghostscript's page may differ from it by a pixel of rounding:
// the common part is kept and the rest stays white. IGE_INVALID_FILE_HEADER when
// Ghostscript is missing, fails, runs out of time or gives a page of another size;
// IGE_CANCELLED when the progress routine says so (the child is killed).
int renderPostScript(Bytes postscript, Progress& progress, Dib& out);

// How long Ghostscript may run for one page before it is killed.
void setPostScriptTimeLimit(std::chrono::milliseconds limit);

}  // namespace ov
