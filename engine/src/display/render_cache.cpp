#include "display/render_cache.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

namespace ov {
namespace {

constexpr int64_t kMaxKeptPixels = int64_t{32} << 20;  // 128 MiB of 32-bit pixels

int32_t widthOf(const OV_RECT& r) { return r.right - r.left; }
int32_t heightOf(const OV_RECT& r) { return r.bottom - r.top; }

}  // namespace

bool RenderCache::worthKeeping(const OV_RECT& image, const OV_RECT& device, const ViewLook& look) {
  const int64_t w = widthOf(device), h = heightOf(device);
  // A transparent colour is sampled, never averaged, and sampling is cheap already.
  if (look.transparent_on || w <= 0 || h <= 0 || w * h > kMaxKeptPixels) return false;
  return w < widthOf(image) || h < heightOf(image);
}

RenderCache::Key RenderCache::keyOf(uint64_t generation, const OV_RECT& image,
                                    const OV_RECT& device, const ViewLook& look) {
  return Key{generation,      image.left,       image.top,       image.right, image.bottom,
             widthOf(device), heightOf(device), look.background, channelTables(look)};
}

void RenderCache::clear() {
  valid_ = false;
  // Assigning an empty list would keep the memory: swapping with an empty vector frees it.
  std::vector<uint32_t>().swap(pixels_);
  std::vector<uint8_t>().swap(done_);
}

void RenderCache::dropArea(const OV_RECT& area) {
  if (!valid_) return;
  // Kept column x shows the image columns from left + x * iw / kw on (one at least); the
  // range below is widened by one on each side so that rounding can never miss one.
  const auto keptRange = [](int64_t first, int64_t last, int64_t origin, int64_t image, int64_t kept,
                            int32_t& from, int32_t& to) {
    if (image <= 0 || kept <= 0) return false;
    const int64_t lo = (first - origin) * kept / image - 1;
    const int64_t hi = (last + 1 - origin) * kept / image + 1;
    from = static_cast<int32_t>(std::clamp<int64_t>(lo, 0, kept - 1));
    to = static_cast<int32_t>(std::clamp<int64_t>(hi, 0, kept - 1));
    return hi >= 0 && lo <= kept - 1;
  };
  int32_t x0, x1, y0, y1;
  if (!keptRange(area.left, area.right, key_.image_left, key_.image_right - key_.image_left,
                 key_.width, x0, x1) ||
      !keptRange(area.top, area.bottom, key_.image_top, key_.image_bottom - key_.image_top,
                 key_.height, y0, y1))
    return;
  for (int32_t ty = y0 / kTile; ty <= y1 / kTile; ++ty)
    for (int32_t tx = x0 / kTile; tx <= x1 / kTile; ++tx) done_[size_t(ty) * tiles_x_ + tx] = 0;
}

size_t RenderCache::tilesKept() const {
  size_t kept = 0;
  for (uint8_t done : done_) kept += done;
  return kept;
}

void RenderCache::fillRun(const Dib& dib, const OV_RECT& image, const ViewLook& look,
                          const TileRun& run) {
  // The window coordinates of the kept picture put the device rectangle at the origin; the
  // image column a pixel shows depends only on its distance from the device's left edge.
  const OV_RECT device{0, 0, key_.width, key_.height};
  const OV_RECT area{run.first * kTile, run.row * kTile, std::min((run.last + 1) * kTile, key_.width),
                     std::min((run.row + 1) * kTile, key_.height)};
  uint32_t* at = pixels_.data() + size_t(area.top) * key_.width + area.left;
  renderView(dib, image, device, area, look, at, key_.width * 4);
  for (int32_t tx = run.first; tx <= run.last; ++tx) done_[size_t(run.row) * tiles_x_ + tx] = 1;
}

void RenderCache::fillRuns(const Dib& dib, const OV_RECT& image, const ViewLook& look,
                           const std::vector<TileRun>& runs) {
  // Each tile averages about (image area / kept area) image pixels per kept pixel; a few
  // million of them are worth sharing out between the processors, in whole runs.
  size_t tiles = 0;
  for (const TileRun& run : runs) tiles += size_t(run.last - run.first + 1);
  const double ratio = double(int64_t{widthOf(image)} * heightOf(image)) /
                       std::max<int64_t>(1, int64_t{key_.width} * key_.height);
  const double work = ratio * double(tiles) * kTile * kTile;
  const unsigned threads = std::min<unsigned>(
      {std::max(1u, std::thread::hardware_concurrency()), 4u, unsigned(runs.size())});
  if (threads < 2 || work < 4e6) {
    for (const TileRun& run : runs) fillRun(dib, image, look, run);
    return;
  }
  auto share = [&](unsigned first) {
    for (size_t i = first; i < runs.size(); i += threads) fillRun(dib, image, look, runs[i]);
  };
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(share, t);
  share(0);
  for (std::thread& helper : helpers) helper.join();
}

void RenderCache::render(uint64_t generation, const Dib& dib, const OV_RECT& image,
                         const OV_RECT& device, const OV_RECT& visible, const ViewLook& look,
                         uint32_t* out, int32_t stride) {
  Key key = keyOf(generation, image, device, look);
  if (!valid_ || !(key == key_)) {
    const bool same_size = valid_ && key.width == key_.width && key.height == key_.height;
    key_ = std::move(key);
    tiles_x_ = (key_.width + kTile - 1) / kTile;
    tiles_y_ = (key_.height + kTile - 1) / kTile;
    if (!same_size) pixels_.assign(size_t(key_.width) * key_.height, 0);
    done_.assign(size_t(tiles_x_) * tiles_y_, 0);
    valid_ = true;
  }

  // The kept picture's part under the visible area, in its own coordinates.
  const int32_t x0 = std::max(visible.left, device.left) - device.left;
  const int32_t x1 = std::min(visible.right, device.right) - device.left;
  const int32_t y0 = std::max(visible.top, device.top) - device.top;
  const int32_t y1 = std::min(visible.bottom, device.bottom) - device.top;
  if (x0 < x1 && y0 < y1) {
    std::vector<TileRun> missing;
    for (int32_t ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty)
      for (int32_t tx = x0 / kTile; tx <= (x1 - 1) / kTile; ++tx) {
        if (done_[size_t(ty) * tiles_x_ + tx]) continue;
        if (!missing.empty() && missing.back().row == ty && missing.back().last == tx - 1)
          missing.back().last = tx;
        else
          missing.push_back(TileRun{tx, tx, ty});
      }
    fillRuns(dib, image, look, missing);
  }

  const int32_t width = widthOf(visible), height = heightOf(visible);
  for (int32_t r = 0; r < height; ++r) {
    uint32_t* o = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + size_t(r) * stride);
    const int32_t y = visible.top + r - device.top;
    if (y < y0 || y >= y1 || x0 >= x1) {
      std::fill(o, o + width, look.background);
      continue;
    }
    const int32_t lead = x0 + device.left - visible.left;  // window columns before the image
    std::fill(o, o + lead, look.background);
    std::memcpy(o + lead, pixels_.data() + size_t(y) * key_.width + x0, size_t(x1 - x0) * 4);
    std::fill(o + lead + (x1 - x0), o + width, look.background);
  }
}

}  // namespace ov
