// The fit commands, zooming and the zoom the view shows, on a scripted 800 x 600 window.
#include "documents/view_zoom.h"

#include <gtest/gtest.h>

#include "ovengine/ovengine.h"
#include "scripted_host.h"

using namespace ovdocs;

namespace {

class ViewZoomTest : public ::testing::Test {
 protected:
  void show(int width, int height) {
    slots_.clearSlot(0);
    ASSERT_EQ(IG_image_create_DIB_ex(width, height, 24, 0, nullptr, &slots_[0].image), 0);
    slots_[0].info.fileName = "/tmp/picture.bmp";
    slots_[0].info.width = width;
    slots_[0].info.height = height;
  }
  static constexpr OV_HWND kWindow = ovtest::ScriptedHost::kWindow;
  const QSize client_{800, 600};
  ovtest::ScriptedHost host_{800, 600};
  ImageSlots slots_;
  FitSettings fit_;
  ViewZoom zoom_{slots_, fit_};
};

}  // namespace

TEST_F(ViewZoomTest, FitCommandsSetTheSettingsAndTheZoom) {
  show(1600, 400);
  zoom_.setZoomToolValue(37);
  ASSERT_TRUE(zoom_.fitCommand(1, kWindow, client_));  // "&Shrink Fit"
  EXPECT_TRUE(fit_.shrinkLarge);
  EXPECT_FALSE(fit_.fitAll);
  EXPECT_DOUBLE_EQ(slots_[0].info.zoom, 50.0);
  EXPECT_EQ(slots_[0].deviceRect.top, 200);
  EXPECT_DOUBLE_EQ(zoom_.CurrentZoomPercent(kWindow, client_), 50.0);
  EXPECT_EQ(zoom_.zoomToolValue(), 100);
  EXPECT_DOUBLE_EQ(slots_.currentInfo.zoom, 50.0);

  ASSERT_TRUE(zoom_.fitCommand(0, kWindow, client_));  // "&Actual Size"
  EXPECT_FALSE(fit_.shrinkLarge);
  EXPECT_FALSE(fit_.fitAll);
  EXPECT_DOUBLE_EQ(slots_[0].info.zoom, 100.0);
  EXPECT_EQ(slots_[0].deviceRect.left, 0);
  EXPECT_EQ(slots_[0].deviceRect.right, 1600);

  show(400, 300);
  ASSERT_TRUE(zoom_.fitCommand(2, kWindow, client_));  // "&Fits All" enlarges
  EXPECT_TRUE(fit_.fitAll);
  EXPECT_DOUBLE_EQ(slots_[0].info.zoom, 200.0);
  slots_.clearSlot(0);
  EXPECT_FALSE(zoom_.fitCommand(1, kWindow, client_));
}

TEST_F(ViewZoomTest, ZoomToolStepsAndTheShownZoom) {
  show(400, 300);
  ASSERT_TRUE(zoom_.ZoomTo(kWindow, client_, 200));
  EXPECT_DOUBLE_EQ(slots_[0].info.zoom, 200.0);
  EXPECT_EQ(slots_[0].info.zoomWhole, 200);
  EXPECT_EQ(slots_[0].info.zoomRect.right, 400);  // the whole image is visible
  zoom_.setZoomToolValue(5);
  ASSERT_TRUE(zoom_.ZoomIn(kWindow, client_));
  EXPECT_EQ(zoom_.zoomToolValue(), 6);
  EXPECT_EQ(slots_[0].deviceRect.right - slots_[0].deviceRect.left, 24);
  ASSERT_TRUE(zoom_.ZoomOut(kWindow, client_));
  ASSERT_TRUE(zoom_.ZoomOut(kWindow, client_));
  EXPECT_EQ(zoom_.zoomToolValue(), 4);
  EXPECT_EQ(slots_[0].deviceRect.right - slots_[0].deviceRect.left, 16);
}

TEST_F(ViewZoomTest, RectangleZoomFillsTheImageSizeAtActualSizeElseTheView) {
  show(400, 300);
  ASSERT_TRUE(zoom_.fitCommand(0, kWindow, client_));  // actual size, centred at (200, 150)
  // Window (200, 150)-(300, 225) shows image pixels 0..100 x 0..75; at zoom 100 they fill the
  // image's own 400 x 300: four times larger.
  ASSERT_TRUE(zoom_.zoomToRectangle(kWindow, client_, OV_RECT{200, 150, 300, 225}));
  EXPECT_DOUBLE_EQ(slots_[0].info.zoom, 400.0);
  EXPECT_EQ(zoom_.zoomToolValue(), 400);
  EXPECT_EQ(slots_[0].deviceRect.left, 0);
  EXPECT_EQ(slots_[0].info.zoomRect.right, 300);
  // Now the zoom is not 100: the selection fills the 800 x 600 view.
  ASSERT_TRUE(zoom_.zoomToRectangle(kWindow, client_, OV_RECT{0, 0, 400, 300}));
  EXPECT_DOUBLE_EQ(slots_[0].info.zoom, 800.0);
}
