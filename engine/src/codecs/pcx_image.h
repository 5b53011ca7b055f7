// One PCX picture: the 128-byte header, the run-length coded scan lines and the palettes.
// The PCX file holds one; every page of a DCX file is one too.
#pragma once

#include "codecs/codec.h"

namespace ov {

// The header fields present in `page` (it may be shorter than a header) are ones this
// reader decodes.
bool looksLikePcx(Bytes page);

// Size, depth, resolution and compression of the picture that starts `page`; the format
// is the caller's to fill in.
int pcxInfo(Bytes page, PageInfo& out);

// Decodes the picture that starts `page`. `page` ends where the picture's bytes end: a
// 256-colour palette may be found at its very end.
int loadPcx(Bytes page, Progress& progress, Dib& out);

// Writes `image` (1, 4, 8 or 24 bits) as one run-length coded picture at the sink's
// position: 1 plane of 1 bit, 4 planes of 1 bit, 1 plane of 8 bits with its palette at the
// end, or 3 planes of 8 bits.
int writePcx(const Dib& image, Progress& progress, FileSink& out);

}  // namespace ov
