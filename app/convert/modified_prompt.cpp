/*
 * Asks the "File Modified" question and turns its answer into whether the caller may drop the
 * changed picture.
 */
#include "convert/modified_prompt.h"

#include <QFileInfo>

namespace ovconvert {

using Boxes = ovplatform::MessageBoxes;

Boxes::Answer AskSaveModified(const QString& fileName) {
  return ovplatform::ask(
      Boxes::Icon::kQuestion, QStringLiteral("File Modified"),
      QStringLiteral("The file \"%1\" has been modified.\r\nDo you want to save the changes?")
          .arg(QFileInfo(fileName).fileName()),
      Boxes::Buttons::kYesNoCancel);
}

bool mayLoseChanges(const QString& fileName, const std::function<bool()>& saveAs) {
  switch (AskSaveModified(fileName)) {
    case Boxes::Answer::kNo:
      return true;
    case Boxes::Answer::kYes:
      // A missing saveAs counts as not saved, so Yes then keeps the picture just as Cancel does.
      return saveAs && saveAs();
    case Boxes::Answer::kCancel:
    // Both keep the picture, and the function returns false.
    case Boxes::Answer::kYesToAll:
      break;
  }
  return false;
}

}  // namespace ovconvert
