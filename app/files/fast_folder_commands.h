// The FastFolders commands: "Folder &1".."&8" show a fast folder, "Move Copy 1".."8" copy or
// move the current picture's file into a move/copy folder, and the folder buttons' menu
// commands change, assign, explore and fill them. Both lists are loaded here and saved when
// the window goes.
#pragma once

#include <QObject>

#include "commands/command_group.h"
#include "files/folder_list.h"

class QAction;
class QWidget;

namespace ovfiles {

class Explorer;

class FastFolderCommands : public QObject, public ovcommands::CommandGroup {
  Q_OBJECT

 public:
  // The properties a folder button's menu sets on the command it runs: the list (0 fast
  // folders, 1 move/copy folders, 71 the picture folder) and the entry's number.
  static constexpr char kListProperty[] = "folderList";
  static constexpr char kNumberProperty[] = "tag";
  enum List { kFastFolders = 0, kMoveCopy = 1, kMyPictures = 71 };

  FastFolderCommands(QWidget* window, Explorer& explorer, ovsettings::RegStore& store);
  ~FastFolderCommands() override;
  void bindTo(ovcommands::CommandSet& commands) override;

  FolderList& fastFolders() { return fast_; }
  FolderList& moveCopyFolders() { return move_copy_; }
  // The folder of a button's list and entry.
  QString folderOf(int list, int number) const;
  // "Set MC Folder To Move": checked = move.
  bool moving() const;
  // "Move Copy n" for the current picture's file.
  bool moveCopy(int number);
  // Re-reads both lists' hints (after a change).
  void refreshHints();

 private:
  // The list and entry the triggering command was given; the fast folders' first otherwise.
  std::pair<int, int> target(QAction* action) const;
  bool propose(int list, int number, const QString& folder);
  void transferSelected(QAction* action, bool move);

  QWidget* window_;
  Explorer& explorer_;
  ovsettings::RegStore& store_;  // outlives the explorer, for the save at the end
  FolderList fast_ = ovfiles::fastFolders();
  FolderList move_copy_ = ovfiles::moveCopyFolders();
  ovcommands::CommandSet* commands_ = nullptr;
};

}  // namespace ovfiles
