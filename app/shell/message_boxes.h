// Every message box of the program goes through one provider: the windows install one that
// shows real boxes, tests install one that records and answers from a script.
#pragma once

#include <QString>

namespace ovshell {

class MessageBoxes {
 public:
  enum class Icon { kError, kInformation, kWarning, kQuestion };
  virtual ~MessageBoxes() = default;
  virtual void show(Icon icon, const QString& caption, const QString& text) = 0;
};

// The installed provider (null: boxes are dropped, e.g. before the main window exists).
void installMessageBoxes(MessageBoxes* boxes);
MessageBoxes* messageBoxes();

// ShowErrorText: an error box captioned "Orvix Viewer 3".
void ShowErrorText(const QString& text);
// ShowProgramError: the same box with the code's text.
void ShowProgramError(int code);
// ShowEngineErrors: takes `count` errors off the engine's list and shows their texts, each
// followed by "\r", in one box. Returns `count`.
int ShowEngineErrors(int count);

}  // namespace ovshell
