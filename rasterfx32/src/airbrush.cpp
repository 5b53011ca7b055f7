// The air brush: blends the brush colour into the pixels under the mouse, square or round,
// with an opacity and an optional soft edge, while the left button is held down.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "blend.h"
#include "brush_caps.h"
#include "brush_cursor.h"
#include "brush_footprint.h"
#include "brush_masks.h"
#include "brush_stroke.h"
#include "engine_access.h"
#include "ig_image.h"
#include "rasterfx32/rasterfx32.h"
#include "view_mapping.h"

namespace {

// Settings kept between calls in one shared instance. The caps items write them, and each stroke
// reads them through a reference. opacity is a fraction that setOpacity keeps between 0.01 and 1.
struct AirbrushSettings {
  uint8_t colour[3] = {0, 0, 0};  // B, G, R
  double opacity = 0.2;
  OV_IMAGE image = 0;
  // Refreshed by setImage and by caps item 3, so it matches the handle last stored.
  rfx::Size image_size;
  int32_t size = 1;
  uint8_t reserved5 = 0, reserved6 = 0;  // kept for the caller, no effect
  bool ellipse = true;
  bool soft = true;

  rfx::BrushShape shape() const {
    return ellipse ? rfx::BrushShape::kEllipse : rfx::BrushShape::kRectangle;
  }
  void setImage(OV_IMAGE handle) {
    image = handle;
    image_size = rfx::sizeOf(handle);
  }
};

// One instance for the whole program, built on first use. The stroke holds a reference to it, so
// caps calls made between strokes change what the next stroke uses.
AirbrushSettings& settings() {
  static AirbrushSettings s;
  return s;
}

// Outline state shared by the stroke, which draws with its size, and by the cursor calls, which
// also record the outline shown.
rfx::BrushCursor& cursor() {
  static rfx::BrushCursor c;
  return c;
}

class AirbrushStroke final : public rfx::BrushStroke {
 public:
  // ready_ stays false, and every dab then reports nothing, unless the picture is 24-bit and, for
  // sizes of 2 or more, the masks and (for the ellipse) the coverage image could be made.
  AirbrushStroke(OV_HWND window, const AirbrushSettings& s)
      : window_(window), s_(s), size_(std::max(s.size, 1)), outline_size_(cursor()) {
    // Only 24-bit pictures are painted; the program converts the image before the tool starts.
    if (s.image_size.bits != 24) return;
    // A size-1 brush blends single pixels with blendPixel, so it needs neither masks nor tables.
    if (size_ == 1) {
      ready_ = true;
      return;
    }
    if (!masks_.build(size_, s.ellipse, true)) return;
    if (s.ellipse && !coverage_.createMask(s.image)) return;
    // One table per fade percent: soft_[f] blends by opacity × f / 100, so opacity 0.2 with f = 50
    // gives 0.1. hard_ ignores the fade.
    for (int f = 0; f <= 100; ++f) soft_[f] = rfx::BlendTable(s.opacity * 0.01 * f);
    hard_ = rfx::BlendTable(s.opacity);
    ready_ = true;
  }

  // The window point is mapped to an image pixel at every dab. Size 1 paints that pixel; larger
  // sizes paint the footprint around it.
  std::optional<OV_RECT> dab(int x, int y) override {
    if (!ready_) return std::nullopt;
    const OV_POINT at = rfx::windowToImage(s_.image, window_, {x, y});
    return size_ == 1 ? dabPixel(at) : dabArea(at);
  }

  // Inverts the outline at the shared cursor's size, so a second call at the same point undoes it.
  // Draws nothing until the size has been computed.
  void drawOverlay(OV_DC* dc, int x, int y) override {
    if (outline_size_.computed()) rfx::drawBrushOutline(dc, outline_size_.rectAt(x, y), s_.shape());
  }

 private:
  // Reports nothing off the image or when getting or setting the pixel fails (non-zero result).
  // Pixel (5, 7) reports {3, 5, 7, 9}.
  std::optional<OV_RECT> dabPixel(OV_POINT at) {
    if (at.x < 0 || at.y < 0 || at.x >= s_.image_size.width || at.y >= s_.image_size.height)
      return std::nullopt;
    uint8_t pixel[3] = {};
    if (IG_DIB_pixel_get(s_.image, at.x, at.y, pixel) != 0) return std::nullopt;
    rfx::blendPixel(pixel, s_.colour, s_.opacity);
    if (IG_DIB_pixel_set(s_.image, at.x, at.y, pixel) != 0) return std::nullopt;
    return rfx::grown({at.x, at.y, at.x, at.y}, 2, 2);
  }

  // The S × S cells start R pixels up and left of the brush point, so S = 5, R = 2 at (10, 10)
  // gives cells {8, 8, 12, 12}. Only the part on the image is read, painted and written back.
  std::optional<OV_RECT> dabArea(OV_POINT at) {
    const rfx::Footprint fp = rfx::footprintAt(at, size_, masks_.ring, s_.image_size);
    if (fp.empty()) return std::nullopt;
    const OV_RECT& r = fp.inside;
    if (!rfx::readArea(s_.image, r, 3, pixels_, kSpare)) return std::nullopt;
    if (s_.ellipse && !rfx::readArea(coverage_.handle(), r, 1, coverage_area_, kSpare))
      return std::nullopt;
    const int w = r.right - r.left + 1;
    for (int y = r.top; y <= r.bottom; ++y) {
      // Mask offset of the first clipped cell in row y. At x = 0 with R = 2 the cells start at -2
      // and the clipped row at 0, so column 2 is used and the two off-image cells are skipped.
      const size_t cell = static_cast<size_t>(fp.row(y)) * size_ + fp.column(r.left);
      const uint8_t* shape = masks_.shape.data() + cell;
      const uint8_t* fade = masks_.fade.data() + cell;
      // pixels_ holds the clipped area row by row, w × 3 bytes per row.
      uint8_t* p = pixels_.data() + static_cast<size_t>(y - r.top) * w * 3;
      if (s_.ellipse) {
        uint8_t* covered = coverage_area_.data() + static_cast<size_t>(y - r.top) * w;
        paintOnce(p, shape, fade, covered, w);
      } else {
        // The rectangle covers every cell and keeps no coverage, so every dab blends again and
        // overlapping dabs keep moving pixels toward the colour.
        for (int i = 0; i < w; ++i, p += 3) table(fade[i]).pixel(p, s_.colour);
      }
    }
    // The coverage is written back too, so the stroke's next dab sees the weights this one
    // applied.
    rfx::writeArea(s_.image, r, pixels_);
    if (s_.ellipse) rfx::writeArea(coverage_.handle(), r, coverage_area_);
    // The reported area reaches 2 pixels beyond the painted rectangle on each side.
    return rfx::grown(r, 2, 2);
  }

  // A pixel is painted again in the same stroke only with a higher weight than before.
  void paintOnce(uint8_t* p, const uint8_t* shape, const uint8_t* fade, uint8_t* covered,
                 int w) const {
    // Cells outside the circle have shape 0. A pixel painted at weight 20 by an edge cell gets
    // covered 20; a later centre cell at 100 blends it again, while another edge cell at 20 leaves
    // it.
    for (int i = 0; i < w; ++i, p += 3) {
      if (!shape[i] || covered[i] >= fade[i]) continue;
      table(fade[i]).pixel(p, s_.colour);
      covered[i] = fade[i];
    }
  }

  // With soft off, every cell blends at the full opacity whatever its fade.
  const rfx::BlendTable& table(uint8_t fade) const { return s_.soft ? soft_[fade] : hard_; }

  static constexpr int32_t kSpare = 100;
  OV_HWND window_;
  // Refers to the static settings, which outlive every stroke.
  const AirbrushSettings& s_;
  int size_;
  // The shared cursor; only its size and rectangle are used here.
  const rfx::BrushCursor& outline_size_;
  bool ready_ = false;
  rfx::BrushMasks masks_;
  rfx::TigImage coverage_;  // per pixel, the highest weight applied in this stroke
  // Indexed by fade percent 0..100, the range fadeMask's values stay within.
  std::array<rfx::BlendTable, 101> soft_;
  rfx::BlendTable hard_;
  // Filled by readArea for each dab and handed back to writeArea.
  std::vector<uint8_t> pixels_, coverage_area_;
};

namespace caps = rfx::caps;

// The opacity comes as a percentage; at least 1 % is applied.
void setOpacity(AirbrushSettings& s, const void* value) {
  // 50 gives 0.5 and 150 gives 1; 0, a negative value or NaN gives 0.01.
  s.opacity = caps::opacity(caps::read<double>(value) * 0.01, 0.01);
}

// Any number not listed, 8 included, is answered -1 by caps::set. Item 4 stores the size as given;
// the stroke treats anything below 1 as 1.
const caps::Item<AirbrushSettings> kItems[] = {
    {1, caps::copy<&AirbrushSettings::colour>},
    {2, setOpacity},
    {3, caps::image<&AirbrushSettings::image, &AirbrushSettings::image_size>},
    {4, caps::copy<&AirbrushSettings::size>},
    {5, caps::byte<&AirbrushSettings::reserved5>},
    {6, caps::byte<&AirbrushSettings::reserved6>},
    {7, caps::flag<&AirbrushSettings::ellipse>},
    {9, caps::flag<&AirbrushSettings::soft>},
};

}  // namespace

extern "C" {

// The image and its size are refreshed and the stroke prepared before the mouse is captured. The
// outline size is then recomputed and any outline shown is erased, since the stroke draws its own.
// Capture and device context are released as stroke_window leaves scope. Returns 1 even when the
// stroke could paint nothing.
int32_t ORV_Airbrush_Image(OV_HWND window, int32_t x, int32_t y, OV_IMAGE image, OV_IMAGE,
                           OV_RECT* changed) {
  AirbrushSettings& s = settings();
  s.setImage(image);
  AirbrushStroke stroke(window, s);
  const rfx::StrokeWindow stroke_window(window);
  rfx::BrushCursor& c = cursor();
  c.computeSize(window, image, s.size);
  c.eraseShown(stroke_window.dc());
  c.setSkipOnce(true);
  // Returns only on button release or when the window goes away.
  rfx::runStroke(stroke_window, image, x, y, stroke, changed);
  return 1;
}

// 0 once set; -1 for a null value or an unknown number.
int32_t AirBrush_caps_set(uint32_t type, const void* value) {
  return caps::set(kItems, settings(), type, value, -1);
}

uint8_t AirBrush_cursor_calc_rect(OV_HWND window, OV_IMAGE image) {
  return cursor().computeSize(window, image, settings().size) ? 1 : 0;
}

// Returns 1 when the outline is now drawn. A non-zero recompute forces the size to be computed
// again.
int32_t AirBrush_cursor_draw(OV_IMAGE image, OV_HWND window, int32_t x, int32_t y,
                             uint8_t recompute, uint8_t show) {
  const AirbrushSettings& s = settings();
  return rfx::followCursor(cursor(), image, window, x, y, recompute != 0, show != 0, s.size,
                           s.shape(), 1);
}

}  // extern "C"
