#include "tools/tool_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ovtools {
namespace {

// A 32 x 32 pointer drawn with a white halo so that it shows on any picture.
QCursor drawn(const QPoint& hotSpot, void (*draw)(QPainter&)) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3.5}, {QColor(Qt::black), 1.5}}) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
  }
  return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

void airBrush(QPainter& p) {
  // The nozzle at the hot spot, the can behind it, and the spray before it.
  p.drawRect(QRectF(14, 14, 8, 14));
  p.drawLine(QPointF(18, 14), QPointF(18, 10));
  p.drawLine(QPointF(18, 10), QPointF(6, 6));
  p.drawPoint(QPointF(2, 2));
  p.drawPoint(QPointF(4, 1));
  p.drawPoint(QPointF(1, 5));
}

void eyeDropper(QPainter& p) {
  // A dropper from the top right down to its tip at the hot spot.
  QPainterPath body;
  body.moveTo(1, 30);
  body.lineTo(4, 24);
  body.lineTo(17, 11);
  body.lineTo(21, 15);
  body.lineTo(8, 28);
  body.closeSubpath();
  p.drawPath(body);
  p.drawLine(QPointF(15, 9), QPointF(23, 17));
  p.drawEllipse(QRectF(20, 3, 9, 9));
}

}  // namespace

QCursor toolCursor(ToolCursor which) {
  switch (which) {
    case ToolCursor::kAirBrush:
      return drawn(QPoint(1, 1), airBrush);
    case ToolCursor::kEyeDropper:
      return drawn(QPoint(1, 30), eyeDropper);
    case ToolCursor::kCross:
      return QCursor(Qt::CrossCursor);
    case ToolCursor::kNone:
      return QCursor(Qt::BlankCursor);
  }
  return QCursor(Qt::ArrowCursor);
}

}  // namespace ovtools
