/*
 * Holds the eight numbered folders of one settings section, converted to this system's form when
 * read. Entries live at indexes 1..8 of two arrays whose slot 0 is unused; set marks an entry
 * changed, save writes only the marked ones, and saveOne clears the mark only after a successful
 * write. The propose helpers add a folder check, a Yes/No question and an immediate write of that
 * one entry.
 */
#include "files/folder_list.h"

#include <QDir>
#include <QFileInfo>

#include "platform/error_texts.h"
#include "platform/message_boxes.h"
#include "platform/native_path.h"
#include "settings/reg_store.h"

namespace ovfiles {
namespace {

QString native(const QString& stored) {
  return ovplatform::toNative(stored, ovplatform::DriveMap::fromSystem());
}

bool confirmed(const QString& question) {
  using Boxes = ovplatform::MessageBoxes;
  return ovplatform::ask(Boxes::Icon::kQuestion, QString::fromLatin1(ovplatform::kErrorCaption),
                         question, Boxes::Buttons::kYesNo) == Boxes::Answer::kYes;
}

// The common part of a proposal: true when the user agreed and the entry was written.
bool propose(FolderList& list, ovsettings::RegStore& store, int number, const QString& folder,
             const std::function<void()>& beep, const QString& question) {
  // No question is asked for a path that is not an existing folder, nor for one the entry already
  // holds.
  if (!QFileInfo(folder).isDir() || list.equals(folder, number)) return false;
  if (beep) beep();
  if (!confirmed(question)) return false;
  list.set(number, folder);
  list.saveOne(store, number);
  return true;
}

}  // namespace

FolderList::FolderList(QString section, QString valueFormat)
    : section_(std::move(section)), value_format_(std::move(valueFormat)) {
  // Each entry starts as the default in native form, the same value a missing stored one would
  // read as.
  folders_.fill(native(QString::fromLatin1(kDefault)));
}

QString FolderList::get(int number) const { return folders_[static_cast<size_t>(valid(number))]; }

void FolderList::set(int number, const QString& folder) {
  // An out-of-range number or an unchanged folder is ignored, so no write is marked for it.
  if (number < 1 || number > kCount || equals(folder, number)) return;
  folders_[static_cast<size_t>(number)] = folder;
  changed_[static_cast<size_t>(number)] = true;
}

bool FolderList::equals(const QString& folder, int number) const {
  return QDir::cleanPath(get(number)) == QDir::cleanPath(folder);
}

void FolderList::load(const ovsettings::RegStore& store) {
  const QString key = ovsettings::RegStore::sectionPath(section_);
  // A missing section keeps the current entries; an existing one replaces all eight, with each
  // missing value read as the default.
  if (!store.keyExists(key)) return;
  for (int n = 1; n <= kCount; ++n)
    folders_[static_cast<size_t>(n)] =
        native(store.readString(key, valueName(n), QString::fromLatin1(kDefault)));
}

bool FolderList::save(ovsettings::RegStore& store) {
  bool ok = true;
  for (int n = 1; n <= kCount; ++n)
    if (changed_[static_cast<size_t>(n)]) ok = saveOne(store, n) && ok;
  return ok;
}

bool FolderList::saveOne(ovsettings::RegStore& store, int number) {
  const int n = valid(number);
  const bool written = store.writeString(ovsettings::RegStore::sectionPath(section_),
                                         valueName(n), folders_[static_cast<size_t>(n)]);
  if (written) changed_[static_cast<size_t>(n)] = false;
  return written;
}

FolderList fastFolders() {
  return FolderList(QStringLiteral("Default\\Folders"), QStringLiteral("Directory%1"));
}

FolderList moveCopyFolders() {
  return FolderList(QStringLiteral("FileSifter\\Folders"), QStringLiteral("Folder%1"));
}

bool proposeFastFolder(FolderList& list, ovsettings::RegStore& store, int number,
                       const QString& folder, const std::function<void()>& beep) {
  return propose(list, store, number, folder, beep,
                 QStringLiteral("Change Default Folder # %1 to %2").arg(number).arg(folder));
}

bool proposeMoveCopyFolder(FolderList& list, ovsettings::RegStore& store, int number,
                           QString folder, const std::function<void()>& beep) {
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return propose(list, store, number, folder, beep,
                 QStringLiteral("Set Move / Copy Folder #%1 To \"%2\"").arg(number).arg(folder));
}

}  // namespace ovfiles
