// The next slide made ready on the helper thread, and where a slide with a transition goes.
#include "show/slide_preparer.h"

#include <gtest/gtest.h>

#include <QFile>

#include "show/slide_placement.h"
#include "temp_dir.h"
#include "test_images.h"

namespace ovshow {
namespace {

bool operator==(const OV_RECT& a, const OV_RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(SlidePlacement, ScaledDownNeverUpAndCentred) {
  struct Case {
    QSize image, client;
    OV_RECT want;
  } cases[] = {
      {{4000, 3000}, {1920, 1080}, {242, 2, 1677, 1078}},  // to 1435 x 1076
      {{800, 600}, {1920, 1080}, {560, 240, 1360, 840}},   // small: as it is
      {{1916, 1076}, {1920, 1080}, {2, 2, 1918, 1078}},    // exactly the box
      {{100, 5000}, {1000, 600}, {494, 2, 506, 598}},    // to 12 x 596
  };
  for (const Case& c : cases) {
    const OV_RECT got = wipeTargetRect(c.image, c.client);
    EXPECT_TRUE(got == c.want) << c.image.width() << "x" << c.image.height() << ": " << got.left
                               << "," << got.top << "," << got.right << "," << got.bottom;
  }
}

class SlidePreparerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::ScopedImage a(ovtest::makeImage(400, 300, 24)), b(ovtest::makeImage(60, 40, 8));
    ASSERT_EQ(IG_save_file(a.get(), dir_.file("a.png").c_str(), IG_FORMAT_PNG), 0);
    ASSERT_EQ(IG_save_file(b.get(), dir_.file("b.bmp").c_str(), IG_FORMAT_BMP), 0);
    ovtest::writeFile(dir_.file("bad.jpg"), {'n', 'o'});
  }
  QString file(const char* name) const { return QString::fromStdString(dir_.file(name)); }
  ovtest::TempDir dir_;
};

TEST_F(SlidePreparerTest, PreparedSlidesArePlacedForTheirWindow) {
  SlidePreparer preparer;
  preparer.prepare(file("a.png"), QSize(200, 100));
  ovtest::ScopedImage slide(preparer.take(file("a.png"), QSize(200, 100)));
  ASSERT_NE(slide.get(), 0u);
  OV_RECT device{};
  IG_device_rect_get(slide.get(), &device);
  EXPECT_TRUE(device == wipeTargetRect(QSize(400, 300), QSize(200, 100)));
  // Handed over once.
  EXPECT_EQ(preparer.take(file("a.png"), QSize(200, 100)), 0u);
}

TEST_F(SlidePreparerTest, OnlyTheSlideLastAskedForIsKept) {
  SlidePreparer preparer;
  preparer.prepare(file("a.png"), QSize(200, 100));
  preparer.prepare(file("b.bmp"), QSize(200, 100));
  EXPECT_EQ(preparer.take(file("a.png"), QSize(200, 100)), 0u);
  ovtest::ScopedImage b(preparer.take(file("b.bmp"), QSize(200, 100)));
  EXPECT_EQ(ovtest::shapeOf(b.get()), "60x40x8");
  // Another window size is another slide.
  preparer.prepare(file("b.bmp"), QSize(300, 300));
  EXPECT_EQ(preparer.take(file("b.bmp"), QSize(200, 100)), 0u);
  // A file that cannot be loaded gives nothing; the caller leaves it out.
  preparer.prepare(file("bad.jpg"), QSize());
  EXPECT_EQ(preparer.take(file("bad.jpg"), QSize()), 0u);
  EXPECT_EQ(IG_error_check(), 0);
  // Going away with a slide in hand or under way.
  preparer.prepare(file("a.png"), QSize(2000, 2000));
}

}  // namespace
}  // namespace ovshow
