// Fit method, fitted zoom and zoom tool steps.
#include "documents/fit_rules.h"

#include <gtest/gtest.h>

using namespace ovdocs;

TEST(FitRules, MethodAndZoomForTheViewSize) {
  struct Case {
    QSize image;
    FitSettings fit;
    int method;
    double zoom;  // of a fitted image
  } cases[] = {
      {{400, 300}, {true, false}, OV_FIT_ACTUAL_SIZE, 200},
      {{400, 300}, {false, true}, OV_FIT_TO_WINDOW, 200},
      {{1600, 400}, {true, false}, OV_FIT_TO_WINDOW, 50},
      {{1600, 400}, {false, false}, OV_FIT_ACTUAL_SIZE, 50},
      {{400, 1600}, {true, false}, OV_FIT_TO_WINDOW, 37.5},
      {{400, 1600}, {false, true}, OV_FIT_TO_WINDOW, 37.5},
  };
  // For an 800 × 600 view, the fitted zoom is the smaller of the two ratios. For example, 400 ×
  // 1600 gives min(200 %, 37.5 %) = 37.5 %.
  const QSize view(800, 600);
  for (const Case& c : cases) {
    EXPECT_EQ(chooseFitMethod(c.image, view, c.fit), c.method) << c.image.width();
    EXPECT_DOUBLE_EQ(fitZoomPercent(c.image, view), c.zoom) << c.image.width();
  }
}

TEST(FitRules, ZoomStepsAreATenthAtLeastOne) {
  // A step is a tenth of the zoom, rounded and at least 1: 5 steps by 1, 100 steps by 10, and
  // stepping out from 1 stays at 1.
  EXPECT_EQ(zoomStepIn(5), 6);
  EXPECT_EQ(zoomStepOut(5), 4);
  EXPECT_EQ(zoomStepIn(100), 110);
  EXPECT_EQ(zoomStepOut(100), 90);
  EXPECT_EQ(zoomStepIn(15), 17);  // 1.5 rounds to 2
  EXPECT_EQ(zoomStepOut(1), 1);   // never below 1 %
}
