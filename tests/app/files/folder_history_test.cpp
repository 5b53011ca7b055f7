// Back and Forward through the folders shown, and Prev and Next through the list's entries.
#include "files/folder_history.h"

#include <gtest/gtest.h>

using namespace ovfiles;

namespace {

TEST(FolderHistory, BackAndForwardAreNotRecordedAndANewFolderCutsWhatLayAhead) {
  FolderHistory history;
  EXPECT_FALSE(history.Back());
  for (const char* folder : {"/a", "/b", "/c"}) history.Record(folder);
  EXPECT_TRUE(history.canGoBack());
  EXPECT_FALSE(history.canGoForward());

  EXPECT_EQ(history.Back(), "/b");
  history.Record("/b");  // the list shows it: not recorded
  EXPECT_EQ(history.Back(), "/a");
  history.Record("/a");
  EXPECT_FALSE(history.Back());
  EXPECT_TRUE(history.canGoForward());
  EXPECT_EQ(history.Forward(), "/b");
  history.Record("/b");
  EXPECT_EQ(history.Back(), "/a");
  history.Record("/a");

  history.Record("/new");  // the two entries ahead are gone
  EXPECT_EQ(history.folders(), QStringList({"/a", "/new"}));
  EXPECT_FALSE(history.canGoForward());
  history.Record("/new");  // the same folder again counts
  EXPECT_EQ(history.folders().size(), 3);
  EXPECT_EQ(history.index(), 2);
}

TEST(FolderHistory, PrevAndNextStopAtTheEnds) {
  const struct {
    int selected, count;
    std::optional<int> previous, next;
  } cases[] = {
      {-1, 0, std::nullopt, std::nullopt},  // an empty list
      {-1, 3, std::nullopt, 0},             // nothing selected: Next takes the first
      {0, 3, std::nullopt, 1},              // Prev on the first does nothing
      {1, 3, 0, 2},
      {2, 3, 1, std::nullopt},              // Next on the last does nothing
      {0, 1, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(previousEntry(c.selected, c.count), c.previous) << c.selected << "/" << c.count;
    EXPECT_EQ(nextEntry(c.selected, c.count), c.next) << c.selected << "/" << c.count;
  }
}

}  // namespace
