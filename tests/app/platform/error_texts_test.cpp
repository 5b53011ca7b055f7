// Program and engine error texts, and the engine's errors as lines.
#include "platform/error_texts.h"

#include <gtest/gtest.h>

#include <vector>

#include "ovengine/ovengine.h"
#include "platform/message_boxes.h"
#include "scripted_boxes.h"

using namespace ovplatform;

// Known program codes map to fixed texts and an unknown code falls back to a generic text. Code
// 1002 is checked only by its length and its ending.
TEST(ErrorTexts, ProgramCodes) {
  EXPECT_EQ(programErrorText(101), "Folder has no viewable graphic files");
  EXPECT_EQ(programErrorText(1000), "Text Merge Failed\rSelect a smaller area");
  EXPECT_EQ(programErrorText(1234), "An unknown error has occured");
  const QString names = programErrorText(1002);
  EXPECT_EQ(names.size(), 58);
  EXPECT_TRUE(names.endsWith("\\ / : * ? \" < > |"));
}

TEST(ErrorTexts, EngineCodesAndTheEnginesList) {
  EXPECT_EQ(engineErrorText(-2061), "Invalid File Header");
  EXPECT_EQ(engineErrorText(-9), "ORV Error #-9");
  EXPECT_EQ(engineErrorText(IGE_FILE_EXISTS), "The file exists and was kept");

  // The engine's error list is cleared first so that entries from earlier tests do not leak in.
  // Three entries are then pushed in order.
  IG_error_clear();
  IG_error_set("test", 1, -2112, 0, 0);
  IG_error_set("test", 2, -9, 0, 0);
  IG_error_set("test", 3, -2111, 0, 0);
  QStringList lines{"Batch"};
  // Appends the first two entries after the existing "Batch" line, each indented by two spaces,
  // and takes them off the list.
  AddEngineErrors(lines, 2);
  EXPECT_EQ(lines, (QStringList{"Batch", "  Invalid bit depth cannot write file to this format",
                                "  ORV Error #-9"}));
  // The rest stays on the list; asking for more than there are stops at the end.
  EXPECT_EQ(takeEngineErrors(5), QStringList{"File is Read Only"});
  // Zero here shows that taking the last entry left the engine's list empty.
  EXPECT_EQ(IG_error_check(), 0);
}

TEST(ErrorTexts, BoxesShowTheTextsUnderTheProgramsCaption) {
  QStringList texts, captions;
  {
    // The scripted provider lives only in this scope. The call at the end of the test finds no
    // provider, so its text is dropped and only two boxes are recorded.
    ovtest::ScriptedBoxes boxes;
    ShowProgramError(9999);
    IG_error_clear();
    IG_error_set("test", 1, -2061, 0, 0);
    IG_error_set("test", 2, -3440, 0, 0);
    // Returns the count shown, 2. Both engine texts go into one box, each followed by "\r", so the
    // two calls give two boxes.
    EXPECT_EQ(ShowEngineErrors(2), 2);
    for (const auto& box : boxes.shown) {
      texts << box.text;
      captions << box.caption;
      EXPECT_EQ(box.icon, MessageBoxes::Icon::kError);
    }
  }
  ShowErrorText("dropped: no provider");

  EXPECT_EQ(texts, (QStringList{"This operation can only be performed on the main image",
                                "Invalid File Header\rCannot open file for operation\r"}));
  EXPECT_EQ(captions, (QStringList{"Orvix Viewer 3", "Orvix Viewer 3"}));
}

// Without a provider a question gets the answer that changes nothing.
TEST(ErrorTexts, QuestionsWithoutAProviderChangeNothing) {
  using Boxes = MessageBoxes;
  // With no provider, a Yes/No/Cancel question gets Cancel and a Yes/No question gets No.
  EXPECT_EQ(ask(Boxes::Icon::kQuestion, "c", "t", Boxes::Buttons::kYesNoCancel),
            Boxes::Answer::kCancel);
  EXPECT_EQ(ask(Boxes::Icon::kQuestion, "c", "t", Boxes::Buttons::kYesNo), Boxes::Answer::kNo);
  // With a provider, the queued answer is returned and the box is recorded as a question under the
  // caller's caption.
  ovtest::ScriptedBoxes boxes;
  boxes.answer(Boxes::Answer::kYes);
  EXPECT_EQ(ask(Boxes::Icon::kWarning, "Cap", "Text", Boxes::Buttons::kYesNo), Boxes::Answer::kYes);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].question);
  EXPECT_EQ(boxes.shown[0].caption, "Cap");
}
