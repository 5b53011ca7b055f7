// Program and engine error texts, and the engine's errors as lines.
#include "shell/error_texts.h"
#include "shell/message_boxes.h"

#include <gtest/gtest.h>

#include <vector>

#include "ovengine/ovengine.h"

using namespace ovshell;

// Known codes map to fixed texts, with \r separating lines, and any other code gets the generic
// unknown-error text.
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
  // An engine code with no text is shown as "ORV Error #" followed by the number.
  EXPECT_EQ(engineErrorText(-9), "ORV Error #-9");

  // Clearing first leaves only the three errors set here, kept in the order they were set.
  IG_error_clear();
  IG_error_set("test", 1, -2112, 0, 0);
  IG_error_set("test", 2, -9, 0, 0);
  IG_error_set("test", 3, -2111, 0, 0);
  QStringList lines{"Batch"};
  // Only the first two errors are taken, each as a line indented by two spaces.
  AddEngineErrors(lines, 2);
  EXPECT_EQ(lines, (QStringList{"Batch", "  Invalid bit depth cannot write file to this format",
                                "  ORV Error #-9"}));
  // The rest stays on the list; asking for more than there are stops at the end.
  EXPECT_EQ(takeEngineErrors(5), QStringList{"File is Read Only"});
  EXPECT_EQ(IG_error_check(), 0);
}

namespace {

// Records each call instead of showing a box, so the test can compare icons, captions and texts.
class RecordedBoxes : public MessageBoxes {
 public:
  void show(Icon icon, const QString& caption, const QString& text) override {
    icons.push_back(icon);
    captions << caption;
    texts << text;
  }
  std::vector<Icon> icons;
  QStringList captions, texts;
};

}  // namespace

TEST(ErrorTexts, BoxesShowTheTextsUnderTheProgramsCaption) {
  RecordedBoxes boxes;
  installMessageBoxes(&boxes);
  ShowProgramError(9999);
  IG_error_clear();
  IG_error_set("test", 1, -2061, 0, 0);
  IG_error_set("test", 2, -3440, 0, 0);
  // Both engine errors go into one box, each text followed by \r, and the number of errors shown
  // is returned.
  EXPECT_EQ(ShowEngineErrors(2), 2);
  // With the provider removed, the next text is not recorded, which leaves two boxes.
  installMessageBoxes(nullptr);
  ShowErrorText("dropped: no provider");

  EXPECT_EQ(boxes.texts, (QStringList{"This operation can only be performed on the main image",
                                      "Invalid File Header\rCannot open file for operation\r"}));
  EXPECT_EQ(boxes.captions, (QStringList{"Orvix Viewer 3", "Orvix Viewer 3"}));
  EXPECT_EQ(boxes.icons[0], MessageBoxes::Icon::kError);
}
