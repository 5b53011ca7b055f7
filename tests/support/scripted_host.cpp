/*
 * Implements ScriptedHost, a fake of the engine's window services for tests. The constructor fills
 * a 32-bit pixel buffer with a pattern and sets up the device-context and host callbacks as
 * captureless lambdas that get the object back from `ctx`, then registers the host table with the
 * engine. The destructor puts back the display clock if the fake one was installed, and
 * unregisters the host. Mouse messages queued by `send` reach the engine one at a time through
 * `wait_mouse`. The drawing callbacks write into `pixels_` and record each figure, and most other
 * callbacks only bump a counter.
 */
#include "scripted_host.h"

#include "ovengine/ovengine.h"

#include <algorithm>
#include <cstdlib>

namespace ovtest {

ScriptedHost::ScriptedHost(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {
  // Opaque ARGB with colour (x*37 + y*101) & 0xFFFFFF, so (0,0) is 0xFF000000, (1,0) is 0xFF000025
  // and (0,1) is 0xFF000065. Horizontal neighbours differ by 37 and vertical ones by 101, so no
  // pixel equals its neighbour.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels_[static_cast<size_t>(y) * width + x] =
          0xFF000000u | static_cast<uint32_t>((x * 37 + y * 101) & 0xFFFFFF);

  // Each callback gets this pointer back as `ctx`, which is how the lambdas reach the object
  // without capturing it.
  dc_.ctx = this;
  // Copies without scaling: the engine paints at the window's own size.
  dc_.blit = [](void* ctx, const OV_RECT* r, const uint32_t* pixels, int32_t w, int32_t h,
                int32_t stride) {
    ScriptedHost& host = self(ctx);
    ++host.counts_.blit;
    // The frame slot is added before copying and filled after it, so each blit stores one full
    // snapshot of the client area as it is after the copy.
    if (host.record_frames_) host.blitted_.emplace_back();
    // Only `w` and `h` set the extent; `r->right` and `r->bottom` are ignored. `stride` is in
    // bytes, hence the division by 4 per row of uint32 pixels. Target pixels outside the client
    // area are skipped.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int tx = r->left + x, ty = r->top + y;
        if (tx < 0 || ty < 0 || tx >= host.width_ || ty >= host.height_) continue;
        host.pixels_[static_cast<size_t>(ty) * host.width_ + tx] =
            pixels[static_cast<size_t>(y) * (stride / 4) + x];
      }
    if (host.record_frames_) host.blitted_.back() = host.pixels_;
  };
  dc_.fill = [](void* ctx, const OV_RECT* r, OV_COLORREF colour) {
    ScriptedHost& h = self(ctx);
    // Turns a 0x00BBGGRR colour into opaque ARGB by swapping red and blue: 0x000000FF (red)
    // becomes 0xFFFF0000. The fill is clipped to the client area, and right and bottom are
    // exclusive.
    const uint32_t argb =
        0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    for (int y = std::max(r->top, 0); y < std::min(r->bottom, h.height_); ++y)
      for (int x = std::max(r->left, 0); x < std::min(r->right, h.width_); ++x)
        h.pixels_[static_cast<size_t>(y) * h.width_ + x] = argb;
  };
  dc_.invert_line = [](void* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    self(ctx).invertLine(x1, y1, x2, y2);
  };
  dc_.invert_ellipse = [](void* ctx, const OV_RECT* r) { self(ctx).invertEllipse(*r); };
  dc_.invert_frame = [](void* ctx, const OV_RECT* r, OV_BOOL dotted) {
    self(ctx).invertFrame(*r, dotted != 0);
  };

  OV_HOST host{};
  host.ctx = this;
  host.client_rect = [](void* ctx, OV_HWND window, OV_RECT* rect) -> OV_BOOL {
    ScriptedHost& h = self(ctx);
    // Fails for any window other than kWindow, and while setClientRectFails(true) is in effect.
    if (window != kWindow || h.client_rect_fails_) return 0;
    *rect = OV_RECT{0, 0, h.width_, h.height_};
    return 1;
  };
  host.get_dc = [](void* ctx, OV_HWND window) -> OV_DC* {
    ScriptedHost& h = self(ctx);
    if (window != kWindow) return nullptr;
    // Only successful calls are counted here, while release_dc counts every call. A test can
    // compare the two to check that each device context handed out is given back.
    ++h.counts_.get_dc;
    return &h.dc_;
  };
  host.release_dc = [](void* ctx, OV_HWND, OV_DC*) { ++self(ctx).counts_.release_dc; };
  host.invalidate = [](void* ctx, OV_HWND, const OV_RECT* rect, OV_BOOL) {
    ScriptedHost& h = self(ctx);
    ++h.counts_.invalidate;
    // A null rectangle is recorded as the whole client area, so `invalidated()` never holds a null
    // entry.
    h.invalidated_.push_back(rect ? *rect : OV_RECT{0, 0, h.width_, h.height_});
  };
  host.update = [](void* ctx, OV_HWND) { ++self(ctx).counts_.update; };
  host.set_capture = [](void* ctx, OV_HWND) { ++self(ctx).counts_.set_capture; };
  host.release_capture = [](void* ctx) { ++self(ctx).counts_.release_capture; };
  host.wait_mouse = [](void* ctx, OV_HWND window, OV_MSG* message) -> OV_BOOL {
    ScriptedHost& h = self(ctx);
    ++h.counts_.wait_mouse;
    // The call is counted even when it fails. An empty script and a closeWindow entry both return
    // 0, and the closeWindow entry is used up.
    if (window != kWindow || h.script_.empty()) return 0;
    const std::optional<OV_MSG> next = h.script_.front();
    h.script_.pop_front();
    if (!next) return 0;
    *message = *next;
    return 1;
  };
  host.is_window = [](void* ctx, OV_HWND window) -> OV_BOOL {
    return window == kWindow && !self(ctx).window_gone_;
  };
  host.pump = [](void* ctx) { ++self(ctx).counts_.pump; };
  // Waits pass on the fake clock at once; without one they are only counted.
  host.sleep_ms = [](void* ctx, int32_t ms) {
    ScriptedHost& h = self(ctx);
    ++h.counts_.sleep;
    // The product is widened to 64 bits before the multiplication, so long waits don't overflow.
    if (h.fake_clock_) h.now_ns_ += int64_t{ms} * 1'000'000;
  };
  host.clip_put_dib = [](void* ctx, const void* dib, uint32_t size) -> OV_BOOL {
    ScriptedHost& h = self(ctx);
    // A refused put leaves the earlier clipboard bytes as they were.
    if (h.clipboard_refuses_) return 0;
    const auto* bytes = static_cast<const uint8_t*>(dib);
    h.clipboard_.assign(bytes, bytes + size);
    return 1;
  };
  host.clip_get_dib = [](void* ctx, void* dib, uint32_t capacity) -> uint32_t {
    const std::vector<uint8_t>& clip = self(ctx).clipboard_;
    // A null `dib` only asks for the size. At most `capacity` bytes are copied, but the full size
    // is always returned, so a caller can tell when its buffer was too small.
    if (dib)
      std::copy_n(clip.begin(), std::min<size_t>(capacity, clip.size()),
                  static_cast<uint8_t*>(dib));
    return static_cast<uint32_t>(clip.size());
  };
  host.clip_has_dib = [](void* ctx) -> OV_BOOL { return !self(ctx).clipboard_.empty(); };
  IG_host_register(&host);
}

ScriptedHost::~ScriptedHost() {
  // The engine's clock is reset only if useFakeClock installed this host's clock.
  if (fake_clock_) OV_display_clock_set(nullptr, nullptr);
  IG_host_register(nullptr);
}

void ScriptedHost::send(uint32_t message, int x, int y, uint32_t buttons) {
  // y goes in the high 16 bits and x in the low 16, with x masked so that a negative x can't spill
  // into y. For example, x=3 and y=2 give 0x00020003, and x=-1 gives a low half of 0xFFFF.
  const uint32_t position = (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF);
  script_.push_back(OV_MSG{message, buttons, position});
}

void ScriptedHost::clearFigures() {
  ellipses_.clear();
  frames_.clear();
  lines_.clear();
}

void ScriptedHost::invert(int x, int y) {
  // Off-screen pixels still count as inversions. The XOR flips only the RGB bits and keeps the
  // alpha, so inverting twice restores the pixel.
  ++inversions_;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] ^= 0x00FFFFFF;
}

// Both end points included, each pixel once.
void ScriptedHost::invertLine(int x1, int y1, int x2, int y2) {
  lines_.push_back({x1, y1, x2, y2});
  // Bresenham's integer line. From (0,0) to (2,1): dx=2, dy=-1, err=1, and the steps invert (0,0),
  // (1,1) and (2,1).
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    invert(x1, y1);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

// The pixels of the ellipse inscribed in the rectangle that touch its outside.
void ScriptedHost::invertEllipse(const OV_RECT& r) {
  ellipses_.push_back(r);
  // Right and bottom are exclusive, and pixel centres (x+0.5, y+0.5) are tested against the
  // normalised ellipse equation. A pixel is on the outline when it is inside and at least one of
  // its four neighbours is outside. An empty or inverted rectangle is recorded but inverts
  // nothing.
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  const auto inside = [&](int x, int y) {
    const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
    return u * u + v * v <= 1.0;
  };
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (inside(x, y) &&
          (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)))
        invert(x, y);
}

void ScriptedHost::invertFrame(const OV_RECT& r, bool dotted) {
  frames_.push_back(r);
  // `n` counts border pixels in row-major scan order, because `n++` only runs for border pixels
  // while dotted. Every other pixel in that order is inverted, not every other pixel around the
  // perimeter.
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if ((y == r.top || y == r.bottom - 1 || x == r.left || x == r.right - 1) &&
          (!dotted || n++ % 2 == 0))
        invert(x, y);
}

void ScriptedHost::useFakeClock() {
  fake_clock_ = true;
  // The engine then reads `now_ns_`, which starts at one second and moves only through sleep_ms.
  OV_display_clock_set([](void* ctx) { return static_cast<ScriptedHost*>(ctx)->now_ns_; }, this);
}

}  // namespace ovtest
