// The rectangle tracker: what a point hits, how drags resize, move and turn the rectangle
// over, the fixed aspect, and when a press may start a new rectangle.
#include "edit/rect_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ovedit;
using T = TRectTracker;

namespace {

// The tracker has 400 × 300 bounds at the origin, and the three callbacks record every cursor,
// change and finish code in the order they come.
class RectTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tracker_.setBounds(QRect(0, 0, 400, 300));
    tracker_.cursorChanged = [this](Qt::CursorShape cursor) { cursors_.push_back(cursor); };
    tracker_.changed = [this](int code) { changed_.push_back(code); };
    tracker_.finished = [this](int code) { finished_.push_back(code); };
  }

  // A whole drag from `from` to `to`.
  void drag(QPoint from, QPoint to) {
    // A fatal failure here ends only drag(), not the test, so the caller's later checks still run.
    ASSERT_TRUE(tracker_.press(from));
    tracker_.dragTo(to);
    tracker_.release();
  }

  TRectTracker tracker_;
  std::vector<Qt::CursorShape> cursors_;
  std::vector<int> changed_;
  std::vector<int> finished_;
};

}  // namespace

TEST(RectTrackerTable, CursorsAndPartnersFollowTheHandles) {
  struct Row {
    int code;
    Qt::CursorShape cursor;
    int leftRight, topBottom;
  };
  // The partner columns hold raw codes. They tie the test to the numbering: top-left 0, top-right
  // 1, bottom-right 2, bottom-left 3, top 4, right 5, bottom 6, left 7, interior 8. Corners mirror
  // across both axes, an edge returns itself across its own axis, and interior always returns
  // itself.
  const Row rows[] = {
      {T::kTopLeft, Qt::SizeFDiagCursor, 1, 3},     {T::kTopRight, Qt::SizeBDiagCursor, 0, 2},
      {T::kBottomRight, Qt::SizeFDiagCursor, 3, 1}, {T::kBottomLeft, Qt::SizeBDiagCursor, 2, 0},
      {T::kTop, Qt::SizeVerCursor, 4, 6},           {T::kRight, Qt::SizeHorCursor, 7, 5},
      {T::kBottom, Qt::SizeVerCursor, 6, 4},        {T::kLeft, Qt::SizeHorCursor, 5, 7},
      {T::kInterior, Qt::SizeAllCursor, 8, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(T::handleCursor(row.code), row.cursor);
    EXPECT_EQ(T::partner(row.code, true), row.leftRight);
    EXPECT_EQ(T::partner(row.code, false), row.topBottom);
  }
}

TEST_F(RectTrackerTest, HitCodesOfCornersEdgesInteriorAndOutside) {
  tracker_.setRect(QRect(100, 100, 200, 150));  // edges 100..300 and 100..250
  // Handles are 6 × 6 squares around their points, so the top-left one starts at 100 − 3 = 97.
  EXPECT_EQ(tracker_.handleRect(T::kTopLeft), QRect(97, 97, 6, 6));
  EXPECT_EQ(tracker_.handleRect(T::kTop), QRect(197, 97, 6, 6));  // 100 + round((200 - 6) / 2)
  // The right handle sits at 300 − 3 across and 100 + round((150 − 6) / 2) = 172 down.
  EXPECT_EQ(tracker_.handleRect(T::kRight), QRect(297, 172, 6, 6));
  const struct {
    QPoint point;
    int code;
  } cases[] = {
      {{100, 100}, T::kTopLeft},  {{97, 97}, T::kTopLeft},       {{102, 102}, T::kTopLeft},
      {{300, 100}, T::kTopRight}, {{300, 250}, T::kBottomRight}, {{100, 250}, T::kBottomLeft},
      {{200, 100}, T::kTop},      {{300, 175}, T::kRight},       {{200, 250}, T::kBottom},
      {{100, 175}, T::kLeft},     {{150, 150}, T::kInterior},    {{299, 249}, T::kBottomRight},
      {{96, 96}, T::kOutside},    {{94, 150}, T::kOutside},      {{303, 175}, T::kOutside},
      {{350, 350}, T::kOutside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
    EXPECT_EQ(tracker_.hitTest(c.point), c.code);
    // Outside the rectangle the cursor is the plain arrow; elsewhere it is the hit handle's
    // cursor.
    EXPECT_EQ(tracker_.cursorAt(c.point),
              c.code == T::kOutside ? Qt::ArrowCursor : T::handleCursor(c.code));
  }
}

TEST_F(RectTrackerTest, EdgeHandlesNeedRoomBesideTheCornersAndGoWithAFixedAspect) {
  struct Case {
    QSize size;
    bool fixedAspect;
    bool topActive, sideActive;
  };
  // |side| − 3 × 6 must be at least 5.
  const Case cases[] = {
      {{22, 100}, false, false, true},
      {{23, 22}, false, true, false},
      {{200, 150}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
    tracker_.reset();
    if (c.fixedAspect) tracker_.setFixedAspect(4, 3);
    tracker_.setRect(QRect(QPoint(100, 100), c.size));
    EXPECT_EQ(tracker_.handleActive(T::kTop), c.topActive);
    EXPECT_EQ(tracker_.handleActive(T::kBottom), c.topActive);
    EXPECT_EQ(tracker_.handleActive(T::kRight), c.sideActive);
    EXPECT_EQ(tracker_.handleActive(T::kLeft), c.sideActive);
    EXPECT_TRUE(tracker_.handleActive(T::kBottomLeft));
    const QPoint topMiddle = tracker_.handleRect(T::kTop).center();
    const QPoint onTheEdge(topMiddle.x(), 100);
    // Without an active top handle, a point on the edge hits the interior, and one 2 pixels above
    // hits nothing.
    EXPECT_EQ(tracker_.hitTest(onTheEdge), c.topActive ? T::kTop : T::kInterior);
    EXPECT_EQ(tracker_.hitTest(topMiddle - QPoint(0, 2)), c.topActive ? T::kTop : T::kOutside);
  }
}

TEST_F(RectTrackerTest, AnEmptyTrackerShowsTheEmptyCursorsAndHitsNothing) {
  tracker_.setOutsideCursor(Qt::ForbiddenCursor);
  EXPECT_TRUE(tracker_.empty());
  EXPECT_TRUE(tracker_.rect().isNull());
  EXPECT_EQ(tracker_.hitTest({0, 0}), T::kOutside);
  EXPECT_TRUE(tracker_.handleRect(T::kTopLeft).isNull());
  // An empty tracker with no aspect shows the cross for drawing.
  EXPECT_EQ(tracker_.cursorAt({50, 50}), Qt::CrossCursor);
  tracker_.setEmptyAspectCursor(Qt::PointingHandCursor);
  tracker_.setFixedAspect(4, 6);
  // With a fixed aspect set, the empty-aspect cursor replaces the cross.
  EXPECT_EQ(tracker_.cursorAt({50, 50}), Qt::PointingHandCursor);
  tracker_.setNewRectAllowed(false);
  // Once new rectangles are refused, the outside cursor shows and a press is not taken.
  EXPECT_EQ(tracker_.cursorAt({50, 50}), Qt::ForbiddenCursor);
  EXPECT_FALSE(tracker_.press({50, 50}));
}

TEST_F(RectTrackerTest, PressAndReleaseWithoutMovingLeavesNoRectangle) {
  ASSERT_TRUE(tracker_.press({50, 60}));
  EXPECT_TRUE(tracker_.tracking());
  // While a new rectangle is drawn, its handles stay hidden.
  EXPECT_FALSE(tracker_.handlesVisible());
  tracker_.release();
  EXPECT_FALSE(tracker_.tracking());
  EXPECT_TRUE(tracker_.empty());
  EXPECT_TRUE(tracker_.rect().isNull());
  EXPECT_TRUE(changed_.empty());
  // A new rectangle is dragged by its bottom-right corner, so that code is reported even when
  // nothing was drawn.
  EXPECT_EQ(finished_, std::vector<int>{T::kBottomRight});
  EXPECT_TRUE(tracker_.newRectAllowed());  // nothing was drawn, so the next press draws
}

TEST_F(RectTrackerTest, NoNewRectangleAfterTheFirstDragUntilReset) {
  drag({10, 10}, {50, 60});
  // The width is the distance dragged: 50 − 10 = 40 across and 60 − 10 = 50 down.
  EXPECT_EQ(tracker_.rect(), QRect(10, 10, 40, 50));
  EXPECT_TRUE(tracker_.handlesVisible());
  EXPECT_FALSE(tracker_.newRectAllowed());
  // After one rectangle, a press outside it neither starts another nor shows the drawing cross.
  EXPECT_FALSE(tracker_.press({200, 200}));
  EXPECT_EQ(tracker_.cursorAt({200, 200}), Qt::ArrowCursor);

  tracker_.setFixedAspect(4, 6);
  // reset also drops the fixed aspect and reports a finish with kOutside; after it, drawing is
  // allowed again.
  tracker_.reset();
  EXPECT_TRUE(tracker_.empty());
  EXPECT_FALSE(tracker_.fixedAspect());
  EXPECT_EQ(finished_.back(), T::kOutside);
  drag({200, 200}, {250, 220});
  EXPECT_EQ(tracker_.rect(), QRect(200, 200, 50, 20));
}

TEST_F(RectTrackerTest, ANewRectangleStartsInsideTheBounds) {
  drag({-30, 500}, {100, 100});
  // The start point is clipped into the bounds as (0, 300), and the rectangle runs from there to
  // the release point.
  EXPECT_EQ(tracker_.rect(), QRect(0, 100, 100, 200));
}

TEST_F(RectTrackerTest, DraggingACornerPastTheOppositeSideTurnsToItsPartner) {
  tracker_.setRect(QRect(100, 100, 100, 100));
  ASSERT_TRUE(tracker_.press({200, 200}));
  EXPECT_EQ(tracker_.dragCode(), T::kBottomRight);
  // Passing x = 100 swaps the bottom-right for its left-right partner. The rectangle then spans
  // 50..100 across, and 100..150 down.
  tracker_.dragTo({50, 150});  // over the left side
  EXPECT_EQ(tracker_.dragCode(), T::kBottomLeft);
  EXPECT_EQ(tracker_.rect(), QRect(50, 100, 50, 50));
  tracker_.dragTo({50, 50});  // and over the top
  EXPECT_EQ(tracker_.dragCode(), T::kTopLeft);
  tracker_.release();
  EXPECT_EQ(tracker_.rect(), QRect(50, 50, 50, 50));
  // The cursor is reported at the press and again at each change of handle.
  EXPECT_EQ(cursors_, (std::vector<Qt::CursorShape>{Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
                                                    Qt::SizeFDiagCursor}));
  EXPECT_EQ(changed_, (std::vector<int>{T::kBottomLeft, T::kTopLeft}));
  EXPECT_EQ(finished_, std::vector<int>{T::kTopLeft});
}

TEST_F(RectTrackerTest, EdgeDragsMoveOneSideAndKeepTheMinimum) {
  tracker_.setRect(QRect(100, 100, 100, 100));
  tracker_.setMinimumSize({30, 30});
  // The right handle spans 197..202, so a press at 201 still grabs it. The vertical part of every
  // drag below is ignored.
  ASSERT_TRUE(tracker_.press({201, 150}));  // one pixel right of the right side
  tracker_.dragTo({251, 10});
  EXPECT_EQ(tracker_.rect(), QRect(100, 100, 150, 100));
  tracker_.dragTo({111, 10});
  // 111 would leave 11 pixels, which is below the minimum of 30.
  EXPECT_EQ(tracker_.rect(), QRect(100, 100, 30, 100));
  tracker_.dragTo({999, 10});
  // 999 is clipped to the right bound at 400, so the width becomes 300.
  EXPECT_EQ(tracker_.rect(), QRect(100, 100, 300, 100));  // up to the bounds
  tracker_.release();
}

TEST_F(RectTrackerTest, AMoveKeepsTheSizeAndStopsAtTheBounds) {
  tracker_.setRect(QRect(10, 10, 40, 50));
  ASSERT_TRUE(tracker_.press({30, 30}));
  EXPECT_EQ(tracker_.dragCode(), T::kInterior);
  tracker_.dragTo({100, 100});
  // The offset from the press, 70, moves both corners.
  EXPECT_EQ(tracker_.rect(), QRect(80, 80, 40, 50));
  // 395 − 30 would put the left side at 375 and the right side at 415, past 400. The horizontal
  // part is dropped while y moves by 120 − 30 = 90 to 100.
  tracker_.dragTo({395, 120});  // the right side would leave: only the vertical move counts
  EXPECT_EQ(tracker_.rect(), QRect(80, 100, 40, 50));
  tracker_.dragTo({-50, -50});
  // Past the left and top, the move stops at the bounds instead of being dropped.
  EXPECT_EQ(tracker_.rect(), QRect(0, 0, 40, 50));
  tracker_.release();
  EXPECT_EQ(finished_, std::vector<int>{T::kInterior});
}

TEST_F(RectTrackerTest, AFourBySixCornerDragKeepsTheHeightAtOneAndAHalfWidths) {
  tracker_.setFixedAspect(4, 6);
  ASSERT_TRUE(tracker_.press({10, 10}));
  for (const int width : {30, 31, 33, 100, 101, 155}) {
    SCOPED_TRACE(width);
    tracker_.dragTo({10 + width, 20});
    EXPECT_EQ(tracker_.rect().topLeft(), QPoint(10, 10));
    EXPECT_EQ(tracker_.rect().width(), width);
    // The height is the width × 1.5, rounded half away from zero: 31 gives 46.5, rounded to 47,
    // and 155 gives 232.5, rounded to 233.
    EXPECT_EQ(tracker_.rect().height(), std::lround(width * 1.5));
  }
  // 300 wide would be 450 high: the bottom stops at the bounds and the width follows.
  tracker_.dragTo({310, 20});
  // The bottom stops at 300, so the height is 290 and the width is 290 / 1.5 = 193.3, rounded to
  // 193.
  EXPECT_EQ(tracker_.rect(), QRect(10, 10, 193, 290));
  tracker_.release();
  EXPECT_EQ(tracker_.rect(), QRect(10, 10, 193, 290));
}

TEST_F(RectTrackerTest, BestFitIsTheLargestRectangleOfTheAspectAtTheBoundsCorner) {
  // Without bounds or an aspect, there is nothing to fit.
  EXPECT_TRUE(tracker_.bestFit().isEmpty());
  struct Case {
    QRect bounds;
    double width, height;
    QRect want;
  };
  // 4 : 6 in 400 × 300 is limited by the height, giving 200 × 300. 6 : 4 is limited by the width,
  // with height 400 × 4 / 6 = 266.7, rounded to 267.
  const Case cases[] = {
      {{0, 0, 400, 300}, 4, 6, {0, 0, 200, 300}},
      {{0, 0, 400, 300}, 6, 4, {0, 0, 400, 267}},
      {{20, 30, 400, 300}, 4, 3, {20, 30, 400, 300}},
      {{20, 30, 400, 300}, 1, 1, {20, 30, 300, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    tracker_.setBounds(c.bounds);
    tracker_.setFixedAspect(c.width, c.height);
    EXPECT_EQ(tracker_.bestFit(), c.want);
  }
  tracker_.setBounds({});
  EXPECT_TRUE(tracker_.bestFit().isEmpty());
}

TEST_F(RectTrackerTest, AnAspectFitsTheRectangleAndItsReverseFitsAgain) {
  tracker_.setRect(QRect(50, 50, 300, 200));
  tracker_.setFixedAspect(4, 6);  // 450 high would not fit: the width follows the height
  // Height 200 is kept and the width becomes 200 × 4 / 6 = 133.3, rounded to 133.
  EXPECT_EQ(tracker_.rect(), QRect(50, 50, 133, 200));
  tracker_.setFixedAspect(6, 4);  // the reverse: the height follows the width
  // From 133 wide, 133 × 4 / 6 = 88.7, rounded to 89 high; widthRatio is then width over height, 6
  // / 4.
  EXPECT_EQ(tracker_.rect(), QRect(50, 50, 133, 89));
  EXPECT_DOUBLE_EQ(tracker_.widthRatio(), 1.5);
  for (const auto& [width, height] : {std::pair{0.0, 4.0}, {4.0, -1.0}}) {
    // A zero or negative side leaves both the ratio and the rectangle as they were.
    tracker_.setFixedAspect(width, height);  // ignored
    EXPECT_DOUBLE_EQ(tracker_.widthRatio(), 1.5);
    EXPECT_EQ(tracker_.rect(), QRect(50, 50, 133, 89));
  }
}

TEST_F(RectTrackerTest, OneSideAloneKeepsTheAspectWithinTheBounds) {
  tracker_.setFixedAspect(4, 6);
  tracker_.setRect(QRect(0, 0, 100, 150));
  tracker_.setRightEdge(150);
  // A right edge of 150 makes the width 150, and the aspect makes the height 225.
  EXPECT_EQ(tracker_.rect(), QRect(0, 0, 150, 225));
  tracker_.setRightEdge(300);  // 450 high would leave the bounds: the height stays
  // Moving one side is refused outright when the aspect would leave the bounds; the rectangle is
  // not shrunk to fit.
  EXPECT_EQ(tracker_.rect(), QRect(0, 0, 150, 225));
  tracker_.setBottomEdge(270);
  // A bottom of 270 gives width 270 × 4 / 6 = 180.
  EXPECT_EQ(tracker_.rect(), QRect(0, 0, 180, 270));

  tracker_.clearAspect();
  tracker_.setBottomEdge(999);
  // Without an aspect, the bottom is clipped to 300 and the width stays put.
  EXPECT_EQ(tracker_.rect(), QRect(0, 0, 180, 300));
  tracker_.setRightEdge(40);
  EXPECT_EQ(tracker_.rect(), QRect(0, 0, 40, 300));
  // Setting an edge directly never reports a finish.
  EXPECT_TRUE(finished_.empty());
}

TEST_F(RectTrackerTest, SetRectIsClippedToTheBounds) {
  tracker_.setRect(QRect(350, 250, 100, 100));
  // The part past the 400 × 300 bounds is cut off, leaving 50 × 50.
  EXPECT_EQ(tracker_.rect(), QRect(350, 250, 50, 50));
  tracker_.setRect(QRect(500, 500, 10, 10));
  // A rectangle wholly outside leaves the tracker empty, and drawing is allowed again.
  EXPECT_TRUE(tracker_.empty());
  EXPECT_TRUE(tracker_.newRectAllowed());
}
