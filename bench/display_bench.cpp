// Painting the view: the 24 MP corpus photo (or a picture made in memory) rendered into a
// 1500 x 1000 window, fitted (area averaging over 4 x 4 boxes) and at actual size (a plain
// copy of the visible part), against vips_shrink by 4 over the same pixels, which averages
// the same boxes, with as many threads as the engine uses (up to 4). Then the repaints that
// reuse the kept shrunk picture: the same view again, and the view after scrolling by 50 rows
// or by a page. The fastest of several rounds is reported.
//
// usage: display_bench [CORPUS_DIR]
#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "ovengine/ovengine.h"

namespace {

constexpr int kRounds = 7;
constexpr int kViewWidth = 1500, kViewHeight = 1000;

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

OV_IMAGE picture(const std::string& corpus) {
  OV_IMAGE image = 0;
  if (IG_load_file((corpus + "/big/photo_6000x4000.jpg").c_str(), &image) == 0) return image;
  IG_image_create_DIB_ex(6000, 4000, 24, 0, nullptr, &image);
  std::vector<uint8_t> row(6000 * 3);
  for (int y = 0; y < 4000; ++y) {
    for (int x = 0; x < 6000; ++x) {
      row[3 * x] = static_cast<uint8_t>(x ^ y);
      row[3 * x + 1] = static_cast<uint8_t>(x / 24 + y / 16);
      row[3 * x + 2] = static_cast<uint8_t>((x * y) >> 8);
    }
    IG_DIB_raster_set(image, y, row.data(), OV_AREA_FORMAT);
  }
  return image;
}

// Marks the pixels as changed (by writing one back), so the next paint starts afresh.
void touch(OV_IMAGE image) {
  uint8_t pixel[3];
  IG_DIB_pixel_get(image, 0, 0, pixel);
  IG_DIB_pixel_set(image, 0, 0, pixel);
}

double paintOnce(OV_IMAGE image, std::vector<uint32_t>& pixels) {
  const OV_RECT visible{0, 0, kViewWidth, kViewHeight};
  const auto start = std::chrono::steady_clock::now();
  if (OV_display_render(image, &visible, pixels.data(), kViewWidth * 4) != 0) return -1;
  return seconds(start);
}

// The first paint of `device` (the picture just loaded or changed); with `again`, the paint
// that follows it without any change.
double bestPaint(OV_IMAGE image, const OV_RECT& device, bool again = false) {
  IG_device_rect_set(image, &device);
  std::vector<uint32_t> pixels(size_t{kViewWidth} * kViewHeight);
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < kRounds; ++i) {
    touch(image);
    if (again) paintOnce(image, pixels);
    best = std::min(best, paintOnce(image, pixels));
  }
  return best;
}

// A repaint after scrolling by `step` rows: the picture shown at `device`, then moved up.
double bestScroll(OV_IMAGE image, const OV_RECT& device, int step) {
  std::vector<uint32_t> pixels(size_t{kViewWidth} * kViewHeight);
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < kRounds; ++i) {
    touch(image);
    IG_device_rect_set(image, &device);
    paintOnce(image, pixels);
    const OV_RECT scrolled{device.left, device.top - step, device.right, device.bottom - step};
    IG_device_rect_set(image, &scrolled);
    best = std::min(best, paintOnce(image, pixels));
  }
  return best;
}

double bestVipsShrink(OV_IMAGE image) {
  int32_t w = 0, h = 0;
  IG_image_dimensions_get(image, &w, &h, nullptr);
  std::vector<uint8_t> pixels(size_t(w) * h * 3);
  IG_DIB_area_get(image, nullptr, pixels.data(), OV_AREA_FORMAT);
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < kRounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    VipsImage* in = vips_image_new_from_memory(pixels.data(), pixels.size(), w, h, 3, VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    if (!in || vips_shrink(in, &out, 4.0, 4.0, nullptr) != 0) return -1;
    size_t bytes = 0;
    void* memory = vips_image_write_to_memory(out, &bytes);
    if (!memory) return -1;
    g_free(memory);
    g_object_unref(out);
    g_object_unref(in);
    best = std::min(best, seconds(start));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (VIPS_INIT(argv[0]) != 0) return 2;
  vips_concurrency_set(static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency()))));
  vips_cache_set_max(0);
  const OV_IMAGE image = picture(argc > 1 ? argv[1] : "bench/corpus");
  if (!image) return 2;
  const double fitted = bestPaint(image, OV_RECT{0, 0, kViewWidth, kViewHeight});
  const double actual = bestPaint(image, OV_RECT{-2000, -1500, 4000, 2500});
  const double repaint = bestPaint(image, OV_RECT{0, 0, kViewWidth, kViewHeight}, true);
  const OV_RECT half{-750, -500, 2250, 1500};  // 50 %, centred
  const double line = bestScroll(image, half, 50);
  const double page = bestScroll(image, half, kViewHeight);
  const OV_RECT third{-250, -166, 1750, 1166};  // 33 %, where most of the picture is seen
  const double third_line = bestScroll(image, third, 50);
  const double vips = bestVipsShrink(image);
  std::printf("paint 6000 x 4000 into %d x %d: fitted %.1f ms, actual size %.1f ms; "
              "vips_shrink by 4 %.1f ms, ratio fitted / vips %.2f\n",
              kViewWidth, kViewHeight, fitted * 1e3, actual * 1e3, vips * 1e3, fitted / vips);
  std::printf("repaint fitted, unchanged %.2f ms; repaint after a scroll at 50 %%: by 50 rows "
              "%.2f ms, by a page %.2f ms; at 33 %% by 50 rows %.2f ms (limit 10)\n",
              repaint * 1e3, line * 1e3, page * 1e3, third_line * 1e3);
  IG_image_delete(image);
  vips_shutdown();
  return 0;
}
