/*
 * Sends error boxes through one process-wide provider pointer; until installMessageBoxes sets it,
 * every Show call is dropped.
 */
#include "shell/message_boxes.h"

#include "shell/error_texts.h"

namespace ovshell {
namespace {

MessageBoxes* installed = nullptr;

}  // namespace

void installMessageBoxes(MessageBoxes* boxes) { installed = boxes; }

MessageBoxes* messageBoxes() { return installed; }

void ShowErrorText(const QString& text) {
  if (installed) installed->show(MessageBoxes::Icon::kError, QString::fromLatin1(kErrorCaption), text);
}

void ShowProgramError(int code) { ShowErrorText(programErrorText(code)); }

int ShowEngineErrors(int count) {
  QString text;
  // Every line ends in a carriage return, the last one included, so errors "a" and "b" give
  // "a\rb\r".
  for (const QString& line : takeEngineErrors(count)) text += line + QLatin1Char('\r');
  ShowErrorText(text);
  return count;
}

}  // namespace ovshell
