#include "files/move_copy.h"

#include <QDir>
#include <QFileInfo>

#include "files/file_descriptions.h"
#include "files/file_ops.h"
#include "files/folder_list.h"
#include "platform/error_texts.h"
#include "platform/message_boxes.h"

namespace ovfiles {
namespace {

using Boxes = ovplatform::MessageBoxes;

QString caption() { return QString::fromLatin1(ovplatform::kErrorCaption); }

}  // namespace

bool moveCopyFile(FileOps& ops, const FolderList& folders, const QString& file,
                  const MoveCopy& how) {
  if (file.isEmpty()) {
    ovplatform::showBox(Boxes::Icon::kInformation, caption(), QStringLiteral("No file selected."));
    return false;
  }
  const QFileInfo source(file);
  const QString target = QDir(folders.get(how.number)).filePath(source.fileName());
  const QString verb = how.move ? QStringLiteral("move") : QStringLiteral("copy");
  if (how.confirm &&
      ovplatform::ask(Boxes::Icon::kQuestion,
                      how.move ? QStringLiteral("Confirm Move") : QStringLiteral("Confirm Copy"),
                      QStringLiteral("Do you want to %1 the file \"%2\"?\r\rFrom: %3\rTo:    %4")
                          .arg(verb, source.fileName(), source.absolutePath(), target),
                      Boxes::Buttons::kOkCancel) != Boxes::Answer::kYes)
    return false;

  // The target's description is written before the file arrives, so that a stop between the
  // two never loses the text; the target's own comes back when the file did not arrive.
  const auto descriptionOf = [](const QFileInfo& f) {
    FileDescriptions store;
    store.setFolder(f.absolutePath());
    return store.get(f.fileName()).text;
  };
  const auto describe = [](const QFileInfo& f, const QString& description) {
    FileDescriptions store;
    store.setFolder(f.absolutePath());
    store.set(f.fileName(), description);
  };
  const QString text = descriptionOf(source);
  const QString before = descriptionOf(QFileInfo(target));
  if (!text.isEmpty()) describe(QFileInfo(target), text);
  const bool done = how.move ? ops.moveFile(file, target, true) : ops.copyFile(file, target, true);
  if (!done) {
    if (!text.isEmpty()) describe(QFileInfo(target), before);
    ovplatform::ShowErrorText(QStringLiteral("The file could not be %1.\r%2")
                                  .arg(how.move ? QStringLiteral("moved") : QStringLiteral("copied"),
                                       ops.error()));
    return false;
  }
  if (how.move && !text.isEmpty()) describe(source, QString());
  return true;
}

}  // namespace ovfiles
