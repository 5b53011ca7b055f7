/*
 * Sends every box through one installed provider held in a file-level pointer. It also builds the
 * error texts: program codes through programErrorText, and engine errors from takeEngineErrors or
 * by draining IG_error_get. Without a provider the texts are still built, but the box is dropped.
 */
#include "platform/message_boxes.h"

#include <cstring>

#include "ovengine/ovengine.h"
#include "platform/error_texts.h"

namespace ovplatform {
namespace {

// Not owned here; the caller keeps the provider alive while it is installed.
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
  // kYesNo has no Cancel button, so the answer that changes nothing is No.
  return buttons != MessageBoxes::Buttons::kYesNo ? MessageBoxes::Answer::kCancel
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
  // Every line, the last one too, ends in "\r".
  for (const QString& line : takeEngineErrors(count)) text += line + QLatin1Char('\r');
  ShowErrorText(text);
  return count;
}

bool ShowFileErrors(const QString& file) {
  QString text;
  int32_t code = 0, reason = 0;
  // Reads pending errors until IG_error_get stops returning 0.
  while (IG_error_get(0, nullptr, 0, nullptr, &code, &reason, nullptr) == 0) {
    // Skipping cancels means that a cancel alone leaves the text empty, so no box is shown.
    if (code == IGE_CANCELLED) continue;
    text += engineErrorText(code) + QLatin1Char('\r');
    const bool fileError = code == IGE_FILE_WRITE_ERROR || code == IGE_CANNOT_OPEN_FILE ||
                           code == IGE_FILE_READ_ONLY || code == IGE_FILE_READ_ERROR;
    // reason is an errno value. With reason 0 only the quoted file follows the error text; with a
    // positive reason, ": " and the system's text are added after it.
    if (fileError)
      text += QStringLiteral("\"%1\"%2\r")
                  .arg(file, reason > 0 ? QStringLiteral(": ") +
                                              QString::fromLocal8Bit(std::strerror(reason))
                                        : QString());
  }
  if (text.isEmpty()) return false;
  ShowErrorText(text);
  return true;
}

}  // namespace ovplatform
