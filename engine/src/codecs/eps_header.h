// Encapsulated PostScript: what can be learnt without running the program — where the
// PostScript (and a TIFF preview) is, and the page size from the bounding box comments.
#pragma once

#include "io/mapped_file.h"

namespace ov {

struct EpsLayout {
  Bytes postscript;  // the whole file, or the PostScript part of a DOS EPS file
  Bytes tiff;        // a DOS EPS file's TIFF preview (empty when there is none)
  bool has_box = false;
  int width = 0;  // pixels at 72 dpi, as Ghostscript crops the page to the box
  int height = 0;
  bool grey = false;  // the comments say the document uses black ink only
};

// "%!PS-Adobe" with "EPSF" on the first line, or the DOS EPS binary header.
bool looksLikeEps(Bytes file);
// 0, or IGE_INVALID_FILE_HEADER for a DOS header pointing outside the file or a file with
// neither a usable bounding box nor a preview. Sizes are not checked against the engine's
// limits here.
int parseEps(Bytes file, EpsLayout& out);

}  // namespace ov
