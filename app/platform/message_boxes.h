// Every message box and question of the program goes through one provider: the program
// installs one that shows real boxes, tests install one that records what was shown and
// answers from a script. Nothing else opens a message box.
#pragma once

#include <QString>

namespace ovplatform {

class MessageBoxes {
 public:
  // kProgram: the program's own icon (the About box).
  enum class Icon { kError, kInformation, kWarning, kQuestion, kProgram };
  // kOkCancel answers kYes for OK; only kYesAllNoCancel ("Yes to All") answers kYesToAll.
  enum class Buttons { kYesNo, kYesNoCancel, kOkCancel, kYesAllNoCancel };
  enum class Answer { kYes, kNo, kCancel, kYesToAll };
  virtual ~MessageBoxes() = default;
  // A box with an OK button.
  virtual void show(Icon icon, const QString& caption, const QString& text) = 0;
  // A question; `defaultNo` makes "No" the default button.
  virtual Answer ask(Icon icon, const QString& caption, const QString& text, Buttons buttons,
                     bool defaultNo = false) = 0;
};

// The installed provider (null: boxes are dropped, e.g. before the main window exists).
void installMessageBoxes(MessageBoxes* boxes);
MessageBoxes* messageBoxes();

// Through the installed provider. Without one, a box is dropped and a question gets the
// answer that changes nothing: "Cancel", or "No" when there is no "Cancel".
void showBox(MessageBoxes::Icon icon, const QString& caption, const QString& text);
MessageBoxes::Answer ask(MessageBoxes::Icon icon, const QString& caption, const QString& text,
                         MessageBoxes::Buttons buttons, bool defaultNo = false);

// ShowErrorText: an error box captioned "Orvix Viewer 3".
void ShowErrorText(const QString& text);
// ShowProgramError: the same box with the code's text.
void ShowProgramError(int code);
// ShowEngineErrors: takes `count` errors off the engine's list and shows their texts, each
// followed by "\r", in one box. Returns `count`.
int ShowEngineErrors(int count);
// ShowFileErrors: every pending engine error of an operation on `file` in one box, as
// ShowEngineErrors shows them; a file error adds the file and the system's reason ("No space
// left on device"). A cancel by the user is no error and shows nothing. The list is emptied;
// true when a box was shown.
bool ShowFileErrors(const QString& file);

}  // namespace ovplatform
