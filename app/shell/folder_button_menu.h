// The right-click menu of a folder button on the toolbars: a fast folder ("Folder &1" ..
// "Folder &8"), a move/copy folder ("Move Copy 1" .. "Move Copy 8") or "My Pictures". Each
// entry runs a folder command on the list and entry number of the button clicked.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "commands/command_id.h"

namespace ovshell {

// The list a folder command acts on; the numbers are those the commands carry.
enum class FolderList { kFastFolders = 0, kMoveCopy = 1, kMyPictures = 71 };

struct FolderButton {
  FolderList list;
  int number;  // 1 to 8; 0 for "My Pictures"
};

// The button a command's toolbar button stands for; nothing for other commands.
std::optional<FolderButton> folderButtonOf(ovcommands::CommandId command);

struct FolderMenuEntry {
  ovcommands::CommandId command;
  QString caption;
  QString hint;  // empty: none
  bool enabled = true;
};

// The entries in order. `entry` is the button's folder, `shortened` the same shortened to fit
// the menu, `shownFolder` the folder the file list shows.
std::vector<FolderMenuEntry> folderButtonMenu(FolderButton button, const QString& entry,
                                              const QString& shortened, const QString& shownFolder);

}  // namespace ovshell
