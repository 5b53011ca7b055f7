// The clone brush: copies the pixels around a source point (the mark) onto the pixels under
// the mouse. The source is a second image holding the picture as it was before the stroke,
// so a stroke never copies what it has just painted.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "blend.h"
#include "brush_caps.h"
#include "brush_cursor.h"
#include "brush_footprint.h"
#include "brush_masks.h"
#include "brush_stroke.h"
#include "engine_access.h"
#include "rasterfx32/rasterfx32.h"
#include "view_mapping.h"

namespace {

// Returned by ORV_Clone_Image when no mark has been set, before anything else is done.
constexpr int32_t kNoMark = -1000;
// Returned by ORV_Clone_Image when either image is not valid. By then the cursor has been erased
// and the skip flag set.
constexpr int32_t kInvalidImage = -998;
// Clone_caps_set's answer for an unknown item or a null value.
constexpr int32_t kUnknownSetting = -997;

// Shared settings set through Clone_caps_set. opacity is 1 minus the transparency fraction,
// atLeast keeps size at 1 or more, and target_size follows target only when the handle changes.
struct CloneSettings {
  double opacity = 0.5;
  OV_IMAGE target = 0;
  rfx::Size target_size;
  int32_t size = 10;
  bool lock_source = false;
  bool ellipse = true;
  bool soft = true;
  void* reserved10 = nullptr;  // kept for the caller, no effect
  bool reserved20 = false;

  rfx::BrushShape shape() const {
    return ellipse ? rfx::BrushShape::kEllipse : rfx::BrushShape::kRectangle;
  }
};

// State across strokes and cursor calls: the mark in image pixels of mark_image, the
// brush-to-source offset once anchored, the outline cursor, and the rectangle of the marker now
// inverted on the window, if any.
struct CloneState {
  bool mark_set = false;
  OV_POINT mark{};  // image pixels
  OV_IMAGE mark_image = 0;
  // Source = brush - offset; taken at the first stroke after the mark is set, so the source
  // stays aligned with the brush from stroke to stroke.
  bool anchored = false;
  OV_POINT offset{};
  rfx::BrushCursor cursor;
  std::optional<OV_RECT> marker_shown;
};

CloneSettings& settings() {
  static CloneSettings s;
  return s;
}

CloneState& state() {
  static CloneState s;
  return s;
}

// The cross at the source position: a 21 x 21 X, drawn twice as thick.
void drawMarker(OV_DC* dc, const OV_RECT& r) {
  // Draws both diagonals, each again shifted by one pixel. Because it inverts, a second call with
  // the same rectangle erases it.
  if (!dc || !dc->invert_line) return;
  dc->invert_line(dc->ctx, r.left, r.top, r.right, r.bottom);
  dc->invert_line(dc->ctx, r.right, r.top, r.left, r.bottom);
  dc->invert_line(dc->ctx, r.left + 1, r.top, r.right, r.bottom - 1);
  dc->invert_line(dc->ctx, r.right - 1, r.top, r.left, r.bottom - 1);
}

// Far outside any window, and far from overflowing when the marker is laid around it.
int32_t truncated(double v) {
  // Clamped before the cast, since converting a double outside int32's range is undefined. ±1e9
  // plus the marker's ±11 stays within int32.
  return static_cast<int32_t>(std::clamp(v, -1e9, 1e9));
}

OV_RECT markerRect(OV_POINT centre) {
  // Centre (100, 100) gives {90, 90, 111, 111}.
  return {centre.x - 10, centre.y - 10, centre.x + 11, centre.y + 11};
}

// Where the source marker goes for a cursor at window point (x, y): the source position on
// screen once anchored (unless the source is locked), else the mark, else the cursor itself.
std::optional<OV_POINT> markerPoint(OV_HWND window, int x, int y) {
  const CloneState& st = state();
  if (st.anchored && !settings().lock_source) {
    // The offset is in image pixels, so it is multiplied by window pixels per image pixel. Offset
    // (20, 0) at scale 2 with the cursor at x = 300 puts the marker at x = 260.
    const double scale = st.cursor.scale();
    return OV_POINT{truncated(x - scale * st.offset.x), truncated(y - scale * st.offset.y)};
  }
  if (st.mark_set) {
    // A mark on an image no longer valid shows no marker.
    if (!IG_image_is_valid(st.mark_image)) return std::nullopt;
    return rfx::imageToWindow(st.mark_image, window, st.mark);
  }
  return OV_POINT{x, y};
}

// Erases the outline and the marker recorded as shown, and forgets both.
void eraseCursor(OV_DC* dc) {
  CloneState& st = state();
  st.cursor.eraseShown(dc);
  if (st.marker_shown) drawMarker(dc, *st.marker_shown);
  st.marker_shown.reset();
}

class CloneStroke final : public rfx::BrushStroke {
 public:
  CloneStroke(OV_HWND window, const CloneSettings& s)
      : window_(window), s_(s), size_(std::max(s.size, 1)) {
    // Size 1 skips the masks but still needs hard_, so ready_ stays false only when the masks
    // cannot be built.
    if (size_ > 1 && !masks_.build(size_, s.ellipse, true)) return;
    for (int f = 0; f <= 100; ++f) soft_[f] = rfx::BlendTable(s.opacity * 0.01 * f);
    hard_ = rfx::BlendTable(s.opacity);
    ready_ = true;
  }

  // Must run before the first dab, since the sizes taken here bound every dab of the stroke.
  void begin(OV_IMAGE target, OV_IMAGE source) {
    target_ = target;
    source_ = source;
    target_size_ = rfx::sizeOf(target);
    source_size_ = rfx::sizeOf(source);
  }

  std::optional<OV_RECT> dab(int x, int y) override {
    if (!ready_) return std::nullopt;
    const CloneState& st = state();
    const OV_POINT at = rfx::windowToImage(target_, window_, {x, y});
    // When locked, every dab copies from the mark; otherwise it copies from brush minus offset.
    // With mark (50, 50) and first press at (80, 60) the offset is (30, 10), so a dab at (100,
    // 100) copies from (70, 90).
    const OV_POINT from =
        s_.lock_source ? st.mark : OV_POINT{at.x - st.offset.x, at.y - st.offset.y};
    return size_ == 1 ? dabPixel(at, from) : dabArea(at, from);
  }

  void drawOverlay(OV_DC* dc, int x, int y) override {
    const CloneState& st = state();
    if (st.cursor.computed()) rfx::drawBrushOutline(dc, st.cursor.rectAt(x, y), s_.shape());
    // The marker position is recomputed from the state, so a second call at the same point, with
    // the state unchanged, erases both.
    if (const auto centre = markerPoint(window_, x, y)) drawMarker(dc, markerRect(*centre));
  }

 private:
  static bool inside(OV_POINT p, const rfx::Size& size) {
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
  }

  std::optional<OV_RECT> dabPixel(OV_POINT at, OV_POINT from) {
    // Both points must lie on their images, and both images must be 24-bit.
    if (!inside(from, source_size_) || !inside(at, target_size_)) return std::nullopt;
    if (source_size_.bits != 24 || target_size_.bits != 24) return std::nullopt;
    uint8_t source[3] = {}, target[3] = {};
    if (IG_DIB_pixel_get(source_, from.x, from.y, source) != 0 ||
        IG_DIB_pixel_get(target_, at.x, at.y, target) != 0)
      return std::nullopt;
    rfx::blendPixel(target, source, s_.opacity);
    if (IG_DIB_pixel_set(target_, at.x, at.y, target) != 0) return std::nullopt;
    // The pixel grown by 1 before and 2 after: (5, 7) gives {4, 6, 7, 9}.
    return OV_RECT{at.x - 1, at.y - 1, at.x + 2, at.y + 2};
  }

  std::optional<OV_RECT> dabArea(OV_POINT at, OV_POINT from) {
    const rfx::Footprint to = rfx::footprintAt(at, size_, masks_.ring, target_size_);
    // The same cells laid around the source point and clipped to the source image.
    const rfx::Footprint src = rfx::footprintAt(from, size_, masks_.ring, source_size_);
    if (to.empty() || src.empty()) return std::nullopt;
    // The cells that lie on both images, as target pixels.
    const OV_RECT both =
        rfx::intersection(to.inside, {src.inside.left - src.cells.left + to.cells.left,
                                      src.inside.top - src.cells.top + to.cells.top,
                                      src.inside.right - src.cells.left + to.cells.left,
                                      src.inside.bottom - src.cells.top + to.cells.top});
    if (rfx::isEmpty(both)) return std::nullopt;
    // Both clipped areas are read whole, though only `both` is painted.
    if (!rfx::readArea(source_, src.inside, 3, source_area_, kSpare) ||
        !rfx::readArea(target_, to.inside, 3, target_area_, kSpare))
      return std::nullopt;
    const int tw = to.inside.right - to.inside.left + 1;
    const int sw = src.inside.right - src.inside.left + 1;
    const int cells = both.right - both.left + 1;
    for (int y = both.top; y <= both.bottom; ++y) {
      // row and col give the mask cell on the target pixel; the same cell in the source footprint
      // gives sy and sx, and from them the offset into source_area_.
      const int row = to.row(y), col = to.column(both.left);
      const size_t mask = static_cast<size_t>(row) * size_ + col;
      const uint8_t* shape = masks_.shape.data() + mask;
      const uint8_t* fade = masks_.fade.data() + mask;
      uint8_t* t = target_area_.data() +
                   (static_cast<size_t>(y - to.inside.top) * tw + (both.left - to.inside.left)) * 3;
      const int sy = src.cells.top + row, sx = src.cells.left + col;
      const uint8_t* s =
          source_area_.data() +
          (static_cast<size_t>(sy - src.inside.top) * sw + (sx - src.inside.left)) * 3;
      for (int i = 0; i < cells; ++i, t += 3, s += 3) {
        // Cells outside the shape are left alone; the rest blend toward the source pixel by the
        // fade's table, or by hard_ with soft off. No coverage is kept, so overlapping dabs blend
        // again.
        if (shape[i]) (s_.soft ? soft_[fade[i]] : hard_).pixel(t, s);
      }
    }
    // All of to.inside is written back, with unpainted pixels unchanged.
    rfx::writeArea(target_, to.inside, target_area_);
    return OV_RECT{to.inside.left - 1, to.inside.top - 1, to.inside.right + 2,
                   to.inside.bottom + 2};
  }

  static constexpr int32_t kSpare = 100;
  OV_HWND window_;
  const CloneSettings& s_;
  int size_;
  bool ready_ = false;
  rfx::BrushMasks masks_;
  std::array<rfx::BlendTable, 101> soft_;
  rfx::BlendTable hard_;
  OV_IMAGE target_ = 0, source_ = 0;
  rfx::Size target_size_, source_size_;
  std::vector<uint8_t> source_area_, target_area_;
};

namespace caps = rfx::caps;

// The opacity comes as a transparency percentage.
void setTransparency(CloneSettings& s, void* value) {
  // 30 gives 0.7, 100 or more gives 0, and 0 or less gives 1; NaN gives 0.
  s.opacity = caps::opacity((100 - caps::read<double>(value)) * 0.01, 0.0);
}

// The target's size is taken only when the target changes.
void setTarget(CloneSettings& s, void* value) {
  // The same handle again keeps the size already taken.
  const auto image = caps::read<OV_IMAGE>(value);
  if (image != s.target) {
    s.target = image;
    s.target_size = rfx::sizeOf(image);
  }
}

void setSkipOnce(CloneSettings&, void* value) {
  // Any non-zero first byte sets the skip flag; zero clears it.
  state().cursor.setSkipOnce(*static_cast<const uint8_t*>(value) != 0);
}

// Value is void so atLeast can write a raised size back: a caller's 0 becomes 1 in its own
// variable too.
const caps::Item<CloneSettings, void> kItems[] = {
    {2, setTransparency},
    {3, setTarget},
    {4, caps::atLeast<&CloneSettings::size, 1>},
    {5, caps::flag<&CloneSettings::lock_source>},
    {6, caps::flag<&CloneSettings::ellipse>},
    {9, caps::flag<&CloneSettings::soft>},
    {11, setSkipOnce},
    {20, caps::numberFlag<&CloneSettings::reserved20>},
};

}  // namespace

extern "C" {

int32_t ORV_Clone_Image(OV_HWND window, int32_t x, int32_t y, OV_IMAGE target, OV_IMAGE source,
                        OV_RECT* changed) {
  CloneState& st = state();
  // Without a mark, nothing is captured or drawn.
  if (!st.mark_set) return kNoMark;
  CloneStroke stroke(window, settings());
  const rfx::StrokeWindow stroke_window(window);
  // Computed only when never computed, so after a size change the outline keeps its old size until
  // a cursor call recomputes it.
  if (!st.cursor.computed()) st.cursor.computeSize(window, target, settings().size);
  eraseCursor(stroke_window.dc());
  // Set before the image check, so even a failed start makes the caller's next cursor call draw
  // nothing.
  st.cursor.setSkipOnce(true);
  if (!IG_image_is_valid(target) || !IG_image_is_valid(source)) return kInvalidImage;
  stroke.begin(target, source);
  // Anchored only on the first stroke after a mark is set. The offset from mark to press point is
  // then kept, so later strokes copy from the same relative place.
  if (!st.anchored) {
    const OV_POINT at = rfx::windowToImage(target, window, {x, y});
    st.offset = {at.x - st.mark.x, at.y - st.mark.y};
    st.anchored = true;
  }
  rfx::runStroke(stroke_window, target, x, y, stroke, changed);
  // Returns 1 once the stroke has run, whether or not it painted.
  return 1;
}

uint8_t Clone_initialize(OV_IMAGE image, OV_HWND window) {
  // The arguments are passed in the other order; returns 1 when the size was computed.
  return Clone_cursor_calc_rect(window, image);
}

void Clone_clear(void) {
  CloneState& st = state();
  CloneSettings& s = settings();
  // The mark, anchor and target are forgotten, as is the size, so the next cursor call recomputes
  // it.
  st.mark_set = false;
  st.mark = {};
  st.mark_image = 0;
  st.anchored = false;
  st.offset = {};
  s.target = 0;
  s.target_size = {};
  st.cursor.setSkipOnce(false);
  st.cursor.forgetSize();
}

int32_t Clone_caps_set(uint32_t type, void* value) {
  CloneSettings& s = settings();
  // Handled before caps::set, which answers kUnknownSetting for a null value.
  if (type == 10) {  // the pointer itself is the value, null included
    s.reserved10 = value;
    return 0;
  }
  return caps::set(kItems, s, type, value, kUnknownSetting);
}

uint8_t Clone_mark_point_set(int32_t x, int32_t y, OV_IMAGE image) {
  CloneState& st = state();
  // Stored before the validity check; on an invalid image the rest of the mark state is left as it
  // was and 0 is returned.
  st.mark_image = image;
  if (!IG_image_is_valid(image)) return 0;
  st.mark = rfx::windowToImage(image, 0, {x, y});
  st.mark_set = true;
  // A new mark drops the anchor, so the next stroke takes a new offset.
  st.anchored = false;
  return 1;
}

int32_t Clone_mark_point_clear(void) {
  CloneState& st = state();
  st.mark_set = false;
  st.anchored = false;
  st.mark = {};
  st.mark_image = 0;
  // The size is forgotten so the next cursor call recomputes it; the call returns 0 in every case.
  st.cursor.forgetSize();
  return 0;
}

// Returns 1 when the outline size was computed.
uint8_t Clone_cursor_calc_rect(OV_HWND window, OV_IMAGE image) {
  return state().cursor.computeSize(window, image, settings().size) ? 1 : 0;
}

int32_t Clone_cursor_draw(OV_IMAGE image, OV_HWND window, int32_t x, int32_t y, uint8_t recompute,
                          uint8_t show) {
  CloneState& st = state();
  // The skip flag is taken before any recompute, so a skipped call changes nothing else, unlike
  // followCursor, which recomputes first.
  if (st.cursor.takeSkipOnce()) return 0;
  if (recompute || !st.cursor.computed()) st.cursor.computeSize(window, image, settings().size);
  const rfx::WindowDc dc(window);
  eraseCursor(dc.get());
  if (!show || !st.cursor.computed() || !dc.get()) return 0;
  st.cursor.drawShown(dc.get(), st.cursor.rectAt(x, y), settings().shape());
  if (const auto centre = markerPoint(window, x, y)) {
    // The rectangle is kept so eraseCursor can invert the marker back.
    st.marker_shown = markerRect(*centre);
    drawMarker(dc.get(), *st.marker_shown);
  }
  // Returns 2 when the outline is drawn; the marker may be missing when markerPoint has no
  // position.
  return 2;
}

}  // extern "C"
