// A numbered list of eight folders kept in the settings: the fast folders ("Default\Folders",
// "Directory1".."Directory8") and the move/copy folders ("FileSifter\Folders", "Folder1"..
// "Folder8"). Stored Windows forms ("c:\" and the like) are read as native folders; only
// entries that changed are written back.
#pragma once

#include <QString>
#include <array>
#include <functional>

namespace ovsettings {
class RegStore;
}

namespace ovfiles {

class FolderList {
 public:
  static constexpr int kCount = 8;
  static constexpr char kDefault[] = "c:\\";

  // `section` is under the program's key ("Default\Folders"); `valueFormat` has one "%1" for
  // the entry's number ("Directory%1").
  FolderList(QString section, QString valueFormat);

  // The entry; a number outside 1..8 reads entry 1.
  QString get(int number) const;
  // A different folder for entry `number` (1..8); it will be written by the next save.
  void set(int number, const QString& folder);
  // Whether entry `number` is `folder` (paths on this system are told apart by case).
  bool equals(const QString& folder, int number) const;

  // Missing values read as "c:\" (the home folder); a missing key leaves the list as it is.
  void load(const ovsettings::RegStore& store);
  // The entries that changed; true when each was written.
  bool save(ovsettings::RegStore& store);
  bool saveOne(ovsettings::RegStore& store, int number);
  // Every entry is written by the next save (after the settings were reset).
  void markAllChanged() { changed_.fill(true); }

 private:
  static int valid(int number) { return number >= 1 && number <= kCount ? number : 1; }
  QString valueName(int number) const { return value_format_.arg(number); }

  QString section_;
  QString value_format_;
  std::array<QString, kCount + 1> folders_;  // [0] unused
  std::array<bool, kCount + 1> changed_{};
};

// The fast folders and the move/copy folders.
FolderList fastFolders();
FolderList moveCopyFolders();

// Proposing `folder` as fast folder `number`: nothing when it is no folder or already the
// entry; otherwise `beep`, the question "Change Default Folder # n to <folder>", and on Yes
// the entry is set and written at once. True when it changed.
bool proposeFastFolder(FolderList& list, ovsettings::RegStore& store, int number,
                       const QString& folder, const std::function<void()>& beep = {});
// The same for a move/copy folder, without a trailing "/", asking
// "Set Move / Copy Folder #n To "<folder>"".
bool proposeMoveCopyFolder(FolderList& list, ovsettings::RegStore& store, int number,
                           QString folder, const std::function<void()>& beep = {});

}  // namespace ovfiles
