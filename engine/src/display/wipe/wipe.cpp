/*
 * Composes one transition frame. Progress at either end copies the old or the new picture
 * outright. Between the ends, a threshold code reads a per-pixel moment map and every other code
 * moves the pictures through composeMove.
 */
#include "display/wipe/wipe.h"

#include <algorithm>
#include <cstring>

#include "display/wipe/wipe_moves.h"
#include "display/wipe/wipe_thresholds.h"

namespace ov {
namespace {

void copyPicture(const WipeFrame& f, const uint32_t* picture) {
  for (int y = 0; y < f.height; ++y)
    std::memcpy(f.out + f.stride * y, picture + f.stride * y, static_cast<size_t>(f.width) * 4);
}

void composeFromMap(const ThresholdMap& map, const WipeFrame& f, double p) {
  // A pixel shows the new picture once its moment falls below the progress scaled to 16 bits, so a
  // progress of 0.25 gives a limit of 16384.
  const uint32_t limit = static_cast<uint32_t>(p * 65536.0);
  const uint16_t* moment = map.moments.data();
  for (int y = 0; y < f.height; ++y) {
    const uint32_t* from = f.from + f.stride * y;
    const uint32_t* to = f.to + f.stride * y;
    uint32_t* out = f.out + f.stride * y;
    const uint16_t* m = moment + static_cast<ptrdiff_t>(f.width) * y;
    for (int x = 0; x < f.width; ++x) out[x] = m[x] < limit ? to[x] : from[x];
  }
}

}  // namespace

int wipeGranularity(int code, int granularity) {
  const int g = std::max(1, granularity);
  // Codes 11..16 asked for a granularity of 5 run with 12, while other codes keep what they are
  // given.
  return code >= 11 && code <= 16 && g < 10 ? 12 : g;
}

bool composeWipe(int code, int granularity, const WipeFrame& f, double progress, uint32_t seed) {
  if (code < 0 || code >= kWipeCodes) return false;
  // An empty frame writes nothing but still counts as a known code.
  if (f.width <= 0 || f.height <= 0) return true;
  const double p = std::clamp(progress, 0.0, 1.0);
  const int g = std::max(1, granularity);
  if (p <= 0) {
    copyPicture(f, f.from);
  } else if (p >= 1) {
    copyPicture(f, f.to);
  } else if (usesThresholds(code)) {
    composeFromMap(thresholdMap(code, g, f.width, f.height, seed), f, p);
  } else {
    composeMove(code, g, f, p);
  }
  return true;
}

}  // namespace ov
