// A rectangle the user draws and adjusts with the mouse: eight sizing handles, a move area,
// clamping to a bounds rectangle and an optional fixed aspect ratio. Plain logic: a widget
// runs the mouse loop (press, dragTo for every move, release at the button's release or when
// the loop is left any other way) and paints the outline and the handles from rect(),
// handleRect() and handleActive().
//
// Coordinates are the canvas's pixels. Rectangles are QRects read by their x, y, width and
// height: the columns x … x + width − 1 and the rows y … y + height − 1 are inside, so
// x + width is the right edge, just past the last column (QRect::right() is that column).
// A rectangle without area (width or height 0) is no rectangle: the tracker is then empty.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>
#include <algorithm>
#include <functional>

namespace ovedit {

class TRectTracker {
 public:
  // Hit codes: the eight handles, the interior (a move) and outside.
  enum HitCode : int {
    kOutside = -1,
    kTopLeft = 0,
    kTopRight = 1,
    kBottomRight = 2,
    kBottomLeft = 3,
    kTop = 4,
    kRight = 5,
    kBottom = 6,
    kLeft = 7,
    kInterior = 8,
  };
  static constexpr int kHandleCount = 8;
  static constexpr int kDefaultHandleSize = 6;

  // The cursor of a handle or the interior; Qt::ArrowCursor for any other code.
  static Qt::CursorShape handleCursor(int hitCode);
  // The handle a drag becomes when it turns the rectangle over left-right (`leftRight`) or
  // top-bottom; the interior and outside stay themselves.
  static int partner(int hitCode, bool leftRight);

  // Notifications, each optional. The cursor to show: at a press, and when a drag turns the
  // rectangle over. The rectangle changed during a drag (with dragCode()). A drag finished,
  // with the handle it ended on, or the tracker was reset (−1).
  std::function<void(Qt::CursorShape cursor)> cursorChanged;
  std::function<void(int hitCode)> changed;
  std::function<void(int hitCode)> finished;

  // The tracked rectangle, its left and top never past its right and bottom: a null QRect when
  // there is none, and during a drag one that may have no area yet.
  QRect rect() const;
  bool empty() const { return right_ == left_ || bottom_ == top_; }
  // Takes `rect` clipped to the bounds; one without area empties the tracker and allows a new
  // rectangle. No notification: the caller knows what it set.
  void setRect(const QRect& rect);
  // Moves the right edge alone (`rightEdge` = x + width), kept inside the bounds and not left
  // of the left edge. With a fixed aspect the bottom follows from the new width, unless that
  // bottom would leave the bounds: then the bottom stays and the right edge follows from the
  // height instead. Nothing happens on an empty tracker: set the whole rectangle then.
  void setRightEdge(int rightEdge);
  // The mirror of setRightEdge: the right edge follows from the new height, or the bottom
  // from the width when the right edge would leave the bounds.
  void setBottomEdge(int bottomEdge);
  // Clears the rectangle and the aspect, allows a new rectangle, then notifies `finished`
  // with −1.
  void reset();

  // An empty QRect means no bounds. The rectangle is left as it is: set it again afterwards.
  QRect bounds() const { return bounds_; }
  void setBounds(const QRect& bounds) { bounds_ = bounds; }

  int handleSize() const { return handle_size_; }
  void setHandleSize(int size) { handle_size_ = std::max(size, 1); }
  // 0 = no minimum.
  QSize minimumSize() const { return minimum_; }
  void setMinimumSize(QSize minimum) { minimum_ = minimum; }

  // Whether a press on the empty tracker starts a new rectangle. True at first; a drag that
  // leaves a rectangle turns it off until reset (or until the tracker is empty again).
  bool newRectAllowed() const { return new_allowed_; }
  void setNewRectAllowed(bool allowed) { new_allowed_ = allowed; }

  // The fixed aspect of `aspectWidth` × `aspectHeight`, ignored unless both are above 0. An
  // existing rectangle (not one being dragged) is made to fit it: the height follows from the
  // width, or, when that would make it taller, the width from the height.
  void setFixedAspect(double aspectWidth, double aspectHeight);
  void clearAspect() { width_ratio_ = height_ratio_ = 0; }
  bool fixedAspect() const { return width_ratio_ > 0 && height_ratio_ > 0; }
  double widthRatio() const { return width_ratio_; }    // width ÷ height
  double heightRatio() const { return height_ratio_; }  // height ÷ width
  // The largest rectangle of the fixed aspect inside the bounds, at their top-left corner;
  // empty without a fixed aspect or without bounds. Set it with setRect().
  QRect bestFit() const;

  // The hit code at `point`: a handle that is active and holds it, else the interior, else
  // outside (also near the rectangle, and always on an empty tracker).
  int hitTest(QPoint point) const;
  // A handle's square, centred on its anchor; empty for an empty tracker.
  QRect handleRect(int hitCode) const;
  // Handles that can be hit and are drawn: with a fixed aspect only the corners; otherwise the
  // corners, the top and bottom ones on a wide enough rectangle and the side ones on a tall
  // enough one.
  bool handleActive(int hitCode) const;

  // The cursor for `point`: the "empty" cursor (its fixed-aspect variant with a fixed aspect)
  // while a press there would start a new rectangle, else the hit code's cursor, or the
  // "outside" cursor.
  Qt::CursorShape cursorAt(QPoint point) const;
  void setEmptyCursor(Qt::CursorShape cursor) { empty_cursor_ = cursor; }
  void setEmptyAspectCursor(Qt::CursorShape cursor) { empty_aspect_cursor_ = cursor; }
  void setOutsideCursor(Qt::CursorShape cursor) { outside_cursor_ = cursor; }

  // A left press at `point`. On an empty tracker it starts a new rectangle there (clamped
  // into the bounds) by its bottom-right handle, when new rectangles are allowed; otherwise it
  // drags what it hits. False, changing nothing, when nothing is hit or a drag is running.
  bool press(QPoint point);
  // The pointer moved to `point` during the drag. The dragged handle keeps its distance to
  // the pointer, inside the bounds. A move keeps the size and, on an axis where the far side
  // would leave the bounds, the old position; a corner of a fixed aspect sets the height from
  // the width, or the width from the height when the bounds stop the height.
  void dragTo(QPoint point);
  // Ends the drag: the rectangle is put the right way round and clamped into the bounds, then
  // `finished` is notified with the handle the drag ended on. A drag that left no area
  // empties the tracker.
  void release();

  // During a drag only the outline is drawn; the handles come back after it.
  bool tracking() const { return tracking_; }
  bool handlesVisible() const { return !tracking_ && !empty(); }
  // The handle being dragged, as the pointer sees it (its partner once turned over).
  int dragCode() const { return tracking_ ? currentCode() : kOutside; }

 private:
  struct Edges {
    int left, top, right, bottom;
    bool operator==(const Edges&) const = default;
  };

  Edges edges() const { return {left_, top_, right_, bottom_}; }
  void setEdges(const Edges& e);
  void clearRect() { left_ = top_ = right_ = bottom_ = 0; }
  // After a change from outside a drag: a rectangle without area empties the tracker, which
  // then takes a new rectangle again, so that it never ends up unusable.
  void settle();
  int clampX(int x) const;
  int clampY(int y) const;
  bool outsideX(int x) const;
  bool outsideY(int y) const;
  // The code the drag is at after the turns it made so far.
  int currentCode() const;
  QPoint anchor(int hitCode) const;
  Edges moved(QPoint to) const;
  Edges resized(QPoint to) const;
  Edges resizedWithAspect(QPoint to) const;

  // Edges, right and bottom exclusive. Between press and release they may be turned over.
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  QRect bounds_;
  int handle_size_ = kDefaultHandleSize;
  QSize minimum_{0, 0};
  double width_ratio_ = 0;
  double height_ratio_ = 0;
  bool new_allowed_ = true;
  Qt::CursorShape empty_cursor_ = Qt::CrossCursor;
  Qt::CursorShape empty_aspect_cursor_ = Qt::CrossCursor;
  Qt::CursorShape outside_cursor_ = Qt::ArrowCursor;

  bool tracking_ = false;
  int drag_code_ = kOutside;  // the handle pressed; its edges are the ones that move
  QPoint offset_;             // from the handle's anchor to the pointer
  QSize drag_size_;           // kept by a move
};

}  // namespace ovedit
