// A slide show's course on a fake clock: starts and refusals, timing, transitions, colours,
// pauses, stops, passes and entries that cannot be shown.
#include "show/slide_show.h"

#include <gtest/gtest.h>

#include "fake_show.h"
#include "settings/slide_show_record.h"

namespace ovshow {
namespace {

using Record = ovsettings::SlideShowRecord;

class SlideShowTest : public ::testing::Test {
 protected:
  SlideShowTest() : stage_(clock_), show_(stage_, clock_) {}

  // Runs the show on the fake clock until it ends or `limit` ms have passed.
  void runFor(int64_t limit) {
    const int64_t end = clock_.now + limit;
    while (show_.running() && clock_.now < end) {
      clock_.now += std::min<int64_t>(*show_.dueInMs(), end - clock_.now);
      show_.step();
    }
  }
  static ShowSettings settings(uint32_t flags, double delay = 3) {
    ShowSettings s;
    s.flags = flags;
    s.delay = delay;
    return s;
  }
  static std::vector<ShowEntry> files(int n) { return std::vector<ShowEntry>(static_cast<size_t>(n)); }

  FakeClock clock_;
  FakeStage stage_;
  SlideShow show_;
};

TEST_F(SlideShowTest, RefusedStartsShowNothing) {
  EXPECT_EQ(show_.start(settings(0), {}, 0, true, 1), 101);
  EXPECT_EQ(show_.start(settings(0), files(4), 3, true, 1), 102);
  EXPECT_EQ(show_.state(), SlideShow::State::kIdle);
  EXPECT_TRUE(stage_.shown.empty());
  // Continuous or random order may start on the last entry.
  EXPECT_EQ(show_.start(settings(Record::kContinuous), files(4), 3, true, 1), 0);
  EXPECT_EQ(stage_.entries(), (std::vector<int>{3}));
}

TEST_F(SlideShowTest, SlidesComeOnTimeAndTheLastOneStaysItsDelay) {
  stage_.transitionMs = 500;
  ASSERT_EQ(show_.start(settings(0), files(3), 0, false, 1), 0);
  runFor(60000);
  ASSERT_EQ(stage_.entries(), (std::vector<int>{0, 1, 2}));
  // Each delay runs from the end of the slide's transition.
  EXPECT_EQ(stage_.shown[1].at - stage_.shown[0].at, 3500);
  EXPECT_EQ(stage_.shown[2].at - stage_.shown[1].at, 3500);
  EXPECT_EQ(show_.state(), SlideShow::State::kEnded);
  EXPECT_EQ(clock_.now, stage_.shown[2].at + 3000);
  EXPECT_EQ(show_.lastShown(), 2);
  // The next slide is chosen as soon as one shows, so it can be decoded meanwhile.
  EXPECT_EQ(stage_.prepared, (std::vector<int>{0, 1, 2}));
}

// The next slide is decoded while the current one is on view: a 400 ms decode keeps the
// schedule; only one longer than the delay holds the slide back.
TEST_F(SlideShowTest, ADecodeAheadDoesNotMoveTheSchedule) {
  stage_.decodeMs = 400;
  ASSERT_EQ(show_.start(settings(Record::kContinuous, 3), files(3), 0, false, 1), 0);
  runFor(7000);
  ASSERT_EQ(stage_.shown.size(), 3u);
  EXPECT_EQ(stage_.shown[1].at - stage_.shown[0].at, 3000);
  EXPECT_EQ(stage_.shown[2].at - stage_.shown[1].at, 3000);
  show_.stop();
  stage_.shown.clear();
  ASSERT_EQ(show_.start(settings(Record::kContinuous, 0.25), files(3), 0, false, 1), 0);
  runFor(1000);
  ASSERT_GE(stage_.shown.size(), 2u);
  EXPECT_EQ(stage_.shown[1].at - stage_.shown[0].at, 400);
}

TEST_F(SlideShowTest, ADelayOfZeroIsAboutTwoSeconds) {
  ASSERT_EQ(show_.start(settings(0, 0), files(3), 0, false, 1), 0);
  runFor(10000);
  EXPECT_EQ(stage_.shown[1].at - stage_.shown[0].at, 2005);
}

TEST_F(SlideShowTest, ContinuousShowsRepeatUntilStopped) {
  ASSERT_EQ(show_.start(settings(Record::kContinuous, 1), files(3), 1, false, 1), 0);
  runFor(6500);
  EXPECT_EQ(stage_.entries(), (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
  show_.stop();
  EXPECT_FALSE(show_.running());
  EXPECT_FALSE(show_.dueInMs());
}

TEST_F(SlideShowTest, OnlyTheSelectedFilesOfAMultiSelection) {
  std::vector<ShowEntry> entries = files(20);
  entries[4].selected = entries[9].selected = entries[15].selected = true;
  ASSERT_EQ(show_.start(settings(0), entries, 4, false, 1), 0);
  runFor(60000);
  EXPECT_EQ(stage_.entries(), (std::vector<int>{4, 9, 15}));
}

TEST_F(SlideShowTest, TransitionsAndColours) {
  ShowSettings s = settings(Record::kUseTransitions | Record::kChangeBackground, 1);
  s.transitions = 1u << 18;  // "Book" only
  ASSERT_EQ(show_.start(s, files(4), 0, true, 1), 0);
  runFor(10000);
  ASSERT_EQ(stage_.shown.size(), 4u);
  for (const Shown& slide : stage_.shown) {
    EXPECT_EQ(slide.code, 11);
    EXPECT_EQ(slide.granularity, 6);  // the engine steps it up to 12 for this code
    ASSERT_TRUE(slide.background);
  }
  for (size_t i = 1; i < stage_.shown.size(); ++i)
    EXPECT_NE(*stage_.shown[i].background, *stage_.shown[i - 1].background);

  // In the main window, or with no transition in the set, slides come plainly as they are.
  FakeStage plain(clock_);
  SlideShow main(plain, clock_);
  s.transitions = 0xE0000000u;
  ASSERT_EQ(main.start(s, files(2), 0, false, 1), 0);
  EXPECT_EQ(plain.shown[0].code, -1);
  EXPECT_FALSE(plain.shown[0].background);
}

TEST_F(SlideShowTest, AFailedLoadAddsNoInterval) {
  stage_.broken = {1};
  stage_.unreadable = {3};
  ASSERT_EQ(show_.start(settings(0), files(5), 0, false, 1), 0);
  runFor(60000);
  EXPECT_EQ(stage_.entries(), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(stage_.shown[1].at - stage_.shown[0].at, 3000);
  EXPECT_EQ(show_.error(), 0);
}

TEST_F(SlideShowTest, ARoundWithNothingToShowEndsWith101) {
  for (int e = 0; e < 4; ++e) stage_.unreadable.insert(e);
  ASSERT_EQ(show_.start(settings(Record::kContinuous | Record::kRandomOrder), files(4), 0, true, 1), 0);
  EXPECT_EQ(show_.state(), SlideShow::State::kEnded);
  EXPECT_EQ(show_.error(), 101);

  FakeStage broken(clock_);
  broken.broken = {0, 1, 2};
  SlideShow again(broken, clock_);
  ASSERT_EQ(again.start(settings(Record::kContinuous), files(3), 1, true, 1), 0);
  EXPECT_EQ(again.error(), 101);
}

TEST_F(SlideShowTest, PausesHoldUntilAKeyOrThirtySeconds) {
  ASSERT_EQ(show_.start(settings(Record::kContinuous, 1), files(3), 0, false, 1), 0);
  show_.requestPause();
  runFor(1000);
  EXPECT_EQ(show_.state(), SlideShow::State::kPaused);
  EXPECT_EQ(stage_.shown.size(), 1u);
  runFor(29999);
  EXPECT_EQ(stage_.shown.size(), 1u);
  runFor(1);  // thirty seconds on, the show goes on by itself
  EXPECT_EQ(stage_.shown.size(), 2u);
  EXPECT_EQ(show_.state(), SlideShow::State::kRunning);

  show_.requestPause();
  runFor(1000);
  show_.keyPressed();
  EXPECT_EQ(stage_.shown.size(), 3u);
  show_.requestPause();
  show_.keyPressed();  // a key before the pause began cancels it
  runFor(1000);
  EXPECT_EQ(stage_.shown.size(), 4u);
  show_.requestPause();
  runFor(1000);
  show_.stop();
  EXPECT_EQ(show_.state(), SlideShow::State::kEnded);
}

TEST_F(SlideShowTest, AStopDuringATransitionEndsTheShowThere) {
  stage_.duringShow = [this] {
    if (stage_.shown.size() == 2) show_.stop();
  };
  ASSERT_EQ(show_.start(settings(Record::kContinuous, 1), files(5), 0, false, 1), 0);
  runFor(60000);
  EXPECT_EQ(stage_.shown.size(), 2u);
  EXPECT_EQ(show_.state(), SlideShow::State::kEnded);
}

}  // namespace
}  // namespace ovshow
