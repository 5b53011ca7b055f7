// The progress routine of a load: the bar, the message queue and Escape.
#include "documents/load_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir.h"
#include "test_images.h"

using namespace ovdocs;

namespace {

// Records each percentage shown and the total number of queue runs, and counts takeEscape calls.
// It answers true only on call escapeAtCall, and never when that is 0.
class ScriptedUi : public ProgressUi {
 public:
  void setProgress(int percent) override { shown.push_back(percent); }
  void runQueue(int times) override { queueRuns += times; }
  bool takeEscape() override {
    ++calls;
    return escapeAtCall != 0 && calls == escapeAtCall;
  }
  std::vector<int> shown;
  int queueRuns = 0, calls = 0, escapeAtCall = 0;
};

}  // namespace

TEST(LoadProgress, EveryFifthStepShowsTheBarAndTheLastHidesIt) {
  ScriptedUi ui;
  LoadProgress progress(ui);
  int32_t counter = 0;
  for (int i = 1; i <= 12; ++i) {
    EXPECT_TRUE(progress.step(counter, 12));
    if (i == 1) {
      EXPECT_TRUE(progress.active());
    }
  }
  // Steps 5 and 10 of 12 show 5/12 and 10/12 truncated, that is 41 and 83. Step 12 shows 0, and
  // the counter is back at 0.
  EXPECT_EQ(ui.shown, (std::vector<int>{41, 83, 0}));
  EXPECT_EQ(ui.queueRuns, 11 * 5);
  EXPECT_EQ(counter, 0);
  EXPECT_FALSE(progress.active());
  // A one-step operation starts and ends in the same call.
  EXPECT_TRUE(progress.step(counter, 1));
  EXPECT_EQ(counter, 0);
}

TEST(LoadProgress, EscapeCancelsAndResets) {
  ScriptedUi ui;
  ui.escapeAtCall = 4;  // the first step drops an earlier key (call 1), then one call a step
  LoadProgress progress(ui);
  int32_t counter = 0;
  EXPECT_TRUE(progress.step(counter, 100));
  EXPECT_TRUE(progress.step(counter, 100));
  // Call 4 falls in the third step: step 1 makes calls 1 and 2, and step 2 makes call 3.
  EXPECT_FALSE(progress.step(counter, 100));
  EXPECT_EQ(counter, 0);
  EXPECT_FALSE(progress.active());
  EXPECT_EQ(ui.shown.back(), 0);
}

TEST(LoadProgress, AnEscapeFromBeforeTheOperationIsDropped) {
  ScriptedUi ui;
  // Call 1 is the drop of an earlier key at the first step, so this Escape never cancels and all
  // ten steps return true.
  ui.escapeAtCall = 1;
  LoadProgress progress(ui);
  int32_t counter = 0;
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(progress.step(counter, 10)) << i;
}

TEST(LoadProgress, EscapeDuringARealLoadFailsItAndLeavesNoImage) {
  ovtest::TempDir dir;
  const std::string file = dir.path() + "/big.bmp";
  ovtest::ScopedImage source(ovtest::makeImage(300, 200, 24));
  ASSERT_EQ(IG_save_file(source.get(), file.c_str(), IG_SAVE_CODE(IG_FORMAT_BMP, 0)), 0);

  ScriptedUi ui;
  LoadProgress progress(ui);
  // attach routes the engine's load progress through this object until detach. A real 300 × 200
  // load makes several calls.
  progress.attach();
  ovtest::ScopedImage loaded;
  ASSERT_EQ(IG_load_file(file.c_str(), loaded.out()), 0);
  EXPECT_GT(ui.calls, 1);
  EXPECT_EQ(progress.counter(), 0);

  ui.calls = 0;
  ui.escapeAtCall = 2;
  OV_IMAGE cancelled = 0;
  // An Escape on call 2 makes the load return an error code and leaves the handle at 0.
  EXPECT_GT(IG_load_file(file.c_str(), &cancelled), 0);
  EXPECT_EQ(cancelled, 0u);
  progress.detach();
  ui.calls = 0;
  ASSERT_EQ(IG_load_file(file.c_str(), loaded.out()), 0);
  EXPECT_EQ(ui.calls, 0);  // detached: no more calls
}
