#include "display/wipe/wipe_thresholds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

namespace ov {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Random but repeatable: the same cell and seed always give the same number.
uint32_t mix(uint32_t a, uint32_t b, uint32_t seed) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
double unit(uint32_t a, uint32_t b, uint32_t seed) { return mix(a, b, seed) / 4294967296.0; }

// atan2 within 1e-5 radians, several times quicker than the library's for a whole screen.
float quickAtan2(float y, float x) {
  const float ax = std::fabs(x), ay = std::fabs(y);
  const float a = std::min(ax, ay) / (std::max(ax, ay) + 1e-20f);
  const float s = a * a;
  float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
  if (ay > ax) r = 1.57079637f - r;
  if (x < 0) r = 3.14159274f - r;
  return y < 0 ? -r : r;
}

struct Grid {
  int width, height, g;
  uint32_t seed;
  // The position stepped down to the granularity, as a share of `size`.
  double share(int v, int size) const { return double(v - v % g) / size; }
  // Clockwise from twelve o'clock around the centre, as a share of the full turn, stepped so
  // that the edge moves about g pixels on the picture's border.
  double turn(int x, int y) const {
    const float dx = x + 0.5f - width / 2.0f, dy = y + 0.5f - height / 2.0f;
    double a = quickAtan2(dx, -dy) / kTwoPi;
    if (a < 0) a += 1;
    const double steps = std::max(1.0, kTwoPi * std::max(width, height) / 2 / g);
    return std::floor(a * steps) / steps;
  }
  double distance(int x, int y) const {  // from the centre, stepped, as a share of the corner's
    const float dx = x + 0.5f - width / 2.0f, dy = y + 0.5f - height / 2.0f;
    const float d = std::sqrt(dx * dx + dy * dy);
    return std::floor(d / g) * g / corner;
  }
  double corner;  // the centre's distance to a corner, and a pixel
};

// The moment pixel (x, y) turns new, 0 <= t < 1.
double moment(int code, const Grid& s, int x, int y) {
  const int w = s.width, h = s.height, g = s.g;
  const int rx = w - 1 - x, ry = h - 1 - y;
  switch (code) {
    case 0: return s.share(x, w);    // Left To Right
    case 1: return s.share(rx, w);   // Right To Left
    case 22: return s.share(y, h);   // Top To Bottom
    case 23: return s.share(ry, h);  // Bottom To Top
    case 3: return (s.share(x, w) + s.share(y, h)) / 2;    // from the upper left corner
    case 24: return (s.share(rx, w) + s.share(ry, h)) / 2;  // lower right
    case 25: return (s.share(rx, w) + s.share(y, h)) / 2;   // upper right
    case 26: return (s.share(x, w) + s.share(ry, h)) / 2;   // lower left
    case 2: return unit(x / g, y / g, s.seed);  // Sparkle: dots of g pixels
    case 19: {  // Cells: squares opening from their middles, in random order
      const int c = std::clamp(8 * g, 4, std::max(4, std::min(w, h) / 3));
      const int cx = x / c, cy = y / c;
      const double half = c / 2.0;
      const double edge = std::max(std::fabs(x % c + 0.5 - half), std::fabs(y % c + 0.5 - half)) / half;
      return 0.5 * unit(cx, cy, s.seed) + 0.49 * edge;
    }
    case 4: return s.turn(x, y);  // Clock
    case 5: return 0.8 * s.turn(x, y) + 0.19 * unit(x / g, y / g, s.seed);  // Sparkle Clock
    case 6: {  // Double Clock: two hands from twelve, one each way
      const double a = s.turn(x, y);
      return std::min(a, 1 - a) * 1.998;
    }
    case 9: {  // Random Bars Down: bars falling from the top, each starting at its own time
      const int bar = x / std::max(2, g);
      return 0.5 * unit(bar, 9, s.seed) + 0.4999 * s.share(y, h);
    }
    case 10: {  // Rain: thin streaks running down at their own speeds
      const int column = x / std::max(1, g / 3);
      const double speed = 0.35 + 0.65 * unit(column, 10, s.seed);
      return std::min(0.9999, double(y) / h * speed + 0.05 * unit(column, y / 4, s.seed));
    }
    case 17: return (y / g) % 2 ? s.share(rx, w) : s.share(x, w);  // Strips Horizontal
    case 18: return (x / g) % 2 ? s.share(ry, h) : s.share(y, h);  // Strips Vertical
    case 20: return s.distance(x, y);  // Ball
    case 21: {  // Gears: a cog of twelve teeth growing from the middle
      const double a = s.turn(x, y);
      const bool tooth = int(std::floor(a * 24)) % 2 == 0;
      return s.distance(x, y) / (1.18 * (tooth ? 1.0 : 0.85));
    }
  }
  return 0;
}

}  // namespace

bool usesThresholds(int code) {
  switch (code) {
    case 0: case 1: case 22: case 23: case 3: case 24: case 25: case 26: case 2: case 19:
    case 4: case 5: case 6: case 9: case 10: case 17: case 18: case 20: case 21:
      return true;
    default:
      return false;
  }
}

namespace {

// Rows [first, last) of the map.
void fillRows(uint16_t* moments, int code, const Grid& grid, int first, int last) {
  for (int y = first; y < last; ++y) {
    uint16_t* at = moments + static_cast<ptrdiff_t>(grid.width) * y;
    for (int x = 0; x < grid.width; ++x) {
      const double t = std::clamp(moment(code, grid, x, y), 0.0, 1.0);
      *at++ = static_cast<uint16_t>(std::min(65535.0, t * 65536.0));
    }
  }
}

}  // namespace

const ThresholdMap& thresholdMap(int code, int granularity, int width, int height, uint32_t seed) {
  thread_local ThresholdMap map;
  if (map.code == code && map.granularity == granularity && map.width == width &&
      map.height == height && map.seed == seed)
    return map;
  map.code = -1;  // half made if an allocation fails
  map.moments.resize(static_cast<size_t>(width) * height);
  const Grid grid{width, height, std::max(1, granularity), seed,
                  std::hypot(width / 2.0, height / 2.0) + 1};
  // The map delays the transition's start, so bands of rows are made on every core.
  const int bands = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                               std::max(1, height / 64));
  std::vector<std::thread> helpers;
  for (int band = 1; band < bands; ++band)
    helpers.emplace_back(fillRows, map.moments.data(), code, std::cref(grid),
                         height * band / bands, height * (band + 1) / bands);
  fillRows(map.moments.data(), code, grid, 0, height / bands);
  for (std::thread& helper : helpers) helper.join();
  map.code = code, map.granularity = granularity, map.width = width, map.height = height;
  map.seed = seed;
  return map;
}

}  // namespace ov
