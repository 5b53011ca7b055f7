/*
 * Shows the program's message boxes as modal QMessageBox dialogs over the owner widget. Both show
 * and ask turn the text's line breaks into "\n" through lines, build a box without an icon and
 * then set one through setIcon, which maps the program's icon kinds to Qt's standard icons or to a
 * 64-pixel pixmap of the program's icon. ask turns the requested button set into Qt's standard
 * buttons and maps the button pressed back to an Answer.
 */
#include "platform/qt_message_boxes.h"

#include <QMessageBox>

#include "platform/program_icon.h"

namespace ovplatform {
namespace {

// kQuestion, and any value not listed, falls through to the Question icon.
QMessageBox::Icon boxIcon(MessageBoxes::Icon icon) {
  switch (icon) {
    case MessageBoxes::Icon::kError:
      return QMessageBox::Critical;
    case MessageBoxes::Icon::kWarning:
      return QMessageBox::Warning;
    case MessageBoxes::Icon::kInformation:
      return QMessageBox::Information;
    case MessageBoxes::Icon::kProgram:
      return QMessageBox::NoIcon;
    case MessageBoxes::Icon::kQuestion:
      break;
  }
  return QMessageBox::Question;
}

// The box with its icon; the program's own is drawn from the program's icon.
void setIcon(QMessageBox& box, MessageBoxes::Icon icon) {
  if (icon == MessageBoxes::Icon::kProgram)
    box.setIconPixmap(programIcon().pixmap(64, 64));
  else
    box.setIcon(boxIcon(icon));
}

// "\r\n" is replaced before lone "\r", so "a\r\nb" gives the single break "a\nb", not two.
QString lines(const QString& text) {
  return QString(text)
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

void QtMessageBoxes::show(Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, caption, lines(text), QMessageBox::Ok, owner_);
  setIcon(box, icon);
  box.exec();
}

MessageBoxes::Answer QtMessageBoxes::ask(Icon icon, const QString& caption, const QString& text,
                                         Buttons buttons, bool defaultNo) {
  // Only kOkCancel shows Ok and Cancel; cancel is true for every set but kYesNo, so kYesNoCancel
  // shows Yes, No and Cancel.
  const bool ok = buttons == Buttons::kOkCancel;
  const bool cancel = buttons != Buttons::kYesNo;
  QMessageBox::StandardButtons shown =
      ok ? QMessageBox::Ok | QMessageBox::Cancel
         : QMessageBox::Yes | QMessageBox::No |
               (cancel ? QMessageBox::Cancel : QMessageBox::NoButton);
  if (buttons == Buttons::kYesAllNoCancel) shown |= QMessageBox::YesToAll;
  QMessageBox box(QMessageBox::NoIcon, caption, lines(text), shown, owner_);
  setIcon(box, icon);
  // A default of No is only set when No is among the buttons.
  if (defaultNo && !ok) box.setDefaultButton(QMessageBox::No);
  // Escape picks Cancel when it is shown, else No.
  box.setEscapeButton(cancel ? QMessageBox::Cancel : QMessageBox::No);
  switch (box.exec()) {
    case QMessageBox::Ok:
    case QMessageBox::Yes:
      return Answer::kYes;
    case QMessageBox::YesToAll:
      return Answer::kYesToAll;
    case QMessageBox::No:
      return Answer::kNo;
    // Cancel and any other result count as a cancel, or as No for kYesNo, which has no Cancel.
    default:
      return cancel ? Answer::kCancel : Answer::kNo;
  }
}

}  // namespace ovplatform
