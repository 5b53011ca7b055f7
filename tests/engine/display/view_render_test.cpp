// Painting an image into a window buffer: scale, offsets, background, transparency, tone.
#include "display/view_render.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ov;

namespace {

// A 24-bit image whose pixel (x, y) is B = x * 10, G = y * 10, R = 200.
Dib gradient(int w, int h) {
  Dib dib;
  EXPECT_EQ(dib.allocate(w, h, 24), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = dib.row(y) + 3 * x;
      p[0] = static_cast<uint8_t>(x * 10);
      p[1] = static_cast<uint8_t>(y * 10);
      p[2] = 200;
    }
  return dib;
}

uint32_t argb(int r, int g, int b) { return 0xFF000000u | r << 16 | g << 8 | b; }

std::vector<uint32_t> render(const Dib& dib, OV_RECT image, OV_RECT device, OV_RECT visible,
                             const ViewLook& look = {}) {
  const int w = visible.right - visible.left, h = visible.bottom - visible.top;
  std::vector<uint32_t> out(size_t(w) * h, 0xDEADBEEF);
  renderView(dib, image, device, visible, look, out.data(), w * 4);
  return out;
}

}  // namespace

TEST(ViewRender, ActualSizeShowsEveryPixelAndTheBackgroundAround) {
  const Dib dib = gradient(3, 2);
  ViewLook look;
  look.background = argb(1, 2, 3);
  // The image at (1, 1) in a 5 x 4 window.
  const auto out = render(dib, {0, 0, 3, 2}, {1, 1, 4, 3}, {0, 0, 5, 4}, look);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
      EXPECT_EQ(out[y * 5 + x], inside ? argb(200, (y - 1) * 10, (x - 1) * 10) : look.background)
          << x << "," << y;
    }
}

TEST(ViewRender, ShrinkingAveragesEachBoxAndEnlargingRepeatsPixels) {
  const Dib dib = gradient(4, 2);
  // 4 x 2 onto 2 x 1: each window pixel averages 2 x 2 pixels: B (0+10)/2 = 5, G 5.
  auto out = render(dib, {0, 0, 4, 2}, {0, 0, 2, 1}, {0, 0, 2, 1});
  EXPECT_EQ(out[0], argb(200, 5, 5));
  EXPECT_EQ(out[1], argb(200, 5, 25));
  // 2 x 1 part of the image (columns 1..2, row 1) three times larger.
  out = render(dib, {1, 1, 3, 2}, {0, 0, 6, 3}, {0, 0, 6, 3});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(out[y * 6 + x], argb(200, 10, (1 + x / 3) * 10));
}

TEST(ViewRender, ScrolledDeviceAndPartialWindowAreaReadTheRightPixels) {
  const Dib dib = gradient(10, 10);
  // Scrolled by (-4, -6); the caller asks for window pixels (1..3, 2..3).
  const auto out = render(dib, {0, 0, 10, 10}, {-4, -6, 6, 4}, {1, 2, 3, 3});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], argb(200, 80, 50));
  EXPECT_EQ(out[1], argb(200, 80, 60));
}

TEST(ViewRender, TransparentColourShowsTheBackgroundAndIsNeverMixed) {
  Dib dib = gradient(2, 2);
  ViewLook look;
  look.background = argb(9, 9, 9);
  look.transparent_on = true;
  look.transparent = OV_RGB{10, 0, 200};  // pixel (1, 0)
  auto out = render(dib, {0, 0, 2, 2}, {0, 0, 2, 2}, {0, 0, 2, 2}, look);
  EXPECT_EQ(out[0], argb(200, 0, 0));
  EXPECT_EQ(out[1], look.background);
  // Shrunk to one pixel the key is sampled, not averaged into its neighbours.
  look.transparent = OV_RGB{0, 0, 200};
  out = render(dib, {0, 0, 2, 2}, {0, 0, 1, 1}, {0, 0, 1, 1}, look);
  EXPECT_EQ(out[0], look.background);
}

TEST(ViewRender, ToneAndRemapChangeTheScreenOnly) {
  Dib dib = gradient(2, 1);
  std::array<uint8_t, 256> tone{}, red{};
  for (int i = 0; i < 256; ++i) tone[i] = static_cast<uint8_t>(255 - i), red[i] = 7;
  ViewLook look;
  look.tone = &tone;
  look.remap_red = &red;
  const auto out = render(dib, {0, 0, 2, 1}, {0, 0, 2, 1}, {0, 0, 2, 1}, look);
  EXPECT_EQ(out[0], argb(7, 255, 255));
  EXPECT_EQ(out[1], argb(7, 255, 245));
  EXPECT_EQ(dib.row(0)[3], 10);  // the pixels are untouched
}

TEST(ViewRender, PaletteImagesOfEveryDepthShowTheirColours) {
  for (int bits : {1, 4, 8}) {
    Dib dib;
    ASSERT_EQ(dib.allocate(9, 1, bits), 0);
    const uint32_t entries = Dib::paletteEntries(bits);
    for (uint32_t i = 0; i < entries; ++i)
      dib.palette()[i] = OV_RGBQUAD{static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), 100, 0};
    for (int x = 0; x < 9; ++x) dib.setIndexAt(x, 0, x % entries);
    const auto out = render(dib, {0, 0, 9, 1}, {0, 0, 9, 1}, {0, 0, 9, 1});
    for (int x = 0; x < 9; ++x) {
      const int i = x % entries;
      EXPECT_EQ(out[x], argb(100, 2 * i, i)) << bits << " bits, x " << x;
    }
  }
}

TEST(ViewRender, EmptyDeviceOrImagePaintsOnlyTheBackground) {
  const Dib dib = gradient(4, 4);
  ViewLook look;
  look.background = argb(5, 5, 5);
  for (const OV_RECT device : {OV_RECT{2, 2, 2, 6}, OV_RECT{0, 0, 4, 0}}) {
    const auto out = render(dib, {0, 0, 4, 4}, device, {0, 0, 4, 4}, look);
    for (uint32_t p : out) EXPECT_EQ(p, look.background);
  }
}

// Halving reads two rows at once; a palette image's two rows must not share one buffer.
TEST(ViewRender, HalvingAPaletteImageAveragesBothRowsOwnColours) {
  Dib dib;
  ASSERT_EQ(dib.allocate(4, 2, 8), 0);
  for (uint32_t i = 0; i < 256; ++i)
    dib.palette()[i] = OV_RGBQUAD{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
  const uint8_t indexes[2][4] = {{0, 40, 100, 200}, {80, 120, 0, 3}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) dib.setIndexAt(x, y, indexes[y][x]);
  const auto out = render(dib, {0, 0, 4, 2}, {0, 0, 2, 1}, {0, 0, 2, 1});
  // Blue = the index, green = 255 - index; rounded means of each 2 x 2 block.
  EXPECT_EQ(out[0], argb(7, (1020 - 240 + 2) / 4, (240 + 2) / 4));
  EXPECT_EQ(out[1], argb(7, (1020 - 303 + 2) / 4, (303 + 2) / 4));
}

// Uneven shrinks: boxes of 6 and 7 pixels each way, and boxes of 1000 rows, whose column
// sums outgrow 16 bits. Every window pixel is the rounded mean of its whole box, the same as
// summing the box directly.
TEST(ViewRender, UnevenShrinksAverageEveryBoxExactly) {
  struct Case {
    int w, h, ow, oh;
  };
  for (const Case k : {Case{701, 403, 107, 61}, Case{40, 2000, 7, 2}}) {
    Dib dib;
    ASSERT_EQ(dib.allocate(k.w, k.h, 24), 0);
    uint32_t seed = 12345;
    for (int y = 0; y < k.h; ++y)
      for (int x = 0; x < 3 * k.w; ++x) {
        seed = seed * 1664525u + 1013904223u;
        dib.row(y)[x] = static_cast<uint8_t>(seed >> 24);
      }
    const auto out = render(dib, {0, 0, k.w, k.h}, {0, 0, k.ow, k.oh}, {0, 0, k.ow, k.oh});
    int wrong = 0;
    for (int oy = 0; oy < k.oh; ++oy)
      for (int ox = 0; ox < k.ow; ++ox) {
        const int x0 = ox * k.w / k.ow, x1 = (ox + 1) * k.w / k.ow;
        const int y0 = oy * k.h / k.oh, y1 = (oy + 1) * k.h / k.oh;
        uint64_t sum[3] = {};
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) sum[c] += dib.row(y)[3 * x + c];
        const uint64_t n = uint64_t(x1 - x0) * (y1 - y0);
        const auto mean = [&](int c) { return int((sum[c] + n / 2) / n); };
        wrong += out[oy * k.ow + ox] != argb(mean(2), mean(1), mean(0));
      }
    EXPECT_EQ(wrong, 0) << k.w << " x " << k.h;
  }
}
