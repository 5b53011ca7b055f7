// The display role through the C interface: fit, zoom, scrolling, painting into the window
// and the rubber band, with a scripted window.
#include <gtest/gtest.h>

#include <vector>

#include "ovengine/ovengine.h"
#include "scripted_host.h"
#include "test_images.h"

using namespace ovtest;

namespace {

constexpr OV_HWND kView = ScriptedHost::kWindow;

// A width x height 24-bit image: red on the left half, blue on the right.
OV_IMAGE halves(int width, int height) {
  OV_IMAGE image = 0;
  EXPECT_EQ(IG_image_create_DIB_ex(width, height, 24, 0, nullptr, &image), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const OV_RGB c = x < width / 2 ? OV_RGB{0, 0, 255} : OV_RGB{255, 0, 0};
      IG_DIB_pixel_set(image, x, y, &c);
    }
  return image;
}

OV_RECT device(OV_IMAGE image) {
  OV_RECT r{};
  EXPECT_EQ(IG_device_rect_get(image, &r), 0);
  return r;
}

// The zoom the program shows: the client width over the image width it covers.
double currentZoom(OV_IMAGE image, int client_width, int client_height) {
  OV_POINT corners[2] = {{0, 0}, {client_width, client_height}};
  IG_display_device_to_image(image, kView, corners, 2);
  return 100.0 * client_width / (corners[1].x - corners[0].x);
}

// Paints the image into the scripted window through the host's device context.
void paint(OV_IMAGE image) {
  OV_HOST host{};
  IG_host_get(&host);
  OV_DC* dc = host.get_dc(host.ctx, kView);
  ASSERT_EQ(IG_display_image(image, kView, dc), 0);
  host.release_dc(host.ctx, kView, dc);
}

uint32_t argb(int r, int g, int b) { return 0xFF000000u | r << 16 | g << 8 | b; }

}  // namespace

TEST(ViewApi, FitPaintsTheImageOverTheBackgroundWithScreenOnlySettings) {
  ScriptedHost host(800, 600);
  ScopedImage image(halves(1600, 400));
  const OV_RGB view_colour{10, 20, 30};
  ASSERT_EQ(IG_display_desktop_pattern_set(image.get(), 0, &view_colour, &view_colour, 1), 0);
  ASSERT_EQ(IG_display_fit_method(image.get(), kView, OV_FIT_TO_WINDOW), 0);
  const OV_RECT d = device(image.get());
  EXPECT_EQ(d.left, 0);
  EXPECT_EQ(d.top, 200);
  EXPECT_EQ(d.right, 800);
  EXPECT_EQ(d.bottom, 400);
  EXPECT_DOUBLE_EQ(currentZoom(image.get(), 800, 600), 50.0);

  paint(image.get());
  EXPECT_EQ(host.counts().blit, 1);
  EXPECT_EQ(host.pixel(5, 199), argb(30, 20, 10));
  EXPECT_EQ(host.pixel(5, 200), argb(255, 0, 0));
  EXPECT_EQ(host.pixel(799, 399), argb(0, 0, 255));
  EXPECT_EQ(host.pixel(5, 400), argb(30, 20, 10));

  // Contrast and the transparent colour change the screen, never the pixels.
  ASSERT_EQ(IG_display_contrast_set(image.get(), 1.0, -55.0, 1.0), 0);
  paint(image.get());
  EXPECT_EQ(host.pixel(5, 300), argb(200, 0, 0));
  const OV_RGB blue{255, 0, 0};
  ASSERT_EQ(IG_display_transparent_set(image.get(), &blue, 1), 0);
  paint(image.get());
  EXPECT_EQ(host.pixel(700, 300), argb(30, 20, 10));
  OV_RGB stored{};
  IG_DIB_pixel_get(image.get(), 1599, 0, &stored);
  EXPECT_EQ(stored.b, 255);
  EXPECT_EQ(stored.r, 0);
}

TEST(ViewApi, ActualSizeZoomAndRectangleZoom) {
  ScriptedHost host(800, 600);
  ScopedImage image(halves(400, 300));
  ASSERT_EQ(IG_display_fit_method(image.get(), kView, OV_FIT_ACTUAL_SIZE), 0);
  OV_RECT d = device(image.get());
  EXPECT_EQ(d.left, 200);
  EXPECT_EQ(d.top, 150);
  EXPECT_DOUBLE_EQ(currentZoom(image.get(), 800, 600), 100.0);

  OV_RECT visible{};
  ASSERT_EQ(IG_display_zoom_set(image.get(), kView, 400, &visible), 0);
  d = device(image.get());
  EXPECT_EQ(d.right - d.left, 1600);
  EXPECT_EQ(d.bottom - d.top, 1200);
  // The centre stays: image pixels 100..300 x 75..225 fill the view.
  EXPECT_EQ(visible.left, 100);
  EXPECT_EQ(visible.top, 75);
  EXPECT_EQ(visible.right, 300);
  EXPECT_EQ(visible.bottom, 225);

  // Back at actual size, the window area (200, 150)-(300, 225) shows image pixels 0..100 x
  // 0..75: zooming to it at the view's size makes it 8 times larger from the origin.
  ASSERT_EQ(IG_display_fit_method(image.get(), kView, OV_FIT_ACTUAL_SIZE), 0);
  const OV_RECT selection{200, 150, 300, 225};
  ASSERT_EQ(IG_display_zoom_rect_set(image.get(), kView, &selection, 800, 600), 0);
  d = device(image.get());
  EXPECT_EQ(d.left, 0);
  EXPECT_EQ(d.top, 0);
  EXPECT_EQ(d.right, 3200);
  EXPECT_EQ(d.bottom, 2400);

  EXPECT_EQ(IG_display_zoom_set(image.get(), kView, 0, nullptr), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_ARGUMENT);
  EXPECT_EQ(IG_display_fit_method(image.get(), kView, 2), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_ARGUMENT);
}

TEST(ViewApi, ScrollBarsFollowTheCodes) {
  ScriptedHost host(800, 600);
  ScopedImage image(halves(400, 300));
  ASSERT_EQ(IG_display_fit_method(image.get(), kView, OV_FIT_ACTUAL_SIZE), 0);
  int32_t position = -1, maximum = -1, page = -1;
  ASSERT_EQ(OV_display_scroll_get(image.get(), kView, OV_SB_VERT, &position, &maximum, &page), 0);
  EXPECT_EQ(maximum, 0);  // the image fits
  ASSERT_EQ(IG_display_zoom_set(image.get(), kView, 400, nullptr), 0);
  ASSERT_EQ(IG_display_scroll_image(image.get(), kView, OV_SB_VERT, OV_SB_TOP, 0), 0);
  ASSERT_EQ(IG_display_scroll_image(image.get(), kView, OV_SB_VERT, OV_SB_PAGEDOWN, 0), 0);
  ASSERT_EQ(OV_display_scroll_get(image.get(), kView, OV_SB_VERT, &position, &maximum, &page), 0);
  EXPECT_EQ(position, 600);
  EXPECT_EQ(maximum, 600);
  EXPECT_EQ(page, 600);
  EXPECT_EQ(device(image.get()).top, -600);
  ASSERT_EQ(IG_display_scroll_image(image.get(), kView, OV_SB_HORZ, OV_SB_THUMBTRACK, 123), 0);
  EXPECT_EQ(device(image.get()).left, -123);
  // A view that shrinks keeps the image covering it.
  EXPECT_EQ(IG_display_scroll_image(image.get(), kView, 7, OV_SB_TOP, 0), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_ARGUMENT);
}

TEST(ViewApi, WithoutAWindowServiceTheLayoutCallsFail) {
  ScopedImage image(halves(8, 8));
  EXPECT_EQ(IG_display_fit_method(image.get(), kView, OV_FIT_TO_WINDOW), 1);
  EXPECT_EQ(takeErrorCode(), IGE_WINDOW_SERVICE_FAILED);
  // The buffer renderer needs no window.
  std::vector<uint32_t> pixels(16 * 8);
  const OV_RECT visible{0, 0, 16, 8};
  ASSERT_EQ(OV_display_render(image.get(), &visible, pixels.data(), 16 * 4), 0);
  EXPECT_EQ(pixels[0], argb(255, 0, 0));
  EXPECT_EQ(pixels[8], 0xFF000000u);  // beyond the 8 x 8 image: the black background
  EXPECT_EQ(OV_display_render(image.get(), &visible, pixels.data(), 4), 1);
  EXPECT_EQ(takeErrorCode(), IGE_INVALID_ARGUMENT);
}

TEST(ViewApi, RubberBandFollowsTheMouseAndErasesItsFrames) {
  ScriptedHost host(200, 100);
  ScopedImage image(halves(8, 8));
  const std::vector<uint32_t> before = host.pixels();
  host.move(50, 40);
  host.move(30, 60);
  host.release(20, 70);
  struct Result {
    int calls = 0;
    OV_RECT rect{};
  } result;
  auto done = [](void* user, OV_IMAGE, OV_HWND, const OV_RECT* rect) {
    auto* r = static_cast<Result*>(user);
    ++r->calls;
    r->rect = *rect;
  };
  ASSERT_EQ(IG_GUI_select_track_mouse(image.get(), kView, OV_POINT{40, 50}, done, &result), 0);
  EXPECT_EQ(result.calls, 1);
  EXPECT_EQ(result.rect.left, 20);
  EXPECT_EQ(result.rect.top, 50);
  EXPECT_EQ(result.rect.right, 40);
  EXPECT_EQ(result.rect.bottom, 70);
  EXPECT_EQ(host.pixels(), before);  // every frame drawn was drawn again
  EXPECT_EQ(host.counts().release_capture, 1);

  // A window that goes away mid-drag selects nothing.
  host.move(60, 60);
  host.closeWindow();
  ASSERT_EQ(IG_GUI_select_track_mouse(image.get(), kView, OV_POINT{40, 50}, done, &result), 0);
  EXPECT_EQ(result.calls, 1);
}
