// The brush outline watch over a real widget and the real pointer position.
#include "tools/outline_timer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>

using namespace ovtools;

namespace {

// Runs the event loop until `done` holds or two seconds have passed.
bool waitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace

TEST(OutlineTimer, ErasesTheLastOutlineOnceThePointerLeavesTheView) {
  QWidget view;
  view.setGeometry(100, 100, 200, 150);
  view.show();
  QApplication::processEvents();
  OutlineTimer timer(&view);
  int airBrush = 0, clone = 0;
  QCursor::setPos(view.mapToGlobal(QPoint(50, 50)));
  timer.outlineDrawn(true, [&airBrush] { ++airBrush; });
  timer.outlineDrawn(true, [&clone] { ++clone; });  // the last tool to draw owns the outline
  EXPECT_TRUE(timer.isRunning());
  QApplication::processEvents();
  // Over the view the outline stays.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 2 * OutlineTimer::kIntervalMs) QApplication::processEvents();
  EXPECT_EQ(clone, 0);
  EXPECT_TRUE(timer.isRunning());

  QCursor::setPos(view.mapToGlobal(QPoint(400, 50)));
  ASSERT_TRUE(waitFor([&clone] { return clone == 1; }));
  EXPECT_EQ(airBrush, 0);
  EXPECT_FALSE(timer.isRunning());
  // Erased once only.
  timer.eraseNow();
  EXPECT_EQ(clone, 1);

  // eraseNow erases at once; a tool that drew no outline stops the timer with nothing to erase.
  timer.outlineDrawn(true, [&airBrush] { ++airBrush; });
  timer.eraseNow();
  EXPECT_EQ(airBrush, 1);
  timer.outlineDrawn(true, [&airBrush] { ++airBrush; });
  timer.outlineDrawn(false, [&airBrush] { ++airBrush; });
  EXPECT_FALSE(timer.isRunning());
  timer.eraseNow();
  EXPECT_EQ(airBrush, 1);
}
