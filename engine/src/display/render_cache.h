// The shrunk image kept between paints. Averaging a shrunk view reads every image pixel
// under it, which for a large photo costs tens of milliseconds; scrolling or repainting the
// same view then only copies from here. The image is kept in tiles that are averaged the
// first time they are shown, so a scroll renders no more than the newly exposed strip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/dib.h"
#include "display/view_render.h"
#include "ovengine/ov_types.h"

namespace ov {

class RenderCache {
 public:
  // A copied image starts without a kept picture.
  RenderCache() = default;
  RenderCache(const RenderCache&) {}
  RenderCache& operator=(const RenderCache&) {
    clear();
    return *this;
  }

  // Whether painting `image` onto `device` shrinks it enough to be worth keeping (and the
  // kept picture stays within a memory limit).
  static bool worthKeeping(const OV_RECT& image, const OV_RECT& device, const ViewLook& look);

  // renderView through the kept picture. `generation` changes whenever the pixels may have;
  // any change of it, of the rectangles' sizes or of the look starts the picture afresh.
  void render(uint64_t generation, const Dib& dib, const OV_RECT& image, const OV_RECT& device,
              const OV_RECT& visible, const ViewLook& look, uint32_t* out, int32_t stride);

  void clear();
  // The image pixels in `area` (inclusive) changed: the tiles that may show them are averaged
  // again when next shown; the rest of the kept picture stays.
  void dropArea(const OV_RECT& area);
  // Tiles of the kept picture that are filled.
  size_t tilesKept() const;
  // Memory the kept picture holds.
  size_t keptBytes() const { return pixels_.capacity() * sizeof(uint32_t) + done_.capacity(); }

 private:
  static constexpr int32_t kTile = 64;

  struct Key {
    uint64_t generation = 0;
    int32_t image_left = 0, image_top = 0, image_right = 0, image_bottom = 0;
    int32_t width = 0, height = 0;
    uint32_t background = 0;
    ChannelTables tables;
    bool operator==(const Key&) const = default;
  };
  static Key keyOf(uint64_t generation, const OV_RECT& image, const OV_RECT& device,
                   const ViewLook& look);
  // Tiles side by side in one row of tiles, `first` to `last` inclusive. They are averaged in
  // one pass: whole rows of image pixels stream from memory much faster than tile-wide pieces.
  struct TileRun {
    int32_t first = 0, last = 0, row = 0;
  };
  void fillRun(const Dib& dib, const OV_RECT& image, const ViewLook& look, const TileRun& run);
  // The runs given, on several threads when they are much work.
  void fillRuns(const Dib& dib, const OV_RECT& image, const ViewLook& look,
                const std::vector<TileRun>& runs);

  Key key_;
  bool valid_ = false;
  std::vector<uint32_t> pixels_;  // key_.width x key_.height
  std::vector<uint8_t> done_;     // one flag per tile
  int32_t tiles_x_ = 0, tiles_y_ = 0;
};

}  // namespace ov
