// The command set: one action per command, binding makes it available, shortcuts only on
// available commands, enabling by the shared rules.
#include "shell/command_set.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>

#include "shell/command_icons.h"

using namespace ovshell;

namespace {

TEST(CommandSet, OneActionPerCommand) {
  CommandSet set;
  const auto table = commandTable();
  ASSERT_EQ(set.allActions().size(), table.size());
  for (const CommandEntry& e : table) {
    QAction* a = set.action(e.name);
    ASSERT_NE(a, nullptr) << e.name;
    EXPECT_EQ(a->objectName(), QLatin1String(e.name));
    EXPECT_EQ(a->text(), QString::fromUtf8(e.caption));
    EXPECT_EQ(set.entry(a), &e);
    // Nothing runs a command yet, so no key may be taken; the menus are their own command.
    EXPECT_EQ(set.isAvailable(e.name), e.rule == EnablingRule::kMenuBar) << e.name;
    EXPECT_TRUE(a->shortcut().isEmpty()) << e.name;
  }
  EXPECT_EQ(set.action("act_nothing"), nullptr);
  EXPECT_EQ(set.bind("act_nothing", [] {}), nullptr);
  QAction foreign;
  EXPECT_EQ(set.entry(&foreign), nullptr);
  EXPECT_FALSE(set.isAvailable(&foreign));
}

TEST(CommandSet, BindRunsHandlerAndGivesShortcut) {
  CommandSet set;
  int changes = 0;
  QObject::connect(&set, &CommandSet::availabilityChanged, [&] { ++changes; });
  int runs = 0;
  QAction* a = set.bind("act_view_actual_size", [&] { ++runs; });
  ASSERT_EQ(a, set.action("act_view_actual_size"));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(set.isAvailable("act_view_actual_size"));
  EXPECT_EQ(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  a->trigger();
  EXPECT_EQ(runs, 1);
  set.setAvailable("act_view_actual_size", true);  // no change, no signal
  EXPECT_EQ(changes, 1);
  set.setAvailable("act_view_actual_size", false);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(a->shortcut().isEmpty());
}

TEST(CommandSet, EveryGivenShortcutParses) {
  CommandSet set;
  for (const CommandEntry& e : commandTable()) set.setAvailable(e.name);
  const struct {
    const char* name;
    QKeySequence keys;
  } cases[] = {
      {"act_view_actual_size", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"act_view_shrink_fit", QKeySequence(Qt::CTRL | Qt::Key_B)},
      {"act_view_show_all_bars_", QKeySequence(Qt::Key_F3)},
      {"act_view_hide_all_bars_", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
      {"act_view_explorer_hide_", QKeySequence(Qt::CTRL | Qt::Key_F3)},
      {"act_view_toggle_view_mode", QKeySequence(Qt::Key_F11)},
      {"act_edit_undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {"act_edit_cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
      {"act_ff_1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1)},
      {"act_sys_shell_fld_my_pictures", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9)},
      {"act_sys_shell_refresh_", QKeySequence(Qt::Key_F5)},
      {"act_view_clear_multi_view_", QKeySequence(Qt::CTRL | Qt::Key_F5)},
      // Two commands carry Ctrl+Shift+F3; the view command comes first and keeps it.
      {"act_view_hide_all_", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3)},
      {"act_ff_3", QKeySequence()},
  };
  for (const auto& c : cases) EXPECT_EQ(set.action(c.name)->shortcut(), c.keys) << c.name;
  for (const CommandEntry& e : commandTable())
    EXPECT_EQ(set.action(e.name)->shortcut().isEmpty(), !*e.shortcut ||
                                                            std::string_view(e.name) == "act_ff_3")
        << e.name;
}

TEST(CommandSet, SharedShortcutGoesToTheOnlyAvailableCommand) {
  CommandSet set;
  set.setAvailable("act_ff_3");
  EXPECT_EQ(set.action("act_ff_3")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3));
  set.setAvailable("act_view_hide_all_");
  EXPECT_TRUE(set.action("act_ff_3")->shortcut().isEmpty());
}

TEST(CommandSet, ApplyFollowsSharedRulesOnly) {
  const struct {
    EnablingState state;
    bool image, mainView, menu;
  } cases[] = {
      {{false, false, true, false}, false, false, true},
      {{false, true, true, true}, true, true, true},
      {{false, true, false, true}, true, false, true},
      {{true, true, true, true}, false, true, false},
  };
  for (const auto& c : cases) {
    CommandSet set;
    set.action("act_file_open")->setEnabled(false);  // its owner's decision stays
    set.apply(c.state);
    EXPECT_EQ(set.action("act_image_rotate_90_cw")->isEnabled(), c.image);
    EXPECT_EQ(set.action("act_view_image_clear_")->isEnabled(), c.image);
    EXPECT_EQ(set.action("act_view_zoom_rect")->isEnabled(), c.mainView);
    EXPECT_EQ(set.action("act_tools_clone")->isEnabled(), c.mainView);
    EXPECT_EQ(set.action("act_menu_view_")->isEnabled(), c.menu);
    EXPECT_FALSE(set.action("act_file_open")->isEnabled());
    EXPECT_TRUE(set.action("act_view_actual_size")->isEnabled());
  }
}

TEST(CommandIcons, GlyphsPaintAndUnknownHaveNone) {
  for (const char* name : {"act_file_open", "act_view_actual_size", "act_image_rotate_90_cw",
                           "act_tools_crop_image", "act_audio_play_"}) {
    const QImage image = commandGlyph(name).pixmap(kLargeIconSize).toImage();
    ASSERT_FALSE(image.isNull()) << name;
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(painted, 20) << name;
    EXPECT_FALSE(commandIcon(name).isNull()) << name;
  }
  // Around the glyph the icon stays clear.
  const QImage play = commandGlyph("act_audio_play_").pixmap(kLargeIconSize).toImage();
  EXPECT_EQ(qAlpha(play.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(play.pixel(kLargeIconSize - 1, kLargeIconSize - 1)), 0);
  EXPECT_TRUE(commandIcon("act_menu_file_").isNull());
  EXPECT_TRUE(commandGlyph("act_nothing").isNull());
}

}  // namespace
