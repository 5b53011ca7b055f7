// The start-up splash: borderless, above the others, centred, with the hourglass, gone (and
// freed) when its time is up.
#include "shell/splash_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>

TEST(SplashWindow, ShowsCentredOnTopAndFreesItselfWhenTimeIsUp) {
  QElapsedTimer waited;  // from before the splash, so a slow machine cannot make it look early
  waited.start();
  QPointer<ovshell::SplashWindow> splash = ovshell::showSplash(100);
  ASSERT_TRUE(splash);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(splash->cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(splash->geometry().center(), QApplication::primaryScreen()->geometry().center());
  // The white title lies on the dark background.
  const QImage drawn = splash->grab().toImage();
  int white = 0;
  for (int y = 50; y < 100; ++y)
    for (int x = 0; x < drawn.width(); ++x) white += qGray(drawn.pixel(x, y)) > 220;
  EXPECT_GT(white, 100);
  EXPECT_LT(qGray(drawn.pixel(5, 5)), 100);

  while (splash && waited.elapsed() < 3000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_FALSE(splash);
  EXPECT_GE(waited.elapsed(), 100);
}
