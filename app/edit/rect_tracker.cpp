/*
 * Tracks a rubber-band rectangle. press either starts a new rectangle or picks a handle or the
 * interior by hit test, dragTo moves or resizes the rectangle, and release puts the edges the
 * right way round and inside the bounds. Resizing can keep a fixed aspect and a minimum size.
 * Edges may cross during a drag, so currentCode swaps the dragged handle for its mirror image. The
 * callbacks cursorChanged, changed and finished are called only when set. settle clears an empty
 * rectangle and allows drawing a new one.
 */
#include "edit/rect_tracker.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace ovedit {
namespace {

// Where a handle sits on each axis: the left or top edge, the centre, the right or bottom edge.
enum class Anchor { kLow, kCentre, kHigh };

struct Handle {
  Anchor x;
  Anchor y;
  Qt::CursorShape cursor;
  int leftRightPartner;
  int topBottomPartner;
};

// The table is in hit-code order: corners 0 to 3, then the top, right, bottom and left middles. A
// partner is the handle that takes over when the rectangle turns over on that axis. For example,
// top-left (0) becomes top-right (1) once right passes left. A middle handle is its own partner on
// the axis it does not move.
constexpr std::array<Handle, TRectTracker::kHandleCount> kHandles = {{
    {Anchor::kLow, Anchor::kLow, Qt::SizeFDiagCursor, 1, 3},
    {Anchor::kHigh, Anchor::kLow, Qt::SizeBDiagCursor, 0, 2},
    {Anchor::kHigh, Anchor::kHigh, Qt::SizeFDiagCursor, 3, 1},
    {Anchor::kLow, Anchor::kHigh, Qt::SizeBDiagCursor, 2, 0},
    {Anchor::kCentre, Anchor::kLow, Qt::SizeVerCursor, 4, 6},
    {Anchor::kHigh, Anchor::kCentre, Qt::SizeHorCursor, 7, 5},
    {Anchor::kCentre, Anchor::kHigh, Qt::SizeVerCursor, 6, 4},
    {Anchor::kLow, Anchor::kCentre, Qt::SizeHorCursor, 5, 7},
}};

bool isHandle(int hitCode) {
  return hitCode >= 0 && hitCode < TRectTracker::kHandleCount;
}

// Halves go away from zero, so a drag either way rounds alike.
int roundToInt(double value) {
  return static_cast<int>(std::lround(value));
}

// The direction from a fixed edge to the pointer; on the edge itself, the handle's own side.
int side(int distance, Anchor own) {
  if (distance != 0) return distance < 0 ? -1 : 1;
  return own == Anchor::kLow ? -1 : 1;
}

// The moving edge at `pointer`, but at least `minimum` away from the fixed edge on the
// pointer's side.
int keepMinimum(int fixed, int pointer, int minimum, Anchor own) {
  // With the fixed edge at 10 and a minimum of 5, a pointer at 12 gives 15, and a pointer at 10
  // gives 5 for a low handle or 15 for a high one.
  if (minimum <= 0 || std::abs(pointer - fixed) >= minimum) return pointer;
  return fixed + side(pointer - fixed, own) * minimum;
}

}  // namespace

Qt::CursorShape TRectTracker::handleCursor(int hitCode) {
  if (hitCode == kInterior) return Qt::SizeAllCursor;
  // Codes that are neither handles nor the interior get the plain arrow.
  return isHandle(hitCode) ? kHandles[hitCode].cursor : Qt::ArrowCursor;
}

int TRectTracker::partner(int hitCode, bool leftRight) {
  // The interior and outside codes have no partner and come back unchanged.
  if (!isHandle(hitCode)) return hitCode;
  return leftRight ? kHandles[hitCode].leftRightPartner : kHandles[hitCode].topBottomPartner;
}

QRect TRectTracker::rect() const {
  // The result is normalised, so callers get a positive size even while edges are crossed
  // mid-drag; right and bottom are exclusive.
  return QRect(QPoint(std::min(left_, right_), std::min(top_, bottom_)),
               QSize(std::abs(right_ - left_), std::abs(bottom_ - top_)));
}

void TRectTracker::setEdges(const Edges& e) {
  left_ = e.left;
  top_ = e.top;
  right_ = e.right;
  bottom_ = e.bottom;
}

void TRectTracker::settle() {
  // When empty() holds, the rectangle is cleared and drawing a new one is allowed again.
  if (!empty()) return;
  clearRect();
  new_allowed_ = true;
}

void TRectTracker::setRect(const QRect& rect) {
  // Empty bounds set no limit; otherwise the rectangle is cut to the bounds, and one lying wholly
  // outside them is cleared.
  const QRect kept = bounds_.isEmpty() ? rect : rect & bounds_;
  if (kept.isEmpty()) {
    clearRect();
  } else {
    // The right and bottom edges come from the width and height, so they are exclusive.
    setEdges({kept.x(), kept.y(), kept.x() + kept.width(), kept.y() + kept.height()});
  }
  settle();
}

void TRectTracker::setRightEdge(int rightEdge) {
  if (empty()) return;
  Edges e = edges();
  // The right edge never goes left of the left edge. With left 0, right 200 and a height ratio of
  // 0.5, the bottom becomes top + 100. If that bottom would fall outside the bounds, the width is
  // set from the present height instead.
  e.right = std::max(clampX(rightEdge), e.left);
  if (fixedAspect()) {
    const int bottom = e.top + roundToInt((e.right - e.left) * height_ratio_);
    if (outsideY(bottom)) {
      e.right = clampX(e.left + roundToInt((e.bottom - e.top) * width_ratio_));
    } else {
      e.bottom = bottom;
    }
  }
  setEdges(e);
  settle();
}

void TRectTracker::setBottomEdge(int bottomEdge) {
  if (empty()) return;
  Edges e = edges();
  // This mirrors setRightEdge: the width follows the new height unless the right edge would leave
  // the bounds.
  e.bottom = std::max(clampY(bottomEdge), e.top);
  if (fixedAspect()) {
    const int right = e.left + roundToInt((e.bottom - e.top) * width_ratio_);
    if (outsideX(right)) {
      e.bottom = clampY(e.top + roundToInt((e.right - e.left) * height_ratio_));
    } else {
      e.right = right;
    }
  }
  setEdges(e);
  settle();
}

void TRectTracker::reset() {
  tracking_ = false;
  drag_code_ = kOutside;
  clearRect();
  clearAspect();
  new_allowed_ = true;
  // Listeners hear kOutside, meaning the rectangle is gone.
  if (finished) finished(kOutside);
}

void TRectTracker::setFixedAspect(double aspectWidth, double aspectHeight) {
  // Comparisons with NaN are false, so NaN is rejected along with non-positive and infinite
  // values.
  if (!(aspectWidth > 0 && aspectHeight > 0) || !std::isfinite(aspectWidth) ||
      !std::isfinite(aspectHeight)) {
    return;
  }
  width_ratio_ = aspectWidth / aspectHeight;
  height_ratio_ = aspectHeight / aspectWidth;
  // When the rectangle is empty or being dragged, only the ratios are stored.
  if (empty() || tracking_) return;
  // Only ever shrinks, so the rectangle stays inside its bounds; never below a pixel, so a
  // thin rectangle does not vanish.
  Edges e = edges();
  const int width = right_ - left_, height = bottom_ - top_;
  // For example, at 200 by 150 with 16:9, fitted is 113, so the bottom becomes top + 113. At 100
  // by 50 with 1:1, fitted is 100, which exceeds 50, so the right edge becomes left + 50.
  const int fitted = std::max(1, roundToInt(width * height_ratio_));
  if (fitted > height) {
    e.right = left_ + std::max(1, roundToInt(height * width_ratio_));
  } else {
    e.bottom = top_ + fitted;
  }
  setEdges(e);
}

QRect TRectTracker::bestFit() const {
  // The result sits at the bounds' top-left. With bounds of 400 by 300 and 1:1, the full-width
  // height of 400 is too tall, so the result is 300 by 300.
  if (!fixedAspect() || bounds_.isEmpty()) return {};
  int width = bounds_.width();
  int height = roundToInt(width * height_ratio_);
  if (height > bounds_.height()) {
    height = bounds_.height();
    width = std::min(bounds_.width(), roundToInt(height * width_ratio_));
  }
  return QRect(bounds_.topLeft(), QSize(width, height));
}

int TRectTracker::hitTest(QPoint point) const {
  if (empty()) return kOutside;
  const QRect r = rect();
  // Points up to handle_size_ - 1 outside the rectangle still count, so handles that overhang the
  // edge can be hit.
  const int grow = handle_size_ - 1;
  if (!r.adjusted(-grow, -grow, grow, grow).contains(point)) return kOutside;
  // Corners are checked first, so they win wherever they overlap a middle handle.
  for (int code = 0; code < kHandleCount; ++code) {
    if (handleActive(code) && handleRect(code).contains(point)) return code;
  }
  return r.contains(point) ? kInterior : kOutside;
}

QRect TRectTracker::handleRect(int hitCode) const {
  if (!isHandle(hitCode) || empty()) return {};
  const auto place = [this](Anchor anchor, int low, int extent) {
    switch (anchor) {
      case Anchor::kLow:
        // With a handle size of 7 this subtracts 3, which centres the handle on the edge.
        return low - handle_size_ / 2;
      case Anchor::kHigh:
        return low + extent - handle_size_ / 2;
      case Anchor::kCentre:
        break;
    }
    // With width 100 and handle size 7, the offset is 46.5, which rounds to 47.
    return low + roundToInt((extent - handle_size_) / 2.0);
  };
  const QRect r = rect();
  const Handle& handle = kHandles[hitCode];
  return QRect(place(handle.x, r.x(), r.width()), place(handle.y, r.y(), r.height()), handle_size_,
               handle_size_);
}

bool TRectTracker::handleActive(int hitCode) const {
  if (!isHandle(hitCode) || empty()) return false;
  if (hitCode <= kBottomLeft) return true;
  // A fixed aspect cannot be kept while one side alone moves.
  if (fixedAspect()) return false;
  // The middle handles need room beside the corners' to be told apart from them.
  const int room = 3 * handle_size_ + 5;
  if (hitCode == kTop || hitCode == kBottom) return std::abs(right_ - left_) >= room;
  return std::abs(bottom_ - top_) >= room;
}

Qt::CursorShape TRectTracker::cursorAt(QPoint point) const {
  // With no rectangle and drawing allowed, the cursor signals that drawing can start, with its own
  // shape under a fixed aspect.
  if (empty() && new_allowed_) return fixedAspect() ? empty_aspect_cursor_ : empty_cursor_;
  const int code = hitTest(point);
  return code == kOutside ? outside_cursor_ : handleCursor(code);
}

int TRectTracker::clampX(int x) const {
  if (bounds_.isEmpty()) return x;
  // The far edge x + width is included, so a rectangle can reach the bounds' far side exactly.
  return std::clamp(x, bounds_.x(), bounds_.x() + bounds_.width());
}

int TRectTracker::clampY(int y) const {
  if (bounds_.isEmpty()) return y;
  return std::clamp(y, bounds_.y(), bounds_.y() + bounds_.height());
}

bool TRectTracker::outsideX(int x) const {
  return clampX(x) != x;
}
bool TRectTracker::outsideY(int y) const {
  return clampY(y) != y;
}

int TRectTracker::currentCode() const {
  int code = drag_code_;
  // Once right has crossed left, the dragged handle acts as its left-right mirror; top and bottom
  // work the same way.
  if (right_ < left_) code = partner(code, true);
  if (bottom_ < top_) code = partner(code, false);
  return code;
}

QPoint TRectTracker::anchor(int hitCode) const {
  // Any code that is not a handle anchors at the left and top edge values, which is the corner
  // that moved places at the target.
  if (!isHandle(hitCode)) return {left_, top_};
  const auto on = [](Anchor anchor, int low, int high) {
    switch (anchor) {
      case Anchor::kLow:
        return low;
      case Anchor::kHigh:
        return high;
      case Anchor::kCentre:
        break;
    }
    return (low + high) / 2;
  };
  const Handle& handle = kHandles[hitCode];
  return {on(handle.x, left_, right_), on(handle.y, top_, bottom_)};
}

bool TRectTracker::press(QPoint point) {
  if (tracking_) return false;
  if (empty()) {
    if (!new_allowed_) return false;
    // A new rectangle starts as a point at the clamped press position and grows from its
    // bottom-right corner.
    const QPoint at(clampX(point.x()), clampY(point.y()));
    setEdges({at.x(), at.y(), at.x(), at.y()});
    drag_code_ = kBottomRight;
    offset_ = {};  // the new corner follows the pointer itself
  } else {
    const int code = hitTest(point);
    if (code == kOutside) return false;
    drag_code_ = code;
    // The offset keeps the grabbed spot under the pointer, so pressing slightly off a handle's
    // anchor does not make the edge jump.
    offset_ = point - anchor(code);
  }
  // This is the signed edge difference, which moved keeps fixed while the rectangle is carried.
  drag_size_ = QSize(right_ - left_, bottom_ - top_);
  tracking_ = true;
  if (cursorChanged) cursorChanged(handleCursor(drag_code_));
  return true;
}

TRectTracker::Edges TRectTracker::moved(QPoint to) const {
  // A move that would push the far edge past the bounds keeps the old position on that axis.
  Edges e = edges();
  // With width 50 and bounds from 0 to 200, a target x of 160 would put the far edge at 210, so x
  // keeps its old value.
  if (!outsideX(to.x() + drag_size_.width())) {
    e.left = to.x();
    e.right = to.x() + drag_size_.width();
  }
  if (!outsideY(to.y() + drag_size_.height())) {
    e.top = to.y();
    e.bottom = to.y() + drag_size_.height();
  }
  return e;
}

TRectTracker::Edges TRectTracker::resized(QPoint to) const {
  const Handle& handle = kHandles[drag_code_];
  Edges e = edges();
  if (handle.x == Anchor::kLow) {
    // Each edge that moves follows the pointer, kept at least the minimum from the opposite edge
    // and then clamped. A centre anchor leaves that axis alone, and edges may cross here.
    e.left = clampX(keepMinimum(e.right, to.x(), minimum_.width(), handle.x));
  } else if (handle.x == Anchor::kHigh) {
    e.right = clampX(keepMinimum(e.left, to.x(), minimum_.width(), handle.x));
  }
  if (handle.y == Anchor::kLow) {
    e.top = clampY(keepMinimum(e.bottom, to.y(), minimum_.height(), handle.y));
  } else if (handle.y == Anchor::kHigh) {
    e.bottom = clampY(keepMinimum(e.top, to.y(), minimum_.height(), handle.y));
  }
  return e;
}

TRectTracker::Edges TRectTracker::resizedWithAspect(QPoint to) const {
  const Handle& handle = kHandles[drag_code_];
  Edges e = edges();
  int& x = handle.x == Anchor::kLow ? e.left : e.right;
  int& y = handle.y == Anchor::kLow ? e.top : e.bottom;
  const int fixedX = handle.x == Anchor::kLow ? e.right : e.left;
  const int fixedY = handle.y == Anchor::kLow ? e.bottom : e.top;
  // The corner goes to the pointer's side of the fixed corner on both axes, so the
  // rectangle turns over as it would without the aspect.
  const int sideX = side(to.x() - fixedX, handle.x);
  const int sideY = side(to.y() - fixedY, handle.y);

  // The height comes from the width, so the pointer's y only chooses the side. With 2:1, a pointer
  // 90 from the fixed corner gives 90 by 45. If the bounds allow only 30 of height, the size
  // becomes 60 by 30.
  int width = std::max(std::abs(to.x() - fixedX), minimum_.width());
  int height = roundToInt(width * height_ratio_);
  if (height < minimum_.height()) {
    height = minimum_.height();
    width = roundToInt(height * width_ratio_);
  }
  if (outsideY(fixedY + sideY * height)) {
    height = std::abs(clampY(fixedY + sideY * height) - fixedY);
    width = roundToInt(height * width_ratio_);
  }
  // Both moving edges are clamped into the bounds as the last step.
  x = clampX(fixedX + sideX * width);
  y = clampY(fixedY + sideY * height);
  return e;
}

void TRectTracker::dragTo(QPoint point) {
  if (!tracking_) return;
  // The target is the pointer less the grab offset, held inside the bounds.
  const QPoint to(clampX(point.x() - offset_.x()), clampY(point.y() - offset_.y()));
  const Edges before = edges();
  const int codeBefore = currentCode();
  if (drag_code_ == kInterior) {
    setEdges(moved(to));
  } else if (fixedAspect() && drag_code_ <= kBottomLeft) {
    setEdges(resizedWithAspect(to));
  } else {
    setEdges(resized(to));
  }
  const int code = currentCode();
  // The cursor changes only when the edges cross and the effective handle flips.
  if (code != codeBefore && cursorChanged) cursorChanged(handleCursor(code));
  // changed is called only when an edge actually moved.
  if (edges() != before && changed) changed(code);
}

void TRectTracker::release() {
  if (!tracking_) return;
  // The code is taken before normalising, because after the edges are swapped the crossing could
  // no longer be seen.
  const int code = currentCode();
  tracking_ = false;
  // Right way round and inside the bounds before anyone hears of it.
  setEdges({clampX(std::min(left_, right_)), clampY(std::min(top_, bottom_)),
            clampX(std::max(left_, right_)), clampY(std::max(top_, bottom_))});
  // A non-empty rectangle blocks drawing a new one; settle clears an empty one and allows drawing
  // again.
  if (!empty()) new_allowed_ = false;
  settle();
  if (finished) finished(code);
}

}  // namespace ovedit
