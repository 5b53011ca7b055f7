// The running program's message boxes: real modal boxes with the program's caption, icon and
// line breaks, whose buttons give the provider's answers.
#include "platform/qt_message_boxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "modal_dialog.h"

using namespace ovplatform;

namespace {

using Boxes = MessageBoxes;

// Shows one question, clicking `button` once it is up; `seen` gets the box as shown.
Boxes::Answer askClicking(Boxes::Buttons buttons, QMessageBox::StandardButton button,
                          QMessageBox::StandardButton* defaultButton = nullptr) {
  // ask shows a real modal box and only returns once it is closed, so the checks and the click are
  // set up through onModal first and run while the box is up.
  QtMessageBoxes boxes;
  ovtest::onModal<QMessageBox>([button, defaultButton](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle(), "Caption");
    EXPECT_EQ(box->text(), "first line\nsecond line");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    // A non-null defaultButton also passes true as ask's last argument, so one pointer both asks
    // for a default button and records which standard button the box made its default.
    if (defaultButton) *defaultButton = box->standardButton(box->defaultButton());
    box->button(button)->click();
  });
  // The text goes in with a lone \r and the handler expects \n, so ask must turn the carriage
  // return into a line break.
  return boxes.ask(Boxes::Icon::kWarning, "Caption", "first line\rsecond line", buttons,
                   defaultButton != nullptr);
}

TEST(QtMessageBoxes, QuestionsGiveTheClickedAnswer) {
  EXPECT_EQ(askClicking(Boxes::Buttons::kYesNoCancel, QMessageBox::Yes), Boxes::Answer::kYes);
  EXPECT_EQ(askClicking(Boxes::Buttons::kYesNoCancel, QMessageBox::No), Boxes::Answer::kNo);
  EXPECT_EQ(askClicking(Boxes::Buttons::kYesNoCancel, QMessageBox::Cancel), Boxes::Answer::kCancel);
  QMessageBox::StandardButton preset = QMessageBox::NoButton;
  EXPECT_EQ(askClicking(Boxes::Buttons::kYesNo, QMessageBox::Yes, &preset), Boxes::Answer::kYes);
  EXPECT_EQ(preset, QMessageBox::No);
  // A box with OK and Cancel reports OK as kYes, so callers read OK and Yes as one answer.
  EXPECT_EQ(askClicking(Boxes::Buttons::kOkCancel, QMessageBox::Ok), Boxes::Answer::kYes);
  EXPECT_EQ(askClicking(Boxes::Buttons::kOkCancel, QMessageBox::Cancel), Boxes::Answer::kCancel);
}

TEST(QtMessageBoxes, TheProgramsOwnIconIsDrawnFromItsIcon) {
  QtMessageBoxes boxes;
  bool drawn = false;
  ovtest::onModal<QMessageBox>([&](QMessageBox* box) {
    // The program's icon sets no standard icon (NoIcon); the box must carry a non-null pixmap
    // instead.
    drawn = box->icon() == QMessageBox::NoIcon && !box->iconPixmap().isNull();
    box->button(QMessageBox::No)->click();
  });
  boxes.ask(Boxes::Icon::kProgram, "About", "text", Boxes::Buttons::kYesNo, false);
  EXPECT_TRUE(drawn);
}

TEST(QtMessageBoxes, ABoxShowsItsTextUnderItsCaption) {
  QtMessageBoxes boxes;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  ovtest::onModal<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    icon = box->icon();
    box->accept();
  });
  // Both \r\n and a lone \r become one \n, so "a\r\nb\rc" is shown as "a\nb\nc", and kError is
  // shown with the Critical icon.
  boxes.show(Boxes::Icon::kError, "Orvix Viewer 3", "a\r\nb\rc");
  EXPECT_EQ(text, "a\nb\nc");
  EXPECT_EQ(icon, QMessageBox::Critical);
}

}  // namespace
