#include "platform/message_boxes.h"

#include "platform/error_texts.h"

namespace ovplatform {
namespace {

MessageBoxes* installed = nullptr;

}  // namespace

void installMessageBoxes(MessageBoxes* boxes) {
  installed = boxes;
}

MessageBoxes* messageBoxes() {
  return installed;
}

void showBox(MessageBoxes::Icon icon, const QString& caption, const QString& text) {
  if (installed) installed->show(icon, caption, text);
}

MessageBoxes::Answer ask(MessageBoxes::Icon icon, const QString& caption, const QString& text,
                         MessageBoxes::Buttons buttons, bool defaultNo) {
  if (installed) return installed->ask(icon, caption, text, buttons, defaultNo);
  return buttons == MessageBoxes::Buttons::kYesNoCancel ? MessageBoxes::Answer::kCancel
                                                        : MessageBoxes::Answer::kNo;
}

void ShowErrorText(const QString& text) {
  showBox(MessageBoxes::Icon::kError, QString::fromLatin1(kErrorCaption), text);
}

void ShowProgramError(int code) {
  ShowErrorText(programErrorText(code));
}

int ShowEngineErrors(int count) {
  QString text;
  for (const QString& line : takeEngineErrors(count)) text += line + QLatin1Char('\r');
  ShowErrorText(text);
  return count;
}

}  // namespace ovplatform
