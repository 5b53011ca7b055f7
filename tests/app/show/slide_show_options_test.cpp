// The slide show's options page and transition list as models of the stored record.
#include "show/slide_show_options.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ovshow {
namespace {

using Record = ovsettings::SlideShowRecord;

// Compares the two records byte for byte with memcmp, padding included, so a round trip must give
// back every byte and not only the named fields.
bool sameRecord(const Record& a, const Record& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SlideShowOptions, TheRecordComesBackAsItWent) {
  Record stored;
  // One fit flag, one sound flag and two flags read on their own, so each getter has something to
  // find.
  stored.flags = Record::kShrinkFit | Record::kFullScreen | Record::kPlayMp3 | Record::kRandomOrder;
  stored.transitions = 0x155;
  stored.granularity = 9;
  stored.transitionTime = 1250;
  stored.delay = 4.5;
  const SlideShowOptions options(stored);
  EXPECT_EQ(options.fit(), SlideShowOptions::Fit::kShrinkFit);
  EXPECT_EQ(options.sound(), SlideShowOptions::Sound::kMp3);
  EXPECT_TRUE(options.flag(Record::kRandomOrder));
  EXPECT_FALSE(options.flag(Record::kContinuous));
  // The stored transitionTime of 1250 ms is given back in seconds: 1250 / 1000 = 1.25.
  EXPECT_DOUBLE_EQ(options.transitionSeconds(), 1.25);
  EXPECT_FALSE(options.changed());
  // Reading the record back from unchanged options gives the stored bytes, and the same holds for
  // an all-default record.
  EXPECT_TRUE(sameRecord(options.record(), stored));
  EXPECT_TRUE(sameRecord(SlideShowOptions(Record{}).record(), Record{}));
}

TEST(SlideShowOptions, ControlsChangeTheRecord) {
  SlideShowOptions options{Record{}};
  options.setFit(SlideShowOptions::Fit::kFitAll);
  options.setSound(SlideShowOptions::Sound::kMidi);
  options.setFlag(Record::kContinuous, true);
  options.setFlag(Record::kUseTransitions, false);
  // 0.7505 s becomes 750.5 ms, which rounds to the 751 checked below.
  options.setTransitionSeconds(0.7505);
  EXPECT_TRUE(options.changed());
  // With kUseTransitions turned off, the transition controls are disabled.
  EXPECT_FALSE(options.transitionControlsEnabled());
  const Record r = options.record();
  // One fit and one sound flag, whatever was set before.
  EXPECT_EQ(r.flags & (Record::kFitAll | Record::kActualSize | Record::kShrinkFit), Record::kFitAll);
  EXPECT_EQ(r.flags & (Record::kNoSound | Record::kPlayMidi | Record::kPlayMp3), Record::kPlayMidi);
  EXPECT_TRUE(r.flags & Record::kContinuous);
  EXPECT_FALSE(r.flags & Record::kUseTransitions);
  EXPECT_EQ(r.transitionTime, 751);  // seconds x 1000, rounded
}

TEST(TransitionChoice, CheckedNamesAndTheMenu) {
  TransitionChoice choice(0xF0000001u);  // bits above 28 are no transitions
  // Masking 0xF0000001 to bits 0 to 28 leaves 0x10000001, which is bit 0 and bit 28.
  EXPECT_EQ(choice.set(), 0x10000001u);
  choice.setChecked(0, false);
  choice.setChecked(28, false);
  // With bits 0 and 28 cleared the set is empty, and an empty set cannot be accepted.
  EXPECT_FALSE(choice.canAccept());
  choice.setChecked(18, true);
  EXPECT_TRUE(choice.checked(18));
  EXPECT_TRUE(choice.canAccept());
  choice.selectAll();
  EXPECT_EQ(choice.set(), (1u << 29) - 1);
  choice.clearAll();
  EXPECT_FALSE(choice.canAccept());
  choice.restoreDefault();
  // The default set has every transition bit except 19, 20 and 28.
  EXPECT_EQ(choice.set(), 0x0FE7FFFFu);
}

}  // namespace
}  // namespace ovshow
