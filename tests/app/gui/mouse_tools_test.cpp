// The mouse tools of the image display window, driven by scripted mouse events: the zoom
// tool's clicks, tools that end themselves or are ended by a new picture, and a tool replaced
// while it still handles its event. Also the view showing the slots' announcements alone.
#include "tools/mouse_tools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>
#include <vector>

#include "documents/image_view.h"
#include "documents/main_view_zoom.h"
#include "ovengine/ovengine.h"
#include "platform/qt_host.h"
#include "test_images.h"
#include "tools/zoom_tool.h"

using namespace ovtools;
using ovdocs::ImageSlots;

namespace {

class MouseToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_.attach(host_);
    view_.resize(600, 400);
    view_.show();
    QApplication::processEvents();
    QObject::connect(&tools_, &MouseTools::modeChanged,
                     [this](int mode) { modes_.push_back(mode); });
  }
  void TearDown() override {
    tools_.setTool(nullptr);
    host_.remove(view_.windowId());
  }
  // A 300 x 200 picture in slot 0, shown at actual size.
  void load() {
    ovdocs::TIMAGEINFO info;
    info.fileName = "/pictures/a.png";
    info.width = 300;
    info.height = 200;
    info.bitsPerPixel = 24;
    slots_.install(0, ovtest::makeImage(300, 200, 24), info);
    ovdocs::fitIntoView(slots_[0], view_.target(), OV_FIT_ACTUAL_SIZE, slots_[0].info);
    slots_.announceReplaced(0);
  }
  void press(Qt::MouseButton button, QPoint at = {10, 10}) {
    QWidget* w = view_.viewport();
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(QPointF(at)), button, button,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(QPointF(at)), button,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
  }
  QImage painted() {
    view_.viewport()->repaint();
    return *view_.backing();
  }

  ovplatform::QtHost host_;
  ImageSlots slots_;
  ovdocs::ImageView view_{slots_};
  ovdocs::FitSettings fit_{true, false};
  ovdocs::MainViewZoom zoom_{slots_, view_, fit_};
  MouseTools tools_{view_, slots_};
  std::vector<int> modes_;
};

// Counts what reaches it; ends itself on a right click, or replaces itself on a middle one
// and then still uses its own state, as a handler running a nested event loop would.
class CountingTool : public MouseTool {
 public:
  CountingTool(MouseTools& tools, int& presses) : tools_(tools), presses_(presses) {}
  int mode() const override { return kModeDefineSelection; }
  void press(QPoint, Qt::MouseButton button) override {
    ++presses_;
    if (button == Qt::RightButton) finish();
    if (button == Qt::MiddleButton) {
      tools_.setTool(nullptr);
      mark_ = 7;  // this object must still be alive
    }
  }
  void release(QPoint, Qt::MouseButton) override { ++releases; }
  int releases = 0;

 private:
  MouseTools& tools_;
  int& presses_;
  int mark_ = 0;
};

TEST_F(MouseToolsTest, TheZoomToolStepsByClicksAndGivesTheFitSettingsBack) {
  load();
  tools_.setTool(std::make_unique<ZoomTool>(zoom_));
  EXPECT_EQ(tools_.mode(), kModeZoom);
  EXPECT_EQ(view_.viewport()->cursor().shape(), Qt::CrossCursor);
  press(Qt::LeftButton);
  EXPECT_EQ(slots_[0].info.zoomWhole, 110);
  press(Qt::LeftButton);
  EXPECT_EQ(slots_[0].info.zoomWhole, 121);
  press(Qt::RightButton);
  EXPECT_EQ(slots_[0].info.zoomWhole, 109);  // 121 less a tenth, rounded
  fit_ = {false, true};
  tools_.setTool(nullptr);
  EXPECT_EQ(fit_.shrinkLarge, true);
  EXPECT_EQ(fit_.fitAll, false);
  EXPECT_EQ(modes_, (std::vector<int>{kModeZoom, kModeNormal}));
  EXPECT_EQ(view_.viewport()->cursor().shape(), Qt::ArrowCursor);
  press(Qt::LeftButton);  // no tool: clicks do not zoom
  EXPECT_EQ(slots_[0].info.zoomWhole, 109);
}

TEST_F(MouseToolsTest, AToolThatIsDoneEndsAfterItsEvent) {
  int presses = 0;
  auto tool = std::make_unique<CountingTool>(tools_, presses);
  CountingTool* counting = tool.get();
  tools_.setTool(std::move(tool));
  press(Qt::LeftButton);
  EXPECT_EQ(counting->releases, 1);
  EXPECT_EQ(tools_.mode(), kModeDefineSelection);
  press(Qt::RightButton);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(tools_.tool(), nullptr);
  EXPECT_EQ(modes_, (std::vector<int>{kModeDefineSelection, kModeNormal}));
}

TEST_F(MouseToolsTest, AToolReplacedWhileItHandlesItsEventLivesUntilItReturns) {
  int presses = 0;
  tools_.setTool(std::make_unique<CountingTool>(tools_, presses));
  press(Qt::MiddleButton);  // the address sanitizer catches a tool deleted too early
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(tools_.tool(), nullptr);
}

TEST_F(MouseToolsTest, ANewPictureInTheMainViewEndsTheTool) {
  int presses = 0;
  tools_.setTool(std::make_unique<CountingTool>(tools_, presses));
  slots_.announceReplaced(5);  // a cell: the main view's tool stays
  EXPECT_EQ(tools_.mode(), kModeDefineSelection);
  load();
  EXPECT_EQ(tools_.mode(), kModeNormal);
  tools_.setTool(std::make_unique<CountingTool>(tools_, presses));
  int hints = 0;
  QObject::connect(&tools_, &MouseTools::hintCleared, [&hints] { ++hints; });
  tools_.cancelAll();
  EXPECT_EQ(tools_.mode(), kModeNormal);
  EXPECT_EQ(hints, 1);
}

TEST_F(MouseToolsTest, TheViewShowsWhatTheSlotsAnnounceAndNothingElse) {
  view_.setViewColour(QColor(10, 20, 30));
  EXPECT_EQ(painted().pixelColor(5, 5), QColor(10, 20, 30));
  load();
  // The new picture got the view's background and shows, centred at actual size.
  OV_RGB background{};
  IG_display_desktop_pattern_get(slots_[0].image, nullptr, nullptr, &background, nullptr);
  EXPECT_EQ(background.r, 10);
  EXPECT_EQ(background.b, 30);
  const QImage before = painted();
  const QPoint inside(200, 200);
  EXPECT_NE(before.pixelColor(inside), QColor(10, 20, 30));
  // An edit: the picture is mirrored, announced, and the view shows the mirror: window
  // column x now shows what column 2 * left + 299 - x showed.
  ASSERT_EQ(IG_IP_flip(slots_[0].image, 0), 0);
  slots_.RedisplaySlot(0, false);
  const QImage after = painted();
  EXPECT_NE(after.pixelColor(inside), before.pixelColor(inside));
  const int left = slots_[0].deviceRect.left;
  EXPECT_EQ(after.pixelColor(inside), before.pixelColor(2 * left + 299 - inside.x(), inside.y()));
  // Cleared: the background alone.
  slots_.clearSlot(0);
  EXPECT_EQ(painted().pixelColor(inside), QColor(10, 20, 30));
}

}  // namespace
