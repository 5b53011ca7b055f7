/*
 * Works out where the crop box shows the picture and converts rectangles between box pixels and
 * picture pixels, rounding each edge to the nearest pixel and keeping at least one pixel each way.
 * The constructor fixes shown_ once, and scale, toPicture and toBox all read it, giving 0 or an
 * empty rectangle while it is empty. PictureRect applies the tracker's bounds and aspect rules in
 * picture pixels by building a fresh tracker over the whole picture for each call, so nothing
 * carries over between calls. keepAspect does its own arithmetic instead.
 */
#include "edit/crop_layout.h"

#include <QPoint>
#include <algorithm>
#include <cmath>

#include "edit/rect_tracker.h"

namespace ovedit {
namespace {

// std::lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int roundToInt(double value) {
  return static_cast<int>(std::lround(value));
}

// A tracker over the whole picture holding `rect`. The aspect comes first so that it does not
// reshape the rectangle.
TRectTracker trackerFor(QSize picture, double aspectWidth, double aspectHeight,
                        const QRect& rect) {
  TRectTracker tracker;
  tracker.setBounds(QRect(QPoint(), picture));
  tracker.setFixedAspect(aspectWidth, aspectHeight);
  tracker.setRect(rect);
  return tracker;
}

// The edges `low` and `high` (exclusive) made at least one pixel apart inside low..limit.
void keepOnePixel(int& low, int& high, int first, int limit) {
  // Edges already apart are left alone; otherwise low=high=100 with limit 100 becomes low 99, high
  // 100, and low is then raised to first if it fell below it.
  if (high > low) return;
  if (low >= limit) low = limit - 1;
  low = std::max(low, first);
  high = low + 1;
}

}  // namespace

CropLayout::CropLayout(QSize box, QSize picture, bool fitToWindow) : picture_(picture) {
  // A 300×200 box gives a room of 270×170 starting at (15, 15).
  const QRect room(kMargin, kMargin, box.width() - 2 * kMargin, box.height() - 2 * kMargin);
  if (picture.isEmpty() || room.isEmpty()) return;
  // Actual size is used only when the whole picture fits; with fitToWindow on, a small picture is
  // enlarged as well.
  if (!fitToWindow && picture.width() <= room.width() && picture.height() <= room.height()) {
    shown_ = QRect(room.x() + (room.width() - picture.width()) / 2,
                   room.y() + (room.height() - picture.height()) / 2, picture.width(),
                   picture.height());
    return;
  }
  // The engine's own fit: the side too long for the picture's proportions is cut down.
  const qint64 roomWidth = room.width(), roomHeight = room.height();
  const qint64 width = picture.width(), height = picture.height();
  // The room's and picture's proportions are compared by cross-multiplying in 64 bits, which
  // avoids both division and overflow. Room 270×170 with picture 1000×500: 135000 is not above
  // 170000, so the else branch gives height 270*500/1000 = 135, placed at y 15+(170-135)/2 = 32.
  // Integer division truncates, and the minimum of 1 keeps a very thin picture visible.
  if (roomWidth * height > roomHeight * width) {
    const int fitted = std::max<int>(1, static_cast<int>(roomHeight * width / height));
    shown_ = QRect(room.x() + (room.width() - fitted) / 2, room.y(), fitted, room.height());
  } else {
    const int fitted = std::max<int>(1, static_cast<int>(roomWidth * height / width));
    shown_ = QRect(room.x(), room.y() + (room.height() - fitted) / 2, room.width(), fitted);
  }
}

double CropLayout::scale() const {
  if (shown_.isEmpty()) return 0;
  // Only the width is used; the two sides differ slightly after truncation.
  return static_cast<double>(shown_.width()) / picture_.width();
}

QRect CropLayout::toPicture(const QRect& box) const {
  if (shown_.isEmpty() || box.isEmpty()) return {};
  const auto column = [this](int x) {
    // At width scale 270/1000 with shown_ at x 15, box column 42 maps to 27*1000/270 = 100.
    // Clamping puts a box edge outside the shown picture onto the picture's edge.
    const double at = static_cast<double>(x - shown_.x()) * picture_.width() / shown_.width();
    return std::clamp(roundToInt(at), 0, picture_.width());
  };
  const auto row = [this](int y) {
    const double at = static_cast<double>(y - shown_.y()) * picture_.height() / shown_.height();
    return std::clamp(roundToInt(at), 0, picture_.height());
  };
  int left = column(box.x()), right = column(box.x() + box.width());
  int top = row(box.y()), bottom = row(box.y() + box.height());
  // Clamping can collapse both edges together, for example a box rectangle wholly outside the
  // picture; this restores a width of one.
  keepOnePixel(left, right, 0, picture_.width());
  keepOnePixel(top, bottom, 0, picture_.height());
  return QRect(left, top, right - left, bottom - top);
}

QRect CropLayout::toBox(const QRect& picture) const {
  if (shown_.isEmpty() || picture.isEmpty()) return {};
  const int shownRight = shown_.x() + shown_.width();
  const int shownBottom = shown_.y() + shown_.height();
  const auto column = [&](int x) {
    const double at = static_cast<double>(x) * shown_.width() / picture_.width();
    // Edges are clamped into the shown picture so that the tracker, whose bounds are shown_,
    // accepts them.
    return std::clamp(shown_.x() + roundToInt(at), shown_.x(), shownRight);
  };
  const auto row = [&](int y) {
    const double at = static_cast<double>(y) * shown_.height() / picture_.height();
    return std::clamp(shown_.y() + roundToInt(at), shown_.y(), shownBottom);
  };
  int left = column(picture.x()), right = column(picture.x() + picture.width());
  int top = row(picture.y()), bottom = row(picture.y() + picture.height());
  keepOnePixel(left, right, shown_.x(), shownRight);
  keepOnePixel(top, bottom, shown_.y(), shownBottom);
  return QRect(left, top, right - left, bottom - top);
}

PictureRect::PictureRect(QSize picture, double aspectWidth, double aspectHeight)
    : picture_(picture), aspect_width_(aspectWidth), aspect_height_(aspectHeight) {}

QRect PictureRect::withRightEdge(const QRect& rect, int rightEdge) const {
  // Each call starts from a new tracker holding rect, so only the typed edge and the aspect decide
  // the result.
  TRectTracker tracker = trackerFor(picture_, aspect_width_, aspect_height_, rect);
  tracker.setRightEdge(rightEdge);
  return tracker.rect();
}

QRect PictureRect::withBottomEdge(const QRect& rect, int bottomEdge) const {
  TRectTracker tracker = trackerFor(picture_, aspect_width_, aspect_height_, rect);
  tracker.setBottomEdge(bottomEdge);
  return tracker.rect();
}

QRect PictureRect::withAspect(const QRect& rect) const {
  // The tracker is built without an aspect so that setRect keeps rect as it is; fixing the aspect
  // afterwards is what reshapes it.
  TRectTracker tracker = trackerFor(picture_, 0, 0, rect);
  tracker.setFixedAspect(aspect_width_, aspect_height_);
  return tracker.rect();
}

QRect PictureRect::bestFit() const {
  return trackerFor(picture_, aspect_width_, aspect_height_, {}).bestFit();
}

QRect PictureRect::keepAspect(const QRect& rect, int corner) const {
  // Only the four corner codes are handled; edge and body hit codes return rect unchanged.
  if (!fixedAspect() || rect.isEmpty() || corner < TRectTracker::kTopLeft ||
      corner > TRectTracker::kBottomLeft) {
    return rect;
  }
  const bool topMoves = corner == TRectTracker::kTopLeft || corner == TRectTracker::kTopRight;
  const bool leftMoves = corner == TRectTracker::kTopLeft || corner == TRectTracker::kBottomLeft;
  int left = rect.x(), top = rect.y();
  int right = left + rect.width(), bottom = top + rect.height();
  // How far the moving edges may go before they leave the picture.
  const int roomAcross = leftMoves ? right : picture_.width() - left;
  const int roomDown = topMoves ? bottom : picture_.height() - top;
  int width = rect.width();
  // Width 400 at aspect 4:3 gives height 300. If only 250 rows are free, height becomes 250 and
  // width round(250*4/3) = 333, clamped to the room across.
  int height = std::max(1, roundToInt(width * aspect_height_ / aspect_width_));
  if (height > roomDown) {
    height = roomDown;
    width = std::clamp(roundToInt(height * aspect_width_ / aspect_height_), 1, roomAcross);
  }
  // The moving edges are placed from the fixed opposite edges, so the corner facing the dragged
  // one stays where it was.
  if (topMoves) {
    top = bottom - height;
  } else {
    bottom = top + height;
  }
  if (leftMoves) {
    left = right - width;
  } else {
    right = left + width;
  }
  return QRect(left, top, right - left, bottom - top);
}

}  // namespace ovedit
