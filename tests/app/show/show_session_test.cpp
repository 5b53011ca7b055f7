// Starting and ending a show around its course: what refuses it before anything changes,
// the questions that may stop it, the order in which the windows are changed and given back,
// and stops, switches and quits that come while a slide is coming in.
#include "show/show_session.h"

#include <gtest/gtest.h>

#include "fake_show.h"
#include "platform/screen_saver_inhibit.h"

namespace ovshow {
namespace {

using Record = ovsettings::SlideShowRecord;
using Log = std::vector<std::string>;

class ShowSessionTest : public ::testing::Test {
 protected:
  ShowSessionTest() : stage_(clock_), session_(host_, stage_, clock_, host_, saver_) {}

  static Record record(uint32_t flags, double delay = 2) {
    Record r;
    r.flags = flags;
    r.delay = delay;
    return r;
  }
  static ShowList list(int count, int start = 0) {
    ShowList l;
    l.entries.resize(static_cast<size_t>(count));
    l.startEntry = start;
    l.folder = "/pictures";
    return l;
  }
  void runFor(int64_t ms) {
    const int64_t end = clock_.now + ms;
    while (session_.running() && clock_.now < end) {
      clock_.now += std::min<int64_t>(*session_.dueInMs(), end - clock_.now);
      session_.step();
    }
  }

  FakeClock clock_;
  FakeStage stage_;
  RecordingHost host_;
  ovplatform::ScreenSaverInhibit saver_;
  ShowSession session_;
};

TEST_F(ShowSessionTest, RefusalsAndAnswersThatStopTheStartChangeNothing) {
  struct Case {
    const char* name;
    uint32_t flags;
    int count, start;
    bool multiView, yes;
    int refuseSlot;
    Log log;
  };
  const Case cases[] = {
      {"empty list", Record::kContinuous, 0, 0, true, true, -1, {"error 101"}},
      {"once from the last entry", 0, 4, 3, true, true, -1, {"error 102"}},
      {"No to the multi-view", 0, 4, 0, true, false, -1, {"ask multi-view"}},
      {"a multi-view cell kept", 0, 4, 0, true, true, 1, {"ask multi-view", "close from 1"}},
      {"Cancel at slot 0", 0, 4, 0, false, true, 0, {"close from 1", "close 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.log.clear();
    host_.multiView = c.multiView;
    host_.answerYes = c.yes;
    host_.refuseSlot = c.refuseSlot;
    EXPECT_FALSE(session_.start(record(c.flags), list(c.count, c.start), 1));
    EXPECT_EQ(host_.log, c.log);
    EXPECT_FALSE(session_.running());
    EXPECT_TRUE(stage_.shown.empty());
  }
  // In random or continuous order the last entry may start a show.
  host_.refuseSlot = -1;
  EXPECT_TRUE(session_.start(record(Record::kRandomOrder), list(4, 3), 1));
}

TEST_F(ShowSessionTest, TheWindowsChangeInOrderAndComeBackAfterTheLastPass) {
  ASSERT_TRUE(session_.start(record(Record::kFullScreen | Record::kFitAll | Record::kNoSound), list(3), 1));
  EXPECT_EQ(host_.log, (Log{"close from 1", "close 0", "busy", "enter full screen fit all",
                            "sound 512 /pictures", "not busy"}));
  EXPECT_EQ(stage_.entries(), (std::vector<int>{0}));
  host_.log.clear();
  runFor(10000);
  EXPECT_EQ(stage_.entries(), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(session_.running());
  EXPECT_EQ(host_.log, (Log{"sound off", "leave last 2"}));
}

TEST_F(ShowSessionTest, AStopDuringATransitionEndsTheShowWhenTheSlideIsIn) {
  ASSERT_TRUE(session_.start(record(Record::kContinuous | Record::kShrinkFit), list(5), 1));
  stage_.duringShow = [this] {
    session_.stop();
    session_.step();  // a timer firing meanwhile starts no slide inside this one
    EXPECT_TRUE(session_.running());
    EXPECT_EQ(host_.log.back(), "not busy");
  };
  runFor(60000);
  EXPECT_EQ(stage_.entries(), (std::vector<int>{0, 1}));
  EXPECT_EQ(host_.log.back(), "leave last 1");
  EXPECT_FALSE(session_.dueInMs());
}

TEST_F(ShowSessionTest, ASwitchWaitsForTheSlideAndPreparesTheNextOneAgain) {
  ASSERT_TRUE(session_.start(record(Record::kContinuous), list(5), 1));
  EXPECT_FALSE(session_.fullScreen());
  stage_.duringShow = [this] {
    session_.requestSwitch();
    EXPECT_NE(host_.log.back(), "to full screen");
  };
  runFor(2000);
  EXPECT_EQ(host_.log.back(), "to full screen");
  EXPECT_TRUE(session_.fullScreen());
  EXPECT_EQ(stage_.prepared.back(), 2);
  EXPECT_EQ(stage_.prepared[stage_.prepared.size() - 2], 2);  // made again for the new window
  stage_.duringShow = nullptr;
  session_.requestSwitch();  // between slides: at once
  EXPECT_EQ(host_.log.back(), "to main window");
  EXPECT_TRUE(session_.running());
}

TEST_F(ShowSessionTest, EndingsThatGiveBackAndOnesThatDoNot) {
  // Quitting gives no window back and shows no box.
  ASSERT_TRUE(session_.start(record(Record::kContinuous), list(3), 1));
  session_.quit();
  EXPECT_EQ(host_.log.back(), "leave quitting last 0");
  // A whole round with nothing to show: everything back, then error 101.
  host_.log.clear();
  stage_.unreadable = {0, 1, 2};
  EXPECT_FALSE(session_.start(record(Record::kContinuous), list(3), 1));
  EXPECT_EQ(host_.log, (Log{"close from 1", "close 0", "busy", "enter main window actual size",
                            "sound 0 /pictures", "not busy", "sound off", "leave last -1", "error 101"}));
  // Files that fail to load are left out quietly; the show goes on with the others.
  host_.log.clear();
  stage_.unreadable.clear();
  stage_.shown.clear();
  stage_.broken = {1};
  ASSERT_TRUE(session_.start(record(0), list(3), 1));
  runFor(10000);
  EXPECT_EQ(stage_.entries(), (std::vector<int>{0, 2}));
  EXPECT_EQ(host_.log.back(), "leave last 2");
}

TEST_F(ShowSessionTest, PausesAndKeysPassThroughToTheShow) {
  ASSERT_TRUE(session_.start(record(Record::kContinuous, 1), list(3), 1));
  session_.requestPause();
  runFor(1000);
  EXPECT_TRUE(session_.paused());
  session_.keyPressed();
  EXPECT_FALSE(session_.paused());
  EXPECT_EQ(stage_.shown.size(), 2u);
  session_.stop();
  EXPECT_FALSE(session_.running());
}

}  // namespace
}  // namespace ovshow
