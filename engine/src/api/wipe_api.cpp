// The slide show's transitions on a window: both pictures rendered once at the window's size,
// then frames composed from them and presented at up to 60 a second.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "core/error_list.h"
#include "core/host.h"
#include "core/image_table.h"
#include "core/progress.h"
#include "display/wipe/wipe.h"
#include "ovengine/ovengine.h"

using namespace ov;

namespace {

std::atomic<OV_CLOCK_CB> g_clock{nullptr};
std::atomic<void*> g_clock_user{nullptr};

int64_t nowNs() {
  if (const OV_CLOCK_CB clock = g_clock.load()) return clock(g_clock_user.load());
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void waitMs(int ms) {
  if (ms <= 0) return;
  if (host::table().sleep_ms) {
    host::sleepMs(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

constexpr int64_t kFrameNs = 1'000'000'000 / 60;

// Shows a frame on the window; false when the window has gone.
bool present(OV_HWND view, const std::vector<uint32_t>& pixels, int width, int height) {
  if (!host::isWindow(view)) return false;
  OV_DC* dc = host::getDc(view);
  if (!dc) return false;
  if (dc->blit) {
    const OV_RECT rect{0, 0, width, height};
    dc->blit(dc->ctx, &rect, pixels.data(), width, height, width * 4);
  }
  host::releaseDc(view, dc);
  host::pump();
  return true;
}

}  // namespace

extern "C" {

void OV_display_clock_set(OV_CLOCK_CB clock, void* user) {
  g_clock_user.store(user);
  g_clock.store(clock);
}

OV_ERRCOUNT OV_wipe_frame(int32_t code, int32_t granularity, const uint32_t* from,
                          const uint32_t* to, int32_t width, int32_t height, int32_t stride,
                          double progress, uint32_t seed, uint32_t* out) {
  ErrorScope err("display");
  if (!from || !to || !out || width < 0 || height < 0 || stride < width * 4 || stride % 4 ||
      std::isnan(progress))
    return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  const WipeFrame frame{from, to, out, width, height, stride / 4};
  if (!composeWipe(code, granularity, frame, progress, seed))
    return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  return 0;
}

OV_ERRCOUNT IG_display_image_wipe(OV_IMAGE old_image, OV_IMAGE new_image, OV_HWND view,
                                  int32_t code, int32_t granularity, int32_t time) {
  ErrorScope err("display");
  if (code < 0 || code >= kWipeCodes) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  const ImageRecord* next = readImage(new_image);
  if (!next) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (old_image && !readImage(old_image)) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  OV_RECT client{};
  if (!host::clientRect(view, client)) return err.fail(IGE_WINDOW_SERVICE_FAILED, __LINE__);
  const int width = client.right - client.left, height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return 0;

  // Each picture is rendered once; the frames only mix the two.
  const size_t count = static_cast<size_t>(width) * height;
  std::vector<uint32_t> from(count), to(count), frame(count);
  const OV_RECT all{0, 0, width, height};
  OV_display_render(new_image, &all, to.data(), width * 4);
  if (old_image) {
    OV_display_render(old_image, &all, from.data(), width * 4);
  } else {  // the first slide comes in over the background
    const OV_RGB b = next->display.colour2;
    std::fill(from.begin(), from.end(), 0xFF000000u | uint32_t{b.r} << 16 | uint32_t{b.g} << 8 | b.b);
  }

  const int g = wipeGranularity(code, granularity);
  const int64_t duration = int64_t{std::max(0, time)} * 1'000'000;
  const uint32_t seed = static_cast<uint32_t>(nowNs() / 1000);
  const int64_t frames = std::max<int64_t>(1, duration / kFrameNs);
  const WipeFrame f{from.data(), to.data(), frame.data(), width, height, width};
  // The codes drawn from per-pixel moments build them with their first frame: done before
  // the clock starts, so that the transition keeps its time.
  composeWipe(code, g, f, 0.5, seed);
  Progress progress(frames);
  const int64_t start = nowNs();
  for (;;) {
    const int64_t elapsed = nowNs() - start;
    if (elapsed >= duration) break;
    // A late frame is dropped, never the transition stretched: the frame shown is the one
    // for now.
    const int64_t index = elapsed / kFrameNs;
    if (!progress.advanceTo(index)) break;
    composeWipe(code, g, f, static_cast<double>(elapsed) / duration, seed);
    if (!present(view, frame, width, height)) return 0;
    const int64_t due = start + (index + 1) * kFrameNs;
    waitMs(static_cast<int>((due - nowNs() + 999'999) / 1'000'000));
  }
  present(view, to, width, height);
  return 0;
}

}  // extern "C"
