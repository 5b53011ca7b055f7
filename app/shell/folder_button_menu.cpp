#include "shell/folder_button_menu.h"

namespace ovshell {
namespace {

std::optional<int> numberAfter(std::string_view command, std::string_view prefix) {
  if (!command.starts_with(prefix) || command.size() != prefix.size() + 1) return std::nullopt;
  const char digit = command.back();
  if (digit < '1' || digit > '8') return std::nullopt;
  return digit - '0';
}

// An entry without a hint, always enabled.
FolderMenuEntry plain(const char* command, const QString& caption) {
  return {command, caption, QString(), true};
}

}  // namespace

std::optional<FolderButton> folderButtonOf(std::string_view command) {
  if (auto n = numberAfter(command, "act_ff_")) return FolderButton{FolderList::kFastFolders, *n};
  if (auto n = numberAfter(command, "act_mc_")) return FolderButton{FolderList::kMoveCopy, *n};
  if (command == "act_sys_shell_fld_my_pictures") return FolderButton{FolderList::kMyPictures, 0};
  return std::nullopt;
}

std::vector<FolderMenuEntry> folderButtonMenu(FolderButton button, const QString& entry,
                                              const QString& shortened,
                                              const QString& shownFolder) {
  const FolderMenuEntry copy =
      plain("act_folder_copy_selected_", QStringLiteral("Copy Selected File Objects"));
  const FolderMenuEntry move =
      plain("act_folder_move_selected_", QStringLiteral("Move Selected File Objects"));
  if (button.list == FolderList::kMyPictures)
    return {copy, move, plain("act_folder_explore_", QStringLiteral("Explore \"My Pictures\""))};

  const int n = button.number;
  const bool fast = button.list == FolderList::kFastFolders;
  // Folders compare without case, as the lists store them.
  const bool differs = shownFolder.compare(entry, Qt::CaseInsensitive) != 0;
  const FolderMenuEntry change{
      fast ? "act_ff_change_" : "act_mc_change_",
      (fast ? QStringLiteral("Change Folder #%1") : QStringLiteral("Change Move / Copy Folder #%1"))
          .arg(n),
      (fast ? QStringLiteral("|Change Folder #%1 to \"%2\"")
            : QStringLiteral("|Change Move / Copy Folder #%1 to \"%2\""))
          .arg(n)
          .arg(entry),
      differs};
  const FolderMenuEntry assign =
      plain("act_assign_folder_", QStringLiteral("Assign Folder From List"));
  const FolderMenuEntry explore =
      plain("act_folder_explore_", QStringLiteral("Explore \"%1\"").arg(shortened));
  if (fast) return {change, assign, explore, copy, move};
  return {change,
          assign,
          plain("act_goto_copy_folder_", QStringLiteral("Goto This Folder")),
          explore,
          plain("act_mc_set_move_copy_", QStringLiteral("Set MC Folder To Move")),
          copy,
          move};
}

}  // namespace ovshell
