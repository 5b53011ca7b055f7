// Where the crop window shows the picture, the way between the box's pixels and the
// picture's, and the tracker's rules applied in the picture's own pixels.
#include "edit/crop_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "edit/rect_tracker.h"
#include "ovengine/ovengine.h"
#include "test_images.h"

using namespace ovedit;

TEST(CropLayout, ThePictureSitsInTheBoxLessTheMargin) {
  struct Case {
    QSize box, picture;
    bool fit;
    QRect shown;
  };
  // The room of a 400 x 300 box is (15, 15) to (385, 285).
  const Case cases[] = {
      {{400, 300}, {300, 200}, false, {50, 50, 300, 200}},   // fits: actual size, centred
      {{400, 300}, {370, 270}, false, {15, 15, 370, 270}},   // fits exactly
      {{400, 300}, {300, 200}, true, {15, 27, 370, 246}},    // enlarged: 370 x 246.67
      {{400, 300}, {1600, 1200}, false, {20, 15, 360, 270}},  // too large: fitted
      {{400, 300}, {100, 1000}, false, {186, 15, 27, 270}},
      {{400, 300}, {2000, 1}, false, {15, 149, 370, 1}},     // never thinner than a pixel
      {{20, 300}, {300, 200}, false, {}},                     // no room
      {{400, 300}, {0, 0}, false, {}},                        // no picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height()
                                    << (c.fit ? " fitted" : ""));
    const CropLayout layout(c.box, c.picture, c.fit);
    EXPECT_EQ(layout.shown(), c.shown);
  }
}

TEST(CropLayout, AFittedPictureTakesTheEnginesOwnFit) {
  const QSize box(400, 300);
  for (const QSize picture : {QSize(1600, 1200), QSize(120, 500), QSize(333, 111)}) {
    SCOPED_TRACE(testing::Message() << picture.width() << "x" << picture.height());
    ovtest::ScopedImage image(ovtest::makeImage(picture.width(), picture.height(), 8));
    OV_RECT room{CropLayout::kMargin, CropLayout::kMargin, box.width() - CropLayout::kMargin,
                 box.height() - CropLayout::kMargin};
    ASSERT_EQ(IG_display_adjust_aspect(image.get(), &room, 1), 0);
    const QRect shown = CropLayout(box, picture, true).shown();
    EXPECT_EQ(shown, QRect(room.left, room.top, room.right - room.left, room.bottom - room.top));
  }
}

TEST(CropLayout, AtActualSizeTheWayIsAShift) {
  const CropLayout layout({400, 300}, {300, 200}, false);
  EXPECT_EQ(layout.scale(), 1.0);
  EXPECT_EQ(layout.toBox(QRect(20, 30, 100, 60)), QRect(70, 80, 100, 60));
  EXPECT_EQ(layout.toPicture(QRect(70, 80, 100, 60)), QRect(20, 30, 100, 60));
  // A rectangle reaching past the picture is cut at its edges.
  EXPECT_EQ(layout.toPicture(QRect(0, 0, 100, 100)), QRect(0, 0, 50, 50));
  EXPECT_EQ(layout.toPicture(QRect(340, 240, 100, 100)), QRect(290, 190, 10, 10));
  EXPECT_TRUE(layout.toPicture(QRect()).isEmpty());
  EXPECT_TRUE(layout.toBox(QRect()).isEmpty());
}

TEST(CropLayout, AReducedPictureMapsToTheNearestPixelsAndKeepsThinCrops) {
  const CropLayout layout({400, 300}, {1600, 1200}, false);  // shown at (20, 15), 360 x 270
  EXPECT_DOUBLE_EQ(layout.scale(), 0.225);
  EXPECT_EQ(layout.toBox(QRect(0, 0, 1600, 1200)), layout.shown());
  EXPECT_EQ(layout.toPicture(layout.shown()), QRect(0, 0, 1600, 1200));
  EXPECT_EQ(layout.toBox(QRect(400, 400, 800, 400)), QRect(110, 105, 180, 90));
  EXPECT_EQ(layout.toPicture(QRect(110, 105, 180, 90)), QRect(400, 400, 800, 400));
  // One picture column is under a box pixel: still one box pixel wide, and back again.
  EXPECT_EQ(layout.toBox(QRect(800, 0, 1, 1200)), QRect(200, 15, 1, 270));
  EXPECT_EQ(layout.toBox(QRect(1599, 0, 1, 10)).width(), 1);
  EXPECT_EQ(layout.toBox(QRect(1599, 0, 1, 10)).right(), 379);
  EXPECT_EQ(layout.toPicture(QRect(379, 15, 1, 1)).right(), 1599);
}

TEST(PictureRect, TypedSidesMoveOneEdgeOrKeepTheAspect) {
  const QSize picture(300, 200);
  const PictureRect free(picture, 0, 0);
  EXPECT_FALSE(free.fixedAspect());
  EXPECT_EQ(free.withRightEdge(QRect(10, 10, 40, 60), 110), QRect(10, 10, 100, 60));
  EXPECT_EQ(free.withBottomEdge(QRect(10, 10, 40, 60), 500), QRect(10, 10, 40, 190));
  EXPECT_EQ(free.withRightEdge(QRect(10, 10, 40, 60), 11), QRect(10, 10, 1, 60));

  const PictureRect fixed(picture, 4, 6);
  EXPECT_TRUE(fixed.fixedAspect());
  EXPECT_EQ(fixed.withRightEdge(QRect(10, 10, 40, 60), 110), QRect(10, 10, 100, 150));
  // A bottom past the picture: the right edge follows from the height instead.
  EXPECT_EQ(fixed.withRightEdge(QRect(10, 10, 40, 60), 210), QRect(10, 10, 40, 60));
  EXPECT_EQ(fixed.withBottomEdge(QRect(10, 10, 40, 60), 160), QRect(10, 10, 100, 150));
}

TEST(PictureRect, TheAspectShrinksAndTheBestFitFillsThePicture) {
  const PictureRect tall({300, 200}, 4, 6);
  EXPECT_EQ(tall.withAspect(QRect(0, 0, 100, 100)), QRect(0, 0, 67, 100));
  EXPECT_EQ(tall.withAspect(QRect(0, 0, 100, 200)), QRect(0, 0, 100, 150));
  EXPECT_EQ(tall.bestFit(), QRect(0, 0, 133, 200));
  EXPECT_EQ(PictureRect({1600, 1200}, 4, 4).bestFit(), QRect(0, 0, 1200, 1200));
  EXPECT_TRUE(PictureRect({1600, 1200}, 0, 4).bestFit().isEmpty());
  EXPECT_EQ(PictureRect({300, 200}, 0, 0).withAspect(QRect(5, 5, 50, 50)), QRect(5, 5, 50, 50));
}

TEST(PictureRect, ACornerDragKeepsTheAspectToThePixel) {
  using T = TRectTracker;
  const PictureRect fixed({300, 200}, 4, 6);
  struct Case {
    QRect mapped;
    int corner;
    QRect kept;
  };
  const Case cases[] = {
      {{10, 10, 81, 120}, T::kBottomRight, {10, 10, 81, 122}},  // 81 x 1.5 = 121.5
      {{10, 10, 81, 124}, T::kBottomLeft, {10, 10, 81, 122}},
      {{10, 50, 81, 100}, T::kTopLeft, {10, 28, 81, 122}},      // the bottom stays
      {{100, 50, 81, 100}, T::kTopRight, {100, 28, 81, 122}},
      // No room below: the height stops at the picture and the width follows from it.
      {{0, 150, 81, 40}, T::kBottomRight, {0, 150, 33, 50}},
      {{200, 150, 81, 40}, T::kBottomLeft, {248, 150, 33, 50}},
      // Not a corner: as it is.
      {{10, 10, 81, 120}, T::kInterior, {10, 10, 81, 120}},
      {{10, 10, 81, 120}, T::kRight, {10, 10, 81, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    const QRect kept = fixed.keepAspect(c.mapped, c.corner);
    EXPECT_EQ(kept, c.kept);
  }
  EXPECT_EQ(PictureRect({300, 200}, 0, 0).keepAspect(QRect(1, 2, 30, 40), T::kBottomRight),
            QRect(1, 2, 30, 40));
}
