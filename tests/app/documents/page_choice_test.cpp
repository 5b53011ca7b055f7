// Which page of a multi-page file is loaded.
#include "documents/page_choice.h"

#include <gtest/gtest.h>

#include "ovengine/ov_formats.h"

using namespace ovdocs;

namespace {

// Answers the chooser with its proposal (or a set page) and records what it was asked.
class ScriptedChoices : public LoadChoices {
 public:
  // Returns answer when it is nonzero and the proposal otherwise, and sets dontShow from hide. The
  // photo CD call answers 1 by default.
  int pageToOpen(const QString&, int, int proposal, bool& dontShow) override {
    proposals.push_back(proposal);
    dontShow = hide;
    return answer ? answer : proposal;
  }
  int photoCdResolution(bool& dontShow) override {
    ++pcdAsked;
    dontShow = hide;
    return answer ? answer : 1;
  }
  std::vector<int> proposals;
  int pcdAsked = 0;
  int answer = 0;
  bool hide = false;
};

// Builds a three-page TIFF request with the multi-page dialog on. currentPage and the last
// multi-page file decide the proposal.
PageRequest tiff(int currentPage, const QString& last) {
  PageRequest r;
  r.fileName = "/tmp/three.tif";
  r.pageCount = 3;
  r.format = IG_FORMAT_TIF;
  r.showMultiPageDialog = true;
  r.lastMultiPageFile = last;
  r.currentPage = currentPage;
  return r;
}

}  // namespace

TEST(PageChoice, ReopeningProposesTheNextPageThenWrapsToOne) {
  ScriptedChoices choices;
  int page = 0;
  QString last;
  // The first load has no last file, so 1 is proposed. After that, the same file proposes the
  // current page + 1, and 3 + 1 wraps to 1.
  for (int i = 0; i < 4; ++i) {
    page = choosePage(tiff(page, last), choices).page;
    last = "/tmp/three.tif";
  }
  EXPECT_EQ(choices.proposals, (std::vector<int>{1, 2, 3, 1}));
  // Another file starts at 1 whatever page the current image has.
  EXPECT_EQ(choosePage(tiff(2, "/tmp/other.tif"), choices).page, 1);
}

TEST(PageChoice, FirstPageWithoutAskingAndOutOfRangeAnswers) {
  ScriptedChoices choices;
  PageRequest r = tiff(1, "/tmp/three.tif");
  r.forceFirstPage = true;  // from the thumbnail browser
  EXPECT_EQ(choosePage(r, choices).page, 1);
  r.forceFirstPage = false;
  r.showMultiPageDialog = false;
  EXPECT_EQ(choosePage(r, choices).page, 1);
  EXPECT_TRUE(choices.proposals.empty());

  r.showMultiPageDialog = true;
  choices.answer = 9;
  choices.hide = true;
  // The answer 9 exceeds the three pages and is clamped to 3. hide comes back as
  // hideMultiPageDialog.
  const PageDecision d = choosePage(r, choices);
  EXPECT_EQ(d.page, 3);
  EXPECT_TRUE(d.hideMultiPageDialog);
}

TEST(PageChoice, PhotoCdAsksForTheResolutionOnlyWhenItsDialogIsOn) {
  ScriptedChoices choices;
  PageRequest r;
  r.pageCount = 5;
  r.format = IG_FORMAT_PCD;
  r.showMultiPageDialog = true;
  // A photo CD with its resolution dialog off loads page 1 and asks nothing, even with the
  // multi-page dialog on. With the resolution dialog on, the answer 4 becomes the page.
  EXPECT_EQ(choosePage(r, choices).page, 1);
  EXPECT_EQ(choices.pcdAsked, 0);
  r.showPcdDialog = true;
  choices.answer = 4;
  EXPECT_EQ(choosePage(r, choices).page, 4);
  EXPECT_EQ(choices.pcdAsked, 1);
  EXPECT_TRUE(choices.proposals.empty());
}
