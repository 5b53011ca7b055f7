/*
 * Sorts a file into AVIF, HEIF or neither by the brands in its leading 'ftyp' box; AVIF brands are
 * checked first, so a file naming both counts as AVIF.
 */
#include "codecs/iso_media_brand.h"

#include <cstring>
#include <initializer_list>

namespace ov {

IsoMediaFamily isoMediaFamily(Bytes file) {
  if (file.size() < 16 || std::memcmp(file.data() + 4, "ftyp", 4) != 0) return IsoMediaFamily::kNone;
  const uint32_t box = uint32_t{file[0]} << 24 | uint32_t{file[1]} << 16 | uint32_t{file[2]} << 8 | file[3];
  // A box size past the end of the file is refused, so the brand reads stay inside the file.
  if (box < 16 || box > file.size()) return IsoMediaFamily::kNone;
  // In a 24-byte box the brands at 8, 16 and 20 are compared, and offset 12 is skipped.
  const auto named = [&](std::initializer_list<const char*> brands) {
    // The major brand at 8, then the compatible ones after the minor version.
    for (size_t at = 8; at + 4 <= box; at += at == 8 ? 8 : 4)
      for (const char* brand : brands)
        if (std::memcmp(file.data() + at, brand, 4) == 0) return true;
    return false;
  };
  if (named({"avif", "avis"})) return IsoMediaFamily::kAvif;
  if (named({"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"})) return IsoMediaFamily::kHeif;
  return IsoMediaFamily::kNone;
}

}  // namespace ov
