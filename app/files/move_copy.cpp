/*
 * Carries out one Move Copy command. It checks that a file was given, builds the target from the
 * chosen folder and the source's name, and asks first when told to. It then copies or moves
 * through ShellFileOps inside transferWithDescription, and shows a failure with the reason ops
 * recorded.
 */
#include "files/move_copy.h"

#include <QDir>
#include <QFileInfo>

#include "files/shell_file_ops.h"
#include "files/file_transfer.h"
#include "files/folder_list.h"
#include "platform/error_texts.h"
#include "platform/message_boxes.h"

namespace ovfiles {
namespace {

using Boxes = ovplatform::MessageBoxes;

QString caption() { return QString::fromLatin1(ovplatform::kErrorCaption); }

}  // namespace

bool moveCopyFile(ShellFileOps& ops, const FolderList& folders, const QString& file,
                  const MoveCopy& how) {
  if (file.isEmpty()) {
    ovplatform::showBox(Boxes::Icon::kInformation, caption(), QStringLiteral("No file selected."));
    return false;
  }
  const QFileInfo source(file);
  // The target keeps the source's bare name inside the chosen folder: /a/b.jpg with folder /c
  // gives /c/b.jpg.
  const QString target = QDir(folders.get(how.number)).filePath(source.fileName());
  const QString verb = how.move ? QStringLiteral("move") : QStringLiteral("copy");
  // Any answer other than Yes returns false before either file is touched.
  if (how.confirm &&
      ovplatform::ask(Boxes::Icon::kQuestion,
                      how.move ? QStringLiteral("Confirm Move") : QStringLiteral("Confirm Copy"),
                      QStringLiteral("Do you want to %1 the file \"%2\"?\r\rFrom: %3\rTo:    %4")
                          .arg(verb, source.fileName(), source.absolutePath(), target),
                      Boxes::Buttons::kOkCancel) != Boxes::Answer::kYes)
    return false;

  // The transfer always passes confirm as true, so ops may ask before replacing an existing
  // target, whatever how.confirm says.
  const bool done = transferWithDescription(file, target, how.move, [&] {
    return how.move ? ops.moveFile(file, target, true) : ops.copyFile(file, target, true);
  });
  if (!done) {
    // ops.error() holds the reason set by the copy or move that failed.
    ovplatform::ShowErrorText(QStringLiteral("The file could not be %1.\r%2")
                                  .arg(how.move ? QStringLiteral("moved") : QStringLiteral("copied"),
                                       ops.error()));
    return false;
  }
  return true;
}

}  // namespace ovfiles
