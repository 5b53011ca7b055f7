// What the formats whose files hold one picture share: the page check and the allocation of
// the picture their header describes.
#pragma once

#include "core/dib.h"
#include "ovengine/ov_errors.h"

namespace ov {

// 0 for page 1, the only one; IGE_PAGE_NOT_FOUND for any other.
constexpr int checkSinglePage(int page) {
  return page == 1 ? 0 : IGE_PAGE_NOT_FOUND;
}

// Allocates the picture a file's header describes. A size or depth the engine refuses means
// the header is bad; only a failed allocation is reported as such.
inline int allocateForHeader(Dib& dib, int width, int height, int bits_per_pixel,
                             bool zero = true) {
  const int rc = dib.allocate(width, height, bits_per_pixel, zero);
  return rc == 0 || rc == IGE_OUT_OF_MEMORY ? rc : IGE_INVALID_FILE_HEADER;
}

}  // namespace ov
