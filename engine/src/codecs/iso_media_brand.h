// AVIF and HEIF files are ISO media files told apart by the brands of their leading 'ftyp'
// box: AVIF names "avif" or "avis", HEIF names a HEVC or plain image brand.
#pragma once

#include "io/mapped_file.h"

namespace ov {

enum class IsoMediaFamily { kNone, kAvif, kHeif };

IsoMediaFamily isoMediaFamily(Bytes file);

}  // namespace ov
