// The oil paint dialog's level, the reduced copy its preview paints and the smaller brush
// that copy takes, with the rule's boundaries at 0.75 and 1.5.
#include "tools/oil_paint_model.h"

#include <gtest/gtest.h>

using namespace ovtools;

namespace {

TEST(OilPaintModel, LevelStartsAtFiveWithinOneToAHundred) {
  OilPaintModel model;
  EXPECT_EQ(model.level(), 5);
  EXPECT_EQ(model.brush(), 5u);
  const struct {
    int set, level;
  } cases[] = {{1, 1}, {100, 100}, {0, 1}, {-4, 1}, {101, 100}, {37, 37}};
  for (const auto& c : cases) {
    model.setLevel(c.set);
    EXPECT_EQ(model.level(), c.level) << c.set;
  }
}

TEST(OilPaintModel, TheCopyIsFittedIntoThePanelOnlyWhenThePictureIsLarger) {
  const struct {
    QSize picture, panel, copy;
    bool reduced;
  } cases[] = {
      {{4000, 3000}, {400, 300}, {400, 300}, true}, {{4000, 2000}, {400, 300}, {400, 200}, true},
      {{1000, 4000}, {400, 300}, {75, 300}, true},  {{500, 100}, {400, 300}, {400, 80}, true},
      {{300, 500}, {400, 300}, {180, 300}, true},  // taller only
      {{10, 100000}, {400, 300}, {1, 300}, true},  // a side never drops to 0
      {{300, 200}, {400, 300}, {300, 200}, false},  {{400, 300}, {400, 300}, {400, 300}, false},
      {{4000, 3000}, {0, 0}, {4000, 3000}, false},  // a panel without area
      {{0, 0}, {400, 300}, {0, 0}, false},
  };
  for (const auto& c : cases) {
    const OilPreviewFit fit = OilPaintModel::fitPreview(c.picture, c.panel);
    EXPECT_EQ(fit.size, c.copy) << c.picture.width() << "x" << c.picture.height();
    EXPECT_EQ(fit.reduced(), c.reduced) << c.picture.width() << "x" << c.picture.height();
  }
  EXPECT_DOUBLE_EQ(OilPaintModel::fitPreview({4000, 3000}, {400, 300}).scale(), 0.1);
  EXPECT_DOUBLE_EQ(OilPaintModel::fitPreview({300, 200}, {400, 300}).scale(), 1.0);
}

TEST(OilPaintModel, LevelFiveOnAPictureTenTimesThePanelPaintsWithOne) {
  OilPaintModel model;
  const OilPreviewFit fit = OilPaintModel::fitPreview({4000, 3000}, {400, 300});
  EXPECT_EQ(model.previewBrush(fit), 1u);
  model.setLevel(50);
  EXPECT_EQ(model.previewBrush(fit), 5u);
  EXPECT_EQ(model.brush(), 50u);  // OK paints the picture itself at the level
}

TEST(OilPaintModel, PreviewBrushBoundaries) {
  const struct {
    int level, copyWidth, pictureWidth;
    uint32_t brush;
  } cases[] = {
      {1, 74, 100, 1},    // 0.74
      {1, 3, 4, 1},       // 0.75 exactly rounds to 1
      {3, 1, 4, 1},       // 0.75
      {15, 1, 20, 1},     // 0.75, though 15 x 0.05 is not exact in floating point
      {1, 76, 100, 2},    // just above 0.75
      {2, 74, 100, 2},    // 1.48
      {2, 3, 4, 2},       // 1.5 rounds to 2
      {3, 3, 4, 2},       // 2.25
      {7, 1, 2, 4},       // 3.5 rounds up
      {100, 1, 4000, 1},  // 0.025
      {100, 10, 10, 100},
  };
  for (const auto& c : cases) {
    const OilPreviewFit fit{QSize(c.copyWidth, 1), c.pictureWidth};
    EXPECT_EQ(OilPaintModel::previewBrush(c.level, fit), c.brush)
        << c.level << " x " << c.copyWidth << "/" << c.pictureWidth;
  }
}

}  // namespace
