#include "shell/side_bar_menu.h"

#include <QLinearGradient>
#include <QPainter>

namespace ovshell {
namespace {

// The product's mark: a lens, a white ring round a light centre.
void paintMark(QPainter& p, const QRectF& box) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(QColor(0x9c, 0xc8, 0xf0));
  p.drawEllipse(box.adjusted(2, 2, -2, -2));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(box.adjusted(7, 7, -7, -7));
}

}  // namespace

void SideBarMenu::setSideBar(bool on) {
  if (side_bar_ == on) return;
  side_bar_ = on;
  // The items move right of the strip.
  setContentsMargins(on ? kWidth : 0, 0, 0, 0);
  update();
}

void SideBarMenu::paintEvent(QPaintEvent* event) {
  QMenu::paintEvent(event);
  if (!side_bar_) return;
  QPainter p(this);
  const QRect strip(0, 0, kWidth, height());
  QLinearGradient gradient(strip.topLeft(), strip.bottomLeft());
  gradient.setColorAt(0, QColor(0x1d, 0x4f, 0x91));
  gradient.setColorAt(1, QColor(0x6f, 0xa8, 0xdc));
  p.fillRect(strip, gradient);
  paintMark(p, QRectF(1, height() - kWidth - 1, kWidth - 2, kWidth - 2));
}

}  // namespace ovshell
