// The menu bar from the command set: only available commands, empty menus hidden, groups
// separated without stray separators, the slide show disabling the menus.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "commands/command_set.h"

using namespace ovshell;
using ovcommands::CommandId;
using enum ovcommands::CommandId;

namespace {

// The nine top-level menu commands in menu bar order; entry i matches captions[i] in the first
// test.
const CommandId kMenus[] = {act_menu_file_,        act_menu_edit_,    act_menu_view_,
                            act_menu_Image_,       act_menu_effects_, act_menu_tools_,
                            act_menu_screen_show_, act_menu_folders_, act_menu_help_};

// Member order matters: set and bar are built before menu, which reads the command set and puts
// its menus on the bar.
class MainMenuTest : public ::testing::Test {
 protected:
  ovcommands::CommandSet set;
  QMenuBar bar;
  MainMenu menu{set, &bar};

  // Lists a menu's entries by object name, with "-" for a separator, so order and separators
  // compare as strings.
  QStringList names(CommandId menuCommand) const {
    QStringList out;
    for (QAction* a : menu.menu(menuCommand)->actions())
      out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return out;
  }
  // Whether the menu's entry on the bar is visible.
  bool shown(CommandId menuCommand) const {
    return menu.menu(menuCommand)->menuAction()->isVisible();
  }
};

TEST_F(MainMenuTest, NineMenusWithTheirCaptionsAllHiddenWhileEmpty) {
  const QStringList captions = {"&File",  "&Edit",        "&View",    "&Image", "Effe&cts",
                                "&Tools", "&Screen Show", "Fol&ders", "&Help"};
  ASSERT_EQ(bar.actions().size(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(bar.actions()[i]->text(), captions[i]);
    EXPECT_EQ(bar.actions()[i], menu.menu(kMenus[i])->menuAction());
    EXPECT_FALSE(shown(kMenus[i])) << i;
  }
  // A command that is not a menu has no menu.
  EXPECT_EQ(menu.menu(act_file_open), nullptr);
}

TEST_F(MainMenuTest, OnlyAvailableCommandsInOrderWithSeparatorsBetweenGroups) {
  // Bound in an order different from the menus' own; the result follows the menu's order, not this
  // one.
  for (CommandId name : {act_view_fit_all, act_view_actual_size, act_view_image_clear_,
                         act_file_exit_app, act_file_open})
    set.bind(name, [] {});
  // A separator stands between groups: the two fit commands, then the clear command.
  EXPECT_EQ(names(act_menu_view_), (QStringList{"act_view_actual_size", "act_view_fit_all", "-",
                                                "act_view_image_clear_"}));
  EXPECT_EQ(names(act_menu_file_), (QStringList{"act_file_open", "-", "act_file_exit_app"}));
  EXPECT_TRUE(shown(act_menu_view_));
  EXPECT_TRUE(shown(act_menu_file_));
  EXPECT_FALSE(shown(act_menu_edit_));
  set.setAvailable(act_file_open, false);
  // With the first item gone, its separator goes too, so no menu starts with a separator.
  EXPECT_EQ(names(act_menu_file_), QStringList{"act_file_exit_app"});
  set.setAvailable(act_file_exit_app, false);
  // Once the last command is unavailable, the whole menu is hidden.
  EXPECT_FALSE(shown(act_menu_file_));
}

TEST_F(MainMenuTest, NoUnavailableOrCaptionlessCommandEverInAMenu) {
  // Every other command available: the menus must still hold only those.
  int i = 0;
  // i++ % 2 makes every second command table entry available, starting with the second.
  for (const ovcommands::CommandEntry& e : ovcommands::commandTable())
    if (i++ % 2) set.setAvailable(e.id);
  // A command without a caption, made available, must still not show.
  set.setAvailable(act_tools_RedEye_Reduction_);  // no caption
  for (CommandId m : kMenus) {
    const QList<QAction*> actions = menu.menu(m)->actions();
    for (int k = 0; k < actions.size(); ++k) {
      QAction* a = actions[k];
      if (a->isSeparator()) {
        // A separator is never first, never last, and never followed by another.
        EXPECT_TRUE(k > 0 && k + 1 < actions.size() && !actions[k + 1]->isSeparator())
            << ovcommands::command(m).name;
        continue;
      }
      EXPECT_FALSE(a->text().isEmpty()) << a->objectName().toStdString();
      // A submenu holds commands too, and is there only with one of them.
      const QList<QAction*> held = a->menu() ? a->menu()->actions() : QList<QAction*>{a};
      EXPECT_FALSE(held.isEmpty()) << a->text().toStdString();
      for (QAction* command : held) EXPECT_TRUE(set.isAvailable(command)) << a->text().toStdString();
    }
  }
}

TEST_F(MainMenuTest, TheColourReductionsShareASubmenu) {
  set.setAvailable(act_image_rotate_90_cw);
  set.setAvailable(act_image_color_reduce_4);
  set.setAvailable(act_image_color_reduce_8);
  const QList<QAction*> items = menu.menu(act_menu_Image_)->actions();
  // Rotation, separator and the colour reduction submenu.
  ASSERT_EQ(items.size(), 3);  // rotation, separator, submenu
  QMenu* reduce = items[2]->menu();
  ASSERT_NE(reduce, nullptr);
  EXPECT_EQ(reduce->title(), "&Reduce Color");
  EXPECT_EQ(reduce->actions(), (QList<QAction*>{set.action(act_image_color_reduce_4),
                                                set.action(act_image_color_reduce_8)}));
  set.setAvailable(act_image_color_reduce_4, false);
  set.setAvailable(act_image_color_reduce_8, false);
  // With both reductions off, the submenu and its separator go and only the rotation remains.
  EXPECT_EQ(menu.menu(act_menu_Image_)->actions().size(), 1);
}

TEST_F(MainMenuTest, SlideShowDisablesTheMenus) {
  set.bind(act_file_open, [] {});
  // The first of the four flags switches the menus: true disables the File entry on the bar, false
  // enables it again.
  set.apply({true, true, true, true});
  EXPECT_FALSE(menu.menu(act_menu_file_)->menuAction()->isEnabled());
  set.apply({false, true, true, true});
  EXPECT_TRUE(menu.menu(act_menu_file_)->menuAction()->isEnabled());
}

}  // namespace
