/*
 * Builds the startup splash, a frameless on-top window centred on the primary screen. It is
 * painted with a gradient, the program icon, the title and two lines from the session. A
 * single-shot timer closes it, and WA_DeleteOnClose makes that close also free it.
 */
#include "shell/splash_window.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "platform/program_icon.h"
#include "shell/app_session.h"

namespace ovshell {

SplashWindow::SplashWindow(int closeAfterMs)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Splash"));
  setAttribute(Qt::WA_DeleteOnClose);
  setCursor(Qt::WaitCursor);
  resize(440, 230);
  // On a 1920×1080 screen at the origin, the screen centre (959,539) minus the window's (219,114)
  // places the window at (740,425).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  QTimer::singleShot(closeAfterMs, this, &QWidget::close);
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0, QColor(0x1f, 0x3b, 0x5c));
  sky.setColorAt(1, QColor(0x0e, 0x1a, 0x2b));
  painter.fillRect(rect(), sky);
  painter.setPen(QColor(0x5c, 0x8d, 0xbf));
  // The -1 keeps the right and bottom border lines inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));

  painter.drawPixmap(24, 51, ovplatform::programIcon().pixmap(48, 48));
  painter.setPen(Qt::white);
  QFont title = font();
  title.setPointSize(24);
  title.setBold(true);
  painter.setFont(title);
  painter.drawText(QRect(0, 50, width(), 50), Qt::AlignCenter, QString::fromLatin1(kApplicationTitle));

  QFont small = font();
  small.setPointSize(10);
  painter.setFont(small);
  painter.setPen(QColor(0xc8, 0xd6, 0xe5));
  painter.drawText(QRect(0, 120, width(), 24), Qt::AlignCenter, splashPlatformLine());
  painter.drawText(QRect(0, 150, width(), 24), Qt::AlignCenter, splashVersionLine());
}

SplashWindow* showSplash(int closeAfterMs) {
  auto* splash = new SplashWindow(closeAfterMs);
  splash->show();
  // repaint paints now instead of waiting for the event loop, which may not run until startup work
  // ends; the returned pointer is good only until the timer closes the window.
  splash->repaint();
  return splash;
}

}  // namespace ovshell
