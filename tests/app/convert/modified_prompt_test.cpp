// "File Modified": the question as the user sees it, and what each answer lets happen.
#include "convert/modified_prompt.h"

#include <gtest/gtest.h>

#include "scripted_boxes.h"

using namespace ovconvert;
using Answer = ovplatform::MessageBoxes::Answer;

TEST(ModifiedPrompt, TheQuestionNamesTheBareFile) {
  ovtest::ScriptedBoxes boxes;
  boxes.answer(Answer::kNo);
  EXPECT_EQ(AskSaveModified("/pictures/sea/beach.jpg"), Answer::kNo);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "File Modified");
  EXPECT_EQ(boxes.shown[0].icon, ovplatform::MessageBoxes::Icon::kQuestion);
  EXPECT_EQ(boxes.shown[0].text,
            "The file \"beach.jpg\" has been modified.\r\nDo you want to save the changes?");
}

TEST(ModifiedPrompt, NoLetsGoCancelKeepsYesLetsGoOnlyWhenSaved) {
  const struct {
    Answer answer;
    bool saved, goesOn;
    int saves;
  } cases[] = {
      {Answer::kNo, false, true, 0},
      {Answer::kCancel, true, false, 0},
      {Answer::kYes, true, true, 1},
      {Answer::kYes, false, false, 1},  // a failed or cancelled Save As stops what asked
  };
  for (const auto& c : cases) {
    ovtest::ScriptedBoxes boxes;
    boxes.answer(c.answer);
    int saves = 0;
    EXPECT_EQ(mayLoseChanges("/p/a.png", [&] { return ++saves, c.saved; }), c.goesOn);
    EXPECT_EQ(saves, c.saves);
  }
}
