// What is drawn over the image display window: device-context drawing reaches the screen
// without the picture being rendered again, inverted figures outlive a new rendering of the
// picture under them, and a drag runs in its own mouse loop (keys wait, a window that goes
// away ends it as a release).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <vector>

#include "documents/fit_rules.h"
#include "documents/image_view.h"
#include "ovengine/ovengine.h"
#include "platform/mouse_loop.h"
#include "platform/qt_host.h"
#include "test_images.h"

namespace {

class ViewOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_.attach(host_);
    view_.resize(400, 300);
    view_.show();
    ovdocs::TIMAGEINFO info;
    info.width = 300;
    info.height = 200;
    info.bitsPerPixel = 24;
    slots_.install(0, ovtest::makeImage(300, 200, 24), info);
    ovdocs::fitIntoView(slots_[0], view_.target(), OV_FIT_ACTUAL_SIZE, slots_[0].info);
    slots_.announceReplaced(0);
    picture_ = shown();
  }
  void TearDown() override { host_.remove(view_.windowId()); }

  // What the screen shows of the view.
  QImage shown() {
    QApplication::processEvents();
    return view_.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* w = view_.viewport();
    QMouseEvent event(type, at, w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }
  OV_HOST host() const {
    OV_HOST table{};
    IG_host_get(&table);
    return table;
  }
  // Pixels of `image` that differ from the picture as rendered.
  int changed(const QImage& image) const {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != picture_.pixel(x, y);
    return n;
  }

  ovplatform::QtHost host_;
  ovdocs::ImageSlots slots_;
  ovdocs::ImageView view_{slots_};
  QImage picture_;
};

// Inverted figures lie over the picture: rendering the picture again leaves them, and drawing
// the same figure again takes it away.
TEST_F(ViewOverlayTest, AnInvertedFigureShowsAtOnceOutlivesRenderingAndGoesWhenDrawnAgain) {
  const OV_HOST table = host();
  OV_DC* dc = table.get_dc(table.ctx, view_.windowId());
  ASSERT_NE(dc, nullptr);
  const OV_RECT frame{20, 30, 120, 90};
  dc->invert_frame(dc->ctx, &frame, 0);
  const QImage drawn = shown();
  EXPECT_NE(drawn.pixel(20, 60), picture_.pixel(20, 60));  // the left side, inverted
  EXPECT_EQ(drawn.pixel(60, 60), picture_.pixel(60, 60));  // inside: untouched
  EXPECT_EQ(changed(drawn), 2 * (100 + 60) - 4);  // exactly the frame's own pixels

  // Rendering the picture under it again (an invalidation, a new value of some pixels).
  table.invalidate(table.ctx, view_.windowId(), &frame, 1);
  EXPECT_EQ(shown(), drawn);
  view_.invalidate();
  EXPECT_EQ(shown(), drawn);

  dc->invert_frame(dc->ctx, &frame, 0);
  EXPECT_EQ(changed(shown()), 0);
}

TEST_F(ViewOverlayTest, TheRubberBandShowsWhileDraggedAndGoesWithTheRelease) {
  struct Result {
    bool done = false;
    OV_RECT rect{};
  } result;
  QImage during;
  // The engine draws the band once it took the move: the picture is taken a turn later.
  QTimer::singleShot(0, [&] {
    send(QEvent::MouseMove, {150, 120}, Qt::NoButton, Qt::LeftButton);
    QTimer::singleShot(0, [&] {
      during = shown();
      send(QEvent::MouseButtonRelease, {160, 130}, Qt::LeftButton, Qt::NoButton);
    });
  });
  ASSERT_EQ(IG_GUI_select_track_mouse(
                slots_[0].image, view_.windowId(), OV_POINT{40, 50},
                [](void* user, OV_IMAGE, OV_HWND, const OV_RECT* r) {
                  auto* out = static_cast<Result*>(user);
                  out->done = true;
                  out->rect = *r;
                },
                &result),
            0);
  int leftSide = 0;  // the band is dotted: one pixel in three
  for (int y = 51; y < 119; ++y) leftSide += during.pixel(40, y) != picture_.pixel(40, y);
  EXPECT_GT(leftSide, 15);
  EXPECT_GT(changed(during), 100);
  EXPECT_EQ(changed(shown()), 0);  // erased
  ASSERT_TRUE(result.done);
  EXPECT_EQ(result.rect.left, 40);
  EXPECT_EQ(result.rect.top, 50);
  EXPECT_EQ(result.rect.right, 160);
  EXPECT_EQ(result.rect.bottom, 130);
}

TEST_F(ViewOverlayTest, KeysWaitForTheDragAndAHiddenWindowEndsItAsARelease) {
  QWidget other;
  other.show();
  std::vector<int> keys;
  struct KeySpy : QObject {
    std::vector<int>* keys;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) keys->push_back(static_cast<QKeyEvent*>(e)->key());
      return false;
    }
  } spy;
  spy.keys = &keys;
  other.installEventFilter(&spy);

  std::vector<OV_MSG> messages;
  bool runningDuring = false;
  {
    ovplatform::MouseLoop loop(view_.viewport());
    QTimer::singleShot(0, [&] {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
      QApplication::sendEvent(&other, &key);
      send(QEvent::MouseMove, {70, 80}, Qt::NoButton, Qt::LeftButton);
      runningDuring = ovplatform::MouseLoop::running();
      view_.hide();
    });
    OV_MSG m{};
    while (loop.next(m)) messages.push_back(m);
    EXPECT_TRUE(keys.empty());
  }
  QApplication::processEvents();
  EXPECT_EQ(keys, std::vector<int>{Qt::Key_A});  // delivered once the drag was over
  EXPECT_TRUE(runningDuring);
  EXPECT_FALSE(ovplatform::MouseLoop::running());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, uint32_t{OV_WM_MOUSEMOVE});
  EXPECT_EQ(messages[1].message, uint32_t{OV_WM_LBUTTONUP});
  EXPECT_EQ(messages[1].lparam, messages[0].lparam);  // where the pointer was last
  EXPECT_EQ(messages[1].wparam & OV_MK_LBUTTON, 0u);
}

}  // namespace
