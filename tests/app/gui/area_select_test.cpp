// The main view's selection: defined by dragging the rubber band in its mouse mode, clamped
// to the picture, drawn as a moving dotted outline over the view, following zoom and scroll,
// and ended by a new picture or a change of size.
#include "edit/area_select.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QTimer>

#include "documents/fit_rules.h"
#include "documents/image_view.h"
#include "ovengine/ovengine.h"
#include "platform/qt_host.h"
#include "test_images.h"
#include "tools/mouse_mode.h"
#include "tools/mouse_tools.h"
#include "tools/selection_tool.h"

using ovedit::TAreaSelect;

namespace {

// A 300 x 200 picture at actual size in a 400 x 300 view: its pixel (x, y) shows at
// (x + 50, y + 50).
class AreaSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_.setFrameShape(QFrame::NoFrame);
    view_.resize(400, 300);
    view_.show();
    view_.setOverlay([this](QPainter& p) { selection_.paint(p); });
    QObject::connect(&view_, &ovdocs::ImageView::pictureMoved, &selection_, &TAreaSelect::resync);
    QObject::connect(&selection_, &TAreaSelect::repaintNeeded, &view_,
                     [this](const QRect& area) { view_.viewport()->update(area.adjusted(-1, -1, 1, 1)); });
    load(300, 200);
    picture_ = shown();
  }
  void TearDown() override {
    tools_.setTool(nullptr);
    host_.remove(window_);
  }
  OV_HWND registerView() {
    return view_.attach(host_);
  }
  void load(int width, int height) {
    ovdocs::TIMAGEINFO info;
    info.width = width;
    info.height = height;
    info.bitsPerPixel = 24;
    slots_.install(0, ovtest::makeImage(width, height, 24), info);
    ovdocs::fitIntoView(slots_[0], view_.target(), OV_FIT_ACTUAL_SIZE, slots_[0].info);
    slots_.announceReplaced(0);
  }
  QImage shown() {
    QApplication::processEvents();
    return view_.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* w = view_.viewport();
    QMouseEvent event(type, at, w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }
  // In the selection mode: a press at `from`, a move and the release at `to`.
  void drag(QPoint from, QPoint to) {
    tools_.setTool(std::make_unique<ovtools::SelectionTool>(selection_, view_.windowId(),
                                                            slots_[0].image));
    QTimer::singleShot(0, [this, to] {
      send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
      send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    });
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();
  }
  static OV_RECT rectOf(int l, int t, int r, int b) { return OV_RECT{l, t, r, b}; }
  static void expectRect(const std::optional<OV_RECT>& got, OV_RECT want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->left, want.left);
    EXPECT_EQ(got->top, want.top);
    EXPECT_EQ(got->right, want.right);
    EXPECT_EQ(got->bottom, want.bottom);
  }
  int differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }

  ovplatform::QtHost host_;
  ovdocs::ImageSlots slots_;
  ovdocs::ImageView view_{slots_};
  OV_HWND window_ = registerView();
  TAreaSelect selection_{slots_, window_};
  ovtools::MouseTools tools_{view_, slots_};
  QImage picture_;
};

TEST_F(AreaSelectTest, ADragInTheModeSelectsThePicturesPixelsAndEndsTheMode) {
  int changed = 0;
  QObject::connect(&selection_, &TAreaSelect::changed, [&] { ++changed; });
  drag({70, 80}, {170, 140});
  expectRect(selection_.rect(), rectOf(20, 30, 119, 89));
  EXPECT_EQ(selection_.size(), QSize(100, 60));
  EXPECT_EQ(selection_.outline(), QRect(QPoint(70, 80), QPoint(169, 139)));
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(tools_.mode(), ovtools::kModeNormal);

  // Beyond the picture's edges: clamped to it, whichever way the band was dragged.
  drag({390, 290}, {10, 20});
  expectRect(selection_.rect(), rectOf(0, 0, 299, 199));

  // A click without a drag selects nothing; get and size then give the whole picture.
  drag({100, 100}, {100, 100});
  EXPECT_FALSE(selection_.rect().has_value());
  OV_RECT all{};
  EXPECT_FALSE(selection_.get(all));
  EXPECT_EQ(all.right, 299);
  EXPECT_EQ(all.bottom, 199);
  EXPECT_EQ(selection_.size(), QSize(300, 200));
}

TEST_F(AreaSelectTest, TheOutlineShowsMovesAndGoesWithClear) {
  selection_.set(OV_RECT{70, 80, 170, 140});
  const QImage first = shown();
  int onOutline = 0;
  for (int x = 70; x < 170; ++x) onOutline += first.pixel(x, 80) != picture_.pixel(x, 80);
  EXPECT_GT(onOutline, 60);
  EXPECT_EQ(first.pixel(120, 110), picture_.pixel(120, 110));  // inside: the picture

  // A tick later the dots have moved; nothing else changed.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < TAreaSelect::kBlinkMs + 100) QApplication::processEvents(QEventLoop::AllEvents, 20);
  const QImage second = shown();
  EXPECT_GT(differing(first, second), 50);
  EXPECT_EQ(differing(second, picture_), differing(first, picture_));

  selection_.clear();
  EXPECT_EQ(differing(shown(), picture_), 0);
}

TEST_F(AreaSelectTest, TheSelectionFollowsZoomAndEndsWithANewPictureOrSize) {
  selection_.set(OV_RECT{70, 80, 170, 140});
  int changed = 0;
  QObject::connect(&selection_, &TAreaSelect::changed, [&] { ++changed; });

  // Zoomed to half: the same pixels, drawn where they are shown now.
  const OV_RECT half{0, 0, 150, 100};
  ASSERT_EQ(IG_device_rect_set(slots_[0].image, &half), 0);
  view_.refresh();
  expectRect(selection_.rect(), rectOf(20, 30, 119, 89));
  EXPECT_EQ(selection_.outline(), QRect(QPoint(10, 15), QPoint(59, 44)));
  EXPECT_EQ(changed, 1);

  // An edit that keeps the size keeps it; one that changes the size ends it.
  slots_.RedisplaySlot(0, false);
  EXPECT_TRUE(selection_.rect().has_value());
  ASSERT_EQ(IG_IP_rotate_multiple_90(slots_[0].image, 1), 0);
  slots_.RedisplaySlot(0, true);
  EXPECT_FALSE(selection_.rect().has_value());

  selection_.set(OV_RECT{0, 0, 40, 40});
  ASSERT_TRUE(selection_.rect().has_value());
  load(300, 200);
  EXPECT_FALSE(selection_.rect().has_value());
}

}  // namespace
