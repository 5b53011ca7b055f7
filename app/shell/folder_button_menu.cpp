/*
 * Maps a toolbar command to the folder button it stands for, and builds that button's right-click
 * entries. "My Pictures" gets three entries (copy, move, explore). A fast folder gets five, and a
 * move/copy folder seven. Only the "Change" entry can be disabled, and every hint except its own
 * is empty.
 */
#include "shell/folder_button_menu.h"

namespace ovshell {
namespace {

using enum ovcommands::CommandId;

// The n-th of eight consecutive commands starting at `first`, from 1.
std::optional<int> numberAfter(ovcommands::CommandId command, ovcommands::CommandId first) {
  // For example, act_ff_3 gives 2 + 1 = 3. Commands before the first give 0 or less, and those
  // past the eighth give more than 8; both give nothing. This relies on the eight commands being
  // consecutive.
  const int n = ovcommands::index(command) - ovcommands::index(first) + 1;
  return n >= 1 && n <= 8 ? std::optional<int>(n) : std::nullopt;
}

// An entry without a hint, always enabled.
FolderMenuEntry plain(ovcommands::CommandId command, const QString& caption) {
  return {command, caption, QString(), true};
}

}  // namespace

std::optional<FolderButton> folderButtonOf(ovcommands::CommandId command) {
  // These checks hold only the span of each range (last minus first is 7), not each command
  // between.
  static_assert(ovcommands::index(act_ff_8) - ovcommands::index(act_ff_1) == 7);
  static_assert(ovcommands::index(act_mc_8) - ovcommands::index(act_mc_1) == 7);
  // Fast folders are tried first; a command in neither range can still be "My Pictures", with
  // number 0.
  if (auto n = numberAfter(command, act_ff_1)) return FolderButton{FolderList::kFastFolders, *n};
  if (auto n = numberAfter(command, act_mc_1)) return FolderButton{FolderList::kMoveCopy, *n};
  if (command == act_sys_shell_fld_my_pictures) return FolderButton{FolderList::kMyPictures, 0};
  return std::nullopt;
}

std::vector<FolderMenuEntry> folderButtonMenu(FolderButton button, const QString& entry,
                                              const QString& shortened,
                                              const QString& shownFolder) {
  const FolderMenuEntry copy =
      plain(act_folder_copy_selected_, QStringLiteral("Copy Selected File Objects"));
  const FolderMenuEntry move =
      plain(act_folder_move_selected_, QStringLiteral("Move Selected File Objects"));
  if (button.list == FolderList::kMyPictures)
    return {copy, move, plain(act_folder_explore_, QStringLiteral("Explore \"My Pictures\""))};

  const int n = button.number;
  const bool fast = button.list == FolderList::kFastFolders;
  // Paths on this system differ by case.
  const bool differs = shownFolder != entry;
  // The caption carries only the number, while the hint carries the number and the full path. For
  // n = 3 on a fast folder, the caption is "Change Folder #3".
  const FolderMenuEntry change{
      fast ? act_ff_change_ : act_mc_change_,
      (fast ? QStringLiteral("Change Folder #%1") : QStringLiteral("Change Move / Copy Folder #%1"))
          .arg(n),
      (fast ? QStringLiteral("|Change Folder #%1 to \"%2\"")
            : QStringLiteral("|Change Move / Copy Folder #%1 to \"%2\""))
          .arg(n)
          .arg(entry),
      differs};
  const FolderMenuEntry assign =
      plain(act_assign_folder_, QStringLiteral("Assign Folder From List"));
  // The caption uses the shortened path, so long folders still fit the menu.
  const FolderMenuEntry explore =
      plain(act_folder_explore_, QStringLiteral("Explore \"%1\"").arg(shortened));
  // Fast folders have no "Goto" or "Set MC" entries; move/copy folders place them around explore.
  if (fast) return {change, assign, explore, copy, move};
  return {change,
          assign,
          plain(act_goto_copy_folder_, QStringLiteral("Goto This Folder")),
          explore,
          plain(act_mc_set_move_copy_, QStringLiteral("Set MC Folder To Move")),
          copy,
          move};
}

}  // namespace ovshell
