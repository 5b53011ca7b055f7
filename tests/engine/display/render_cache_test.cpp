// The shrunk picture kept between paints gives exactly what painting afresh gives, for any
// scroll position, and never outlives a change of the pixels or of the look.
#include "display/render_cache.h"

#include "core/image_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "ovengine/ovengine.h"
#include "test_images.h"

using namespace ov;

namespace {

Dib noise(int w, int h) {
  Dib dib;
  EXPECT_EQ(dib.allocate(w, h, 24), 0);
  uint32_t state = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 3 * w; ++x) {
      state = state * 1103515245u + 12345u;
      dib.row(y)[x] = static_cast<uint8_t>(state >> 16);
    }
  return dib;
}

std::vector<uint32_t> direct(const Dib& dib, OV_RECT image, OV_RECT device, OV_RECT visible,
                             const ViewLook& look) {
  const int w = visible.right - visible.left, h = visible.bottom - visible.top;
  std::vector<uint32_t> out(size_t(w) * h);
  renderView(dib, image, device, visible, look, out.data(), w * 4);
  return out;
}

TEST(RenderCache, EveryScrollPositionMatchesAFreshPaint) {
  const Dib dib = noise(700, 520);
  const OV_RECT image{0, 0, 700, 520};
  ViewLook look;
  look.background = 0xFF102030;
  ASSERT_TRUE(RenderCache::worthKeeping(image, OV_RECT{0, 0, 300, 260}, look));
  RenderCache cache;
  const OV_RECT visible{0, 0, 200, 150};
  // Device rectangles as scrolling moves them, including the image's edges and a view
  // larger than the shrunk image on one side.
  const OV_RECT devices[] = {{0, 0, 300, 260},       {-17, -3, 283, 257}, {-100, -110, 200, 150},
                             {-129, -128, 171, 132}, {50, -40, 350, 220}, {-5, 0, 295, 260}};
  for (const OV_RECT& device : devices) {
    SCOPED_TRACE(device.left * 1000 + device.top);
    std::vector<uint32_t> kept(200 * 150);
    cache.render(1, dib, image, device, visible, look, kept.data(), 200 * 4);
    EXPECT_EQ(kept, direct(dib, image, device, visible, look));
  }
}

TEST(RenderCache, OnlyShrinkingWithoutTransparencyIsKept) {
  ViewLook look;
  const OV_RECT image{0, 0, 400, 300};
  EXPECT_TRUE(RenderCache::worthKeeping(image, OV_RECT{0, 0, 200, 150}, look));
  EXPECT_FALSE(RenderCache::worthKeeping(image, OV_RECT{0, 0, 400, 300}, look));
  EXPECT_FALSE(RenderCache::worthKeeping(image, OV_RECT{0, 0, 800, 600}, look));
  look.transparent_on = true;
  EXPECT_FALSE(RenderCache::worthKeeping(image, OV_RECT{0, 0, 200, 150}, look));
}

// Through the interface: an image painted shrunk, then changed in every way that matters,
// paints as a fresh image in the same state does.
TEST(RenderCache, ChangesOfPixelsLookOrScaleShowAtOnce) {
  ovtest::ScopedImage kept(ovtest::makeImage(400, 300, 24));
  const OV_RECT half{0, 0, 200, 150}, third{0, 0, 133, 100};
  const OV_RECT visible{0, 0, 200, 150};
  auto paint = [&](OV_IMAGE image) {
    std::vector<uint32_t> out(200 * 150);
    EXPECT_EQ(OV_display_render(image, &visible, out.data(), 200 * 4), 0);
    return out;
  };
  auto fresh = [&](auto prepare) {
    ovtest::ScopedImage copy(ovtest::makeImage(400, 300, 24));
    prepare(copy.get());
    return paint(copy.get());
  };
  std::vector<uint8_t> white(3 * 40 * 30, 255);
  const OV_RECT block{100, 100, 139, 129};  // inclusive: 40 x 30
  auto changePixels = [&](OV_IMAGE image) { IG_DIB_area_set(image, &block, white.data(), OV_AREA_FORMAT); };
  auto changeLook = [&](OV_IMAGE image) { IG_display_contrast_set(image, 1.5, 20.0, 1.0); };

  IG_device_rect_set(kept.get(), &half);
  const std::vector<uint32_t> before = paint(kept.get());
  EXPECT_EQ(before, paint(kept.get()));

  changePixels(kept.get());
  const std::vector<uint32_t> changed = paint(kept.get());
  EXPECT_NE(changed, before);
  EXPECT_EQ(changed, fresh([&](OV_IMAGE i) { IG_device_rect_set(i, &half), changePixels(i); }));

  changeLook(kept.get());
  EXPECT_EQ(paint(kept.get()),
            fresh([&](OV_IMAGE i) { IG_device_rect_set(i, &half), changePixels(i), changeLook(i); }));

  IG_device_rect_set(kept.get(), &third);
  EXPECT_EQ(paint(kept.get()), fresh([&](OV_IMAGE i) {
              IG_device_rect_set(i, &third), changePixels(i), changeLook(i);
            }));
}

}  // namespace

// Questions about an image leave its kept view alone; only calls that may change the pixels
// start it afresh.
TEST(RenderCache, QuestionsDoNotCountAsChanges) {
  ovtest::ScopedImage image(ovtest::makeImage(40, 30, 24));
  const auto generation = [&] { return ov::readImage(image.get())->generation; };
  const uint64_t before = generation();
  int32_t dpi = 0, width = 0;
  EXPECT_TRUE(IG_image_is_valid(image.get()));
  EXPECT_EQ(IG_image_resolution_get(image.get(), &dpi, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(IG_image_dimensions_get(image.get(), &width, nullptr, nullptr), 0);
  EXPECT_EQ(generation(), before);
  ASSERT_EQ(IG_IP_flip(image.get(), 0), 0);
  EXPECT_GT(generation(), before);
}

// An image put out of sight gives its kept view's memory back; its next paint is the same.
TEST(RenderCache, ReleasingAViewFreesItsMemoryAndChangesNoPaint) {
  ovtest::ScopedImage image(ovtest::makeImage(400, 300, 24));
  const OV_RECT shrunk{0, 0, 200, 150};
  ASSERT_EQ(IG_device_rect_set(image.get(), &shrunk), 0);
  const auto paint = [&] {
    std::vector<uint32_t> out(200 * 150);
    EXPECT_EQ(OV_display_render(image.get(), &shrunk, out.data(), 200 * 4), 0);
    return out;
  };
  const auto kept = [&] { return ov::readImage(image.get())->render_cache.keptBytes(); };
  const std::vector<uint32_t> first = paint();
  EXPECT_GE(kept(), size_t{200 * 150 * 4});
  EXPECT_EQ(OV_display_view_release(image.get()), 0);
  EXPECT_EQ(kept(), 0u);
  EXPECT_EQ(paint(), first);
  EXPECT_GT(OV_display_view_release(0), 0);
  IG_error_clear();
}

// A write of a few pixels (a brush dab) drops only the tiles that show them; the next paint
// equals a fresh one.
TEST(RenderCache, AnAreaWriteDropsOnlyTheTilesOverIt) {
  ovtest::ScopedImage image(ovtest::makeImage(400, 300, 24));
  const OV_RECT shrunk{0, 0, 200, 150};
  ASSERT_EQ(IG_device_rect_set(image.get(), &shrunk), 0);
  std::vector<uint32_t> out(200 * 150);
  ASSERT_EQ(OV_display_render(image.get(), &shrunk, out.data(), 200 * 4), 0);
  const ov::ImageRecord* rec = ov::readImage(image.get());
  const size_t allTiles = rec->render_cache.tilesKept();
  ASSERT_EQ(allTiles, 12u);  // 4 x 3 tiles of 64

  const uint64_t generation = rec->generation;
  const std::vector<uint8_t> white(3 * 3 * 3, 0xFF);
  const OV_RECT dab{127, 127, 129, 129};  // shown at (64, 64): the corner of four tiles
  ASSERT_EQ(IG_DIB_area_set(image.get(), &dab, white.data(), OV_AREA_FORMAT), 0);
  EXPECT_EQ(rec->generation, generation);
  EXPECT_EQ(rec->render_cache.tilesKept(), allTiles - 4);
  ASSERT_EQ(OV_display_render(image.get(), &shrunk, out.data(), 200 * 4), 0);
  EXPECT_EQ(out, direct(rec->dib, OV_RECT{0, 0, 400, 300}, shrunk, shrunk, ViewLook{}));
  EXPECT_EQ(rec->render_cache.tilesKept(), allTiles);

  // Single pixels, rows and columns drop their tiles too.
  const uint8_t black[3] = {0, 0, 0};
  ASSERT_EQ(IG_DIB_pixel_set(image.get(), 399, 299, black), 0);
  EXPECT_EQ(rec->render_cache.tilesKept(), allTiles - 1);
  ASSERT_EQ(OV_display_render(image.get(), &shrunk, out.data(), 200 * 4), 0);
  EXPECT_EQ(out, direct(rec->dib, OV_RECT{0, 0, 400, 300}, shrunk, shrunk, ViewLook{}));
}
