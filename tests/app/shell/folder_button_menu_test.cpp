// The right-click menus of the toolbars' folder buttons: which button a command stands for,
// and the entries with their captions, hints and enabling.
#include "shell/folder_button_menu.h"

#include <gtest/gtest.h>

#include "commands/command_table.h"

using namespace ovshell;
using ovcommands::CommandId;
using enum ovcommands::CommandId;

// Each command maps to at most one folder button, a list plus a number. A command that is no
// button gives an empty optional.
TEST(FolderButtonMenu, ButtonsOfTheFolderCommands) {
  // An empty list means the command is no button, and its number is then never checked. My
  // Pictures is a single button, so its number is 0.
  const struct {
    CommandId command;
    std::optional<FolderList> list;
    int number;
  } kCases[] = {
      {act_ff_1, FolderList::kFastFolders, 1},
      {act_ff_8, FolderList::kFastFolders, 8},
      {act_mc_1, FolderList::kMoveCopy, 1},
      {act_mc_3, FolderList::kMoveCopy, 3},
      {act_mc_8, FolderList::kMoveCopy, 8},
      {act_sys_shell_fld_my_pictures, FolderList::kMyPictures, 0},
      // The commands just before and after each run of eight are no buttons.
      {static_cast<CommandId>(ovcommands::index(act_ff_1) - 1), std::nullopt, 0},
      {static_cast<CommandId>(ovcommands::index(act_ff_8) + 1), std::nullopt, 0},
      {static_cast<CommandId>(ovcommands::index(act_mc_1) - 1), std::nullopt, 0},
      {static_cast<CommandId>(ovcommands::index(act_mc_8) + 1), std::nullopt, 0},
      {act_ff_change_, std::nullopt, 0},
      {act_file_open, std::nullopt, 0},
  };
  for (const auto& c : kCases) {
    // The command table's name labels every failure, so a bad case can be told apart in the loop.
    const char* name = ovcommands::command(c.command).name;
    const auto button = folderButtonOf(c.command);
    // ASSERT ends the whole test here, so a button that appears or vanishes wrongly never reaches
    // the dereference of an empty c.list below.
    ASSERT_EQ(button.has_value(), c.list.has_value()) << name;
    if (!button) continue;
    EXPECT_EQ(button->list, *c.list) << name;
    EXPECT_EQ(button->number, c.number) << name;
  }
}

namespace {

// Turns a menu into its command names, so a mismatch prints readable words instead of enum values.
std::vector<std::string> commandsOf(const std::vector<FolderMenuEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.emplace_back(ovcommands::command(e.command).name);
  return out;
}

}  // namespace

TEST(FolderButtonMenu, EntriesOfEachKindOfButton) {
  const auto fast =
      folderButtonMenu({FolderList::kFastFolders, 2}, "/home/u/Pics", "/home/…/Pics", "/tmp");
  EXPECT_EQ(commandsOf(fast),
            (std::vector<std::string>{"act_ff_change_", "act_assign_folder_", "act_folder_explore_",
                                      "act_folder_copy_selected_", "act_folder_move_selected_"}));
  EXPECT_EQ(fast[0].caption, "Change Folder #2");
  EXPECT_EQ(fast[0].hint, "|Change Folder #2 to \"/home/u/Pics\"");
  EXPECT_EQ(fast[1].caption, "Assign Folder From List");
  EXPECT_EQ(fast[2].caption, "Explore \"/home/…/Pics\"");
  EXPECT_EQ(fast[3].caption, "Copy Selected File Objects");
  EXPECT_EQ(fast[4].caption, "Move Selected File Objects");

  // A move/copy button has the fast-folder entries plus two more, "Goto" and "Set … To Move",
  // placed at positions 2 and 4, which gives seven entries in all.
  const auto mc = folderButtonMenu({FolderList::kMoveCopy, 5}, "/data", "/data", "/tmp");
  EXPECT_EQ(commandsOf(mc), (std::vector<std::string>{
                                "act_mc_change_", "act_assign_folder_", "act_goto_copy_folder_",
                                "act_folder_explore_", "act_mc_set_move_copy_",
                                "act_folder_copy_selected_", "act_folder_move_selected_"}));
  EXPECT_EQ(mc[0].caption, "Change Move / Copy Folder #5");
  EXPECT_EQ(mc[0].hint, "|Change Move / Copy Folder #5 to \"/data\"");
  EXPECT_EQ(mc[2].caption, "Goto This Folder");
  EXPECT_EQ(mc[4].caption, "Set MC Folder To Move");

  const auto pictures =
      folderButtonMenu({FolderList::kMyPictures, 0}, "/home/u/Pictures", "x", "/tmp");
  EXPECT_EQ(commandsOf(pictures),
            (std::vector<std::string>{"act_folder_copy_selected_", "act_folder_move_selected_",
                                      "act_folder_explore_"}));
  EXPECT_EQ(pictures[2].caption, "Explore \"My Pictures\"");
}

// "Change" is offered only when the list shows another folder than the entry.
TEST(FolderButtonMenu, ChangeIsEnabledOnlyForAnotherFolder) {
  // Both numbered lists follow the same rule. The fourth argument is the folder being compared
  // with the entry's own folder.
  for (const auto list : {FolderList::kFastFolders, FolderList::kMoveCopy}) {
    EXPECT_TRUE(folderButtonMenu({list, 1}, "/a/B", "/a/B", "/a/C")[0].enabled);
    EXPECT_FALSE(folderButtonMenu({list, 1}, "/a/B", "/a/B", "/a/B")[0].enabled);
    // The comparison keeps case: "/A/b" differs from "/a/B", so Change stays enabled.
    EXPECT_TRUE(folderButtonMenu({list, 1}, "/a/B", "/a/B", "/A/b")[0].enabled);
  }
}
