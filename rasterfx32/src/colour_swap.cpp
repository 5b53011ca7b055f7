// The colour swap brush: under the brush, every pixel close enough to a target colour (or,
// inverted, every pixel that is not) becomes the replacement colour. No blending.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "brush_caps.h"
#include "brush_cursor.h"
#include "brush_footprint.h"
#include "brush_masks.h"
#include "brush_stroke.h"
#include "engine_access.h"
#include "rasterfx32/rasterfx32.h"
#include "view_mapping.h"

namespace {

constexpr int32_t kUnknownSetting = 1;
constexpr int32_t kAllChannels = 8, kBlue = 4, kGreen = 2, kRed = 1;

// Shared by every call through settings(); the caps setter writes it and each stroke reads it by
// reference, so pixels are stored B, G, R as the engine's areas give them.
struct SwapSettings {
  uint8_t replacement[3] = {0, 0, 0};  // B, G, R
  uint8_t target[3] = {0, 0, 0};
  double threshold = 20;
  // Set by RFX_color_swap_brush at the start of each stroke, not through the caps.
  OV_IMAGE image = 0;
  rfx::Size image_size;
  int32_t size = 1;
  bool invert = false;
  int32_t channels = kAllChannels;
  uint8_t reserved10 = 0, reserved11 = 0;  // kept for the caller, no effect
  bool ellipse = true;
  int32_t reserved21 = 20, reserved22 = 20, reserved23 = 20;

  rfx::BrushShape shape() const {
    return ellipse ? rfx::BrushShape::kEllipse : rfx::BrushShape::kRectangle;
  }
};

// One static instance for the whole library, with no locking.
SwapSettings& settings() {
  static SwapSettings s;
  return s;
}

rfx::BrushCursor& cursor() {
  static rfx::BrushCursor c;
  return c;
}

// Whether a B, G, R pixel is to be replaced.
class ColourTest {
 public:
  explicit ColourTest(const SwapSettings& s) : channels_(s.channels), invert_(s.invert) {
    std::memcpy(target_, s.target, 3);
    // Differences run from 0 to 255, so thresholds beyond that all act alike.
    const double t = s.threshold;
    // Examples: 20.7 gives 20; 300 gives 256, so every difference (at most 255) is below it and
    // every pixel matches unless inverted; -5 gives -1, so none matches unless inverted.
    threshold_ = t >= 256 ? 256 : t > -1 ? static_cast<int>(t) : -1;
  }
  bool matches(const uint8_t* p) const {
    const int d = difference(p);
    // The inverted test uses >= so the two modes split pixels exactly: with threshold 20, a
    // difference of 20 matches only when inverted.
    return invert_ ? d >= threshold_ : d < threshold_;
  }

 private:
  // The largest channel difference when the all-channels bit is set, else the first of blue,
  // green, red whose bit is set. Example: target (10,20,30), pixel (15,20,0) gives max(5,0,30) =
  // 30. With no bit set every difference is 0.
  int difference(const uint8_t* p) const {
    const auto channel = [&](int c) { return std::abs(p[c] - target_[c]); };
    if (channels_ & kAllChannels) return std::max({channel(0), channel(1), channel(2)});
    if (channels_ & kBlue) return channel(0);
    if (channels_ & kGreen) return channel(1);
    if (channels_ & kRed) return channel(2);
    return 0;
  }

  uint8_t target_[3];
  int32_t channels_;
  bool invert_;
  int threshold_;
};

class SwapStroke final : public rfx::BrushStroke {
 public:
  SwapStroke(OV_HWND window, const SwapSettings& s)
      : window_(window), s_(s), size_(std::max(s.size, 1)), test_(s) {
    // A size of 1 needs no masks; a failed build leaves ready_ false, so every dab changes
    // nothing.
    ready_ = size_ == 1 || masks_.build(size_, s.ellipse, false);
  }

  std::optional<OV_RECT> dab(int x, int y) override {
    // Only 24-bit pictures are changed; the program converts the image before the tool starts.
    if (!ready_ || s_.image_size.bits != 24) return std::nullopt;
    const OV_POINT at = rfx::windowToImage(s_.image, window_, {x, y});
    // Returns the rectangle to redraw, or nothing when no pixel could be read.
    return size_ == 1 ? dabPixel(at) : dabArea(at);
  }

  void drawOverlay(OV_DC* dc, int x, int y) override {
    if (cursor().computed()) rfx::drawBrushOutline(dc, cursor().rectAt(x, y), s_.shape());
  }

 private:
  std::optional<OV_RECT> dabPixel(OV_POINT at) {
    if (at.x < 0 || at.y < 0 || at.x >= s_.image_size.width || at.y >= s_.image_size.height)
      return std::nullopt;
    uint8_t pixel[3] = {};
    if (IG_DIB_pixel_get(s_.image, at.x, at.y, pixel) != 0) return std::nullopt;
    if (test_.matches(pixel)) IG_DIB_pixel_set(s_.image, at.x, at.y, s_.replacement);
    // The redraw rectangle is returned whether or not the pixel changed.
    return rfx::grown({at.x, at.y, at.x, at.y}, 2, 2);
  }

  // The footprint is the brush square clipped to the image; fp.row and fp.column turn image
  // coordinates into mask coordinates, so only pixels set in the shape mask are tested. The whole
  // area is written back even when no pixel matched.
  std::optional<OV_RECT> dabArea(OV_POINT at) {
    const rfx::Footprint fp = rfx::footprintAt(at, size_, masks_.ring, s_.image_size);
    if (fp.empty()) return std::nullopt;
    const OV_RECT& r = fp.inside;
    if (!rfx::readArea(s_.image, r, 3, pixels_, kSpare)) return std::nullopt;
    const int w = r.right - r.left + 1;
    for (int y = r.top; y <= r.bottom; ++y) {
      const uint8_t* shape =
          masks_.shape.data() + static_cast<size_t>(fp.row(y)) * size_ + fp.column(r.left);
      // Area rows are packed w x 3 bytes with no padding, so this walks the buffer in step with
      // the mask row.
      uint8_t* p = pixels_.data() + static_cast<size_t>(y - r.top) * w * 3;
      for (int i = 0; i < w; ++i, p += 3) {
        if (shape[i] && test_.matches(p)) std::memcpy(p, s_.replacement, 3);
      }
    }
    rfx::writeArea(s_.image, r, pixels_);
    return rfx::grown(r, 2, 2);
  }

  static constexpr int32_t kSpare = 100;
  OV_HWND window_;
  // A reference, so the image stored after the stroke is built is the one dabs use; target,
  // threshold and channels are fixed in test_ when the stroke is made.
  const SwapSettings& s_;
  int size_;
  ColourTest test_;
  bool ready_ = false;
  rfx::BrushMasks masks_;
  std::vector<uint8_t> pixels_;
};

namespace caps = rfx::caps;

// Maps caps type numbers to settings fields; types missing here, such as 6 and 9, go to caps::set
// with kUnknownSetting.
const caps::Item<SwapSettings> kItems[] = {
    {1, caps::copy<&SwapSettings::replacement>},
    {2, caps::copy<&SwapSettings::target>},
    {3, caps::copy<&SwapSettings::threshold>},
    {4, caps::image<&SwapSettings::image, &SwapSettings::image_size>},
    {5, caps::copy<&SwapSettings::size>},
    {7, caps::flag<&SwapSettings::invert>},
    {8, caps::copy<&SwapSettings::channels>},
    {10, caps::byte<&SwapSettings::reserved10>},
    {11, caps::byte<&SwapSettings::reserved11>},
    {12, caps::flag<&SwapSettings::ellipse>},
    {21, caps::copy<&SwapSettings::reserved21>},
    {22, caps::copy<&SwapSettings::reserved22>},
    {23, caps::copy<&SwapSettings::reserved23>},
};

}  // namespace

extern "C" {

int32_t RFX_color_swap_brush(OV_HWND window, int32_t x, int32_t y, OV_IMAGE image, OV_IMAGE,
                             OV_RECT* changed) {
  SwapSettings& s = settings();
  // The stroke copies target and threshold now, but reads the image through the settings later, so
  // setting it after this line still reaches every dab.
  SwapStroke stroke(window, s);
  const rfx::StrokeWindow stroke_window(window);
  rfx::BrushCursor& c = cursor();
  c.computeSize(window, image, s.size);
  c.eraseShown(stroke_window.dc());
  // The shown cursor is erased first, then one redraw is skipped before the stroke runs.
  c.setSkipOnce(true);
  s.image = image;
  s.image_size = rfx::sizeOf(image);
  rfx::runStroke(stroke_window, image, x, y, stroke, changed);
  // Always 1, whatever the stroke did.
  return 1;
}

int32_t RFX_color_swap_caps_set(uint32_t type, const void* value) {
  return caps::set(kItems, settings(), type, value, kUnknownSetting);
}

int32_t RFX_color_swap_caps_get(uint32_t type, void* value) {
  const SwapSettings& s = settings();
  // Only four int32 settings can be read back; every other type, including settable ones, returns
  // kUnknownSetting.
  if (!value) return kUnknownSetting;
  const int32_t* field = nullptr;
  switch (type) {
    case 8:
      field = &s.channels;
      break;
    case 21:
      field = &s.reserved21;
      break;
    case 22:
      field = &s.reserved22;
      break;
    case 23:
      field = &s.reserved23;
      break;
    default:
      return kUnknownSetting;
  }
  // Copies four bytes into the caller's buffer.
  std::memcpy(value, field, sizeof *field);
  return 0;
}

uint8_t RFX_color_swap_cursor_calc_rect(OV_HWND window, OV_IMAGE image) {
  return cursor().computeSize(window, image, settings().size) ? 1 : 0;
}

int32_t RFX_color_swap_cursor_draw(OV_IMAGE image, OV_HWND window, int32_t x, int32_t y,
                                   uint8_t recompute, uint8_t show) {
  const SwapSettings& s = settings();
  return rfx::followCursor(cursor(), image, window, x, y, recompute != 0, show != 0, s.size,
                           s.shape(), 3);
}

}  // extern "C"
