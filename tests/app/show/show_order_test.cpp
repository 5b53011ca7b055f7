// The order of a show's entries, the transitions' table and choice, and the drawn colours.
#include "show/show_order.h"

#include <gtest/gtest.h>

#include <set>

#include "show/background_colours.h"
#include "show/transitions.h"

namespace ovshow {
namespace {

// Entries built by default are plain files, neither folders nor selected.
std::vector<ShowEntry> files(int n) { return std::vector<ShowEntry>(static_cast<size_t>(n)); }

// Drains next() until it returns nothing. The default empty function is expected to count every
// entry readable.
std::vector<int> pass(ShowOrder& order, const std::function<bool(int)>& readable = {}) {
  std::vector<int> taken;
  while (auto entry = order.next(readable)) taken.push_back(*entry);
  return taken;
}

TEST(ShowOrder, InListOrderFromTheStartEntryThenFromTheTop) {
  // The arguments are the entries, the start entry, random order and a seed. The first pass runs
  // from the start entry to the end, and newPass starts again from the top.
  ShowOrder order(files(5), 2, false, 1);
  EXPECT_EQ(pass(order), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(order.passEnded());
  order.newPass();
  EXPECT_EQ(pass(order), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ShowOrder, FoldersUnreadableFilesAndUnselectedEntriesArePassedOver) {
  std::vector<ShowEntry> entries = files(6);
  entries[1].folder = true;
  ShowOrder plain(entries, 0, false, 1);
  int skipped = 0;
  std::vector<int> taken;
  while (auto e = plain.next([](int entry) { return entry != 3; }, &skipped)) taken.push_back(*e);
  EXPECT_EQ(taken, (std::vector<int>{0, 2, 4, 5}));
  // Two entries are passed over: the folder at 1 and the unreadable file at 3.
  EXPECT_EQ(skipped, 2);

  // Two or more selected: only those; one selected entry is only the start.
  entries[2].selected = entries[4].selected = true;
  // Entry 0 is the start but not selected, yet only the selected entries 2 and 4 are taken.
  ShowOrder selection(entries, 0, false, 1);
  EXPECT_EQ(pass(selection), (std::vector<int>{2, 4}));
  // A pass whose last entry is passed over still ends.
  ShowOrder lastUnreadable(files(3), 0, false, 1);
  EXPECT_EQ(pass(lastUnreadable, [](int e) { return e != 2; }), (std::vector<int>{0, 1}));
  EXPECT_TRUE(lastUnreadable.passEnded());
}

TEST(ShowOrder, RandomOrderTakesEachEntryOnceThenTheRestInListOrder) {
  for (uint32_t seed : {1u, 7u, 42u}) {
    // Even when starting from entry 5, each pass takes all eight entries.
    ShowOrder order(files(8), 5, true, seed);
    for (int round = 0; round < 3; ++round) {
      const std::vector<int> taken = pass(order);
      ASSERT_EQ(taken.size(), 8u);
      EXPECT_EQ(std::set<int>(taken.begin(), taken.end()).size(), 8u);
      // A quarter of eight is two, so the entries at positions 6 and 7 must come in ascending
      // order.
      EXPECT_LT(taken[6], taken[7]);  // the last quarter in list order
      order.newPass();
    }
  }
  // The same seed gives the same order, and a different seed gives another.
  ShowOrder a(files(20), 0, true, 3), b(files(20), 0, true, 3), c(files(20), 0, true, 4);
  const std::vector<int> first = pass(a);
  EXPECT_EQ(first, pass(b));
  EXPECT_NE(first, pass(c));
}

TEST(Transitions, TheTableAndTheChoice) {
  ASSERT_EQ(transitionNames().size(), kTransitionCount);
  EXPECT_EQ(transitionNames()[18], "Book");
  // wipeCodeOfBit maps a bit index to a wipe code. The case below shows enabledWipeCodes lists the
  // codes of the set bits from the lowest bit up: bit 0 gives 0 and bit 2 gives 22.
  EXPECT_EQ(wipeCodeOfBit(18), 11);
  EXPECT_EQ(wipeCodeOfBit(2), 22);
  EXPECT_EQ(wipeCodeOfBit(28), 21);
  EXPECT_EQ(enabledWipeCodes(0).size(), 0u);
  // Only bits 29 to 31 are set here.
  EXPECT_EQ(enabledWipeCodes(0xE0000000u).size(), 0u);  // bits above 28 are no transitions
  EXPECT_EQ(enabledWipeCodes(kDefaultTransitions).size(), 26u);
  EXPECT_EQ(enabledWipeCodes(0b101), (std::vector<int>{0, 22}));

  // Three bits are on. Taken in turn, the fourth call wraps back to the first.
  WipeChooser inTurn(0b10011, false, 1);
  EXPECT_EQ((std::vector<int>{inTurn.next(), inTurn.next(), inTurn.next(), inTurn.next()}),
            (std::vector<int>{0, 1, 2, 0}));
  WipeChooser random(kDefaultTransitions, true, 5);
  std::set<int> round;
  for (int i = 0; i < 26; ++i) round.insert(random.next());
  EXPECT_EQ(round.size(), 26u);  // no repeat until each was used
  // With no transition enabled, any() is false and next() in turn gives -1.
  EXPECT_FALSE(WipeChooser(0, true, 1).any());
  EXPECT_EQ(WipeChooser(0, false, 1).next(), -1);
}

TEST(BackgroundColours, NeverTheSameTwiceRunning) {
  BackgroundColours colours(9);
  uint32_t last = colours.draw();
  std::set<uint32_t> seen{last};
  for (int i = 0; i < 200; ++i) {
    const uint32_t c = colours.draw();
    EXPECT_NE(c, last);
    seen.insert(c);
    last = c;
  }
  // 201 draws reach 16 distinct values.
  EXPECT_EQ(seen.size(), 16u);  // the table's distinct values
  EXPECT_EQ(backgroundColourEntry(0), kSystemBackground);
  // backgroundColourEntry reads the table directly by index.
  EXPECT_EQ(backgroundColourEntry(14), 0xFFu);
}

}  // namespace
}  // namespace ovshow
