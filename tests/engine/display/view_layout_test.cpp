// Fit, zoom, placement and scrolling of an image in its view.
#include "display/view_layout.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

std::string str(const OV_RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

}  // namespace

TEST(ViewLayout, FitUsesTheWidthUnlessTheHeightOverflows) {
  struct Case {
    Extent image, view;
    const char* device;
  } cases[] = {
      {{1600, 400}, {800, 600}, "0,200,800,400"},  // half size, centred vertically
      {{400, 1600}, {800, 600}, "325,0,475,600"},  // the height limits: 37.5 %
      {{400, 300}, {800, 600}, "0,0,800,600"},     // small images are enlarged
      {{3, 1}, {10, 10}, "0,3,10,6"},              // 3.33 rounds to 3
      {{0, 5}, {800, 600}, "0,0,0,0"},
      {{5, 5}, {0, 600}, "0,0,0,0"},
  };
  for (const Case& c : cases) EXPECT_EQ(str(fitToView(c.image, c.view)), c.device);
}

TEST(ViewLayout, PlacementCentresSmallSidesAndKeepsLargeOnesCoveringTheView) {
  struct Case {
    OV_RECT device;
    const char* placed;
  } cases[] = {
      {{0, 0, 400, 300}, "200,150,600,450"},       // actual size of a small image
      {{0, 0, 1600, 300}, "0,150,1600,450"},       // wide: starts at the left edge
      {{-1000, 0, 600, 300}, "-800,150,800,450"},  // scrolled past the end: pulled back
      {{50, -20, 1650, 1580}, "0,-20,1600,1580"},  // a gap at the left is closed
  };
  for (const Case& c : cases) EXPECT_EQ(str(placeInView(c.device, {800, 600})), c.placed);
}

TEST(ViewLayout, ZoomKeepsThePointAtTheCentre) {
  // A 1000 x 1000 image at actual size in a 200 x 200 view, scrolled to show 400..600.
  const OV_RECT device{-400, -400, 600, 600};
  EXPECT_EQ(str(zoomInView(device, {1000, 1000}, 200, {200, 200})), "-900,-900,1100,1100");
  EXPECT_EQ(str(zoomInView(device, {1000, 1000}, 10, {200, 200})), "50,50,150,150");
  // A tiny zoom still leaves one pixel; a bad percentage changes nothing.
  EXPECT_EQ(str(zoomInView(device, {1000, 1000}, 0.001, {200, 200})), "99,99,100,100");
  EXPECT_EQ(str(zoomInView(device, {1000, 1000}, 0, {200, 200})), str(device));
}

TEST(ViewLayout, ZoomToSelectionFillsTheTargetFromTheSelectionsCorner) {
  // Image pixels 100..200 x 50..100 of a 1000 x 500 image into a 400 x 400 target: the width
  // limits (x4), so the image becomes 4000 x 2000 with pixel (100, 50) at the origin.
  EXPECT_EQ(str(zoomToSelection({1000, 500}, {100, 50, 200, 100}, {400, 400}, {400, 400})),
            "-400,-200,3600,1800");
  EXPECT_EQ(str(zoomToSelection({1000, 500}, {100, 50, 100, 100}, {400, 400}, {400, 400})),
            "0,0,0,0");
}

TEST(ViewLayout, ScrollBarsAndScrollCodes) {
  const OV_RECT device{-100, 0, 1500, 300};  // 1600 wide in an 800 x 600 view
  const Extent view{800, 600};
  const ScrollBar h = scrollBar(device, view, Axis::kHorizontal);
  EXPECT_EQ(h.position, 100);
  EXPECT_EQ(h.maximum, 800);
  EXPECT_EQ(h.page, 800);
  EXPECT_EQ(scrollBar(device, view, Axis::kVertical).maximum, 0);

  struct Case {
    int32_t code, thumb, left;
  } cases[] = {
      {kLineDown, 0, -180},  {kLineUp, 0, -20},   {kPageDown, 0, -800}, {kPageUp, 0, 0},
      {kThumbTrack, 500, -500}, {kThumbPosition, 9999, -800}, {kTop, 0, 0}, {kBottom, 0, -800},
      {kEndScroll, 0, -100},  {42, 0, -100},
  };
  for (const Case& c : cases) {
    const OV_RECT r = scrollInView(device, view, Axis::kHorizontal, c.code, c.thumb);
    EXPECT_EQ(r.left, c.left) << "code " << c.code;
    EXPECT_EQ(r.right - r.left, 1600);
  }
  // Nothing to scroll when the image fits.
  EXPECT_EQ(str(scrollInView(device, view, Axis::kVertical, kPageDown, 0)), str(device));
}
