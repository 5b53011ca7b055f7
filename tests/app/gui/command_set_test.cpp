// The command set: one action per command, binding makes it available (once only), shortcuts
// only on available commands, enabling by the shared rules, and every command's icon.
#include "commands/command_set.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <stdexcept>

#include "commands/command_icons.h"

using namespace ovcommands;
using enum ovcommands::CommandId;

namespace {

constexpr int kIconSize = 24;

TEST(CommandSet, OneActionPerCommand) {
  CommandSet set;
  const auto table = commandTable();
  ASSERT_EQ(set.allActions().size(), table.size());
  for (const CommandEntry& e : table) {
    // command(id) gives back the table's own entry, not a copy, so the addresses are compared.
    EXPECT_EQ(&command(e.id), &e) << e.name;
    QAction* a = set.action(e.id);
    ASSERT_NE(a, nullptr) << e.name;
    EXPECT_EQ(a->objectName(), QLatin1String(e.name));
    EXPECT_EQ(a->text(), QString::fromUtf8(e.caption));
    EXPECT_EQ(set.entry(a), &e);
    // Nothing runs a command yet, so no key may be taken; the menus are their own command.
    EXPECT_EQ(set.isAvailable(e.id), e.rule == EnablingRule::kMenuBar) << e.name;
    EXPECT_TRUE(a->shortcut().isEmpty()) << e.name;
  }
  // An action made outside the set has no entry and never counts as available.
  QAction foreign;
  EXPECT_EQ(set.entry(&foreign), nullptr);
  EXPECT_FALSE(set.isAvailable(&foreign));
}

// bind and claim both take a command, so a second bind or claim on it throws std::logic_error, as
// does an id past the table's range at either end.
TEST(CommandSet, BindingTwiceOrAnUnknownCommandIsAnError) {
  CommandSet set;
  set.bind(act_file_open, [] {});
  EXPECT_TRUE(set.isBound(act_file_open));
  EXPECT_THROW(set.bind(act_file_open, [] {}), std::logic_error);
  EXPECT_THROW(set.claim(act_file_open), std::logic_error);
  set.claim(act_view_zoom_linear);
  EXPECT_THROW(set.bind(act_view_zoom_linear, [] {}), std::logic_error);
  EXPECT_THROW(set.claim(static_cast<CommandId>(kCommandCount)), std::logic_error);
  EXPECT_THROW(set.claim(static_cast<CommandId>(-1)), std::logic_error);
  // Showing a command is not binding it.
  set.setAvailable(act_file_save);
  EXPECT_FALSE(set.isBound(act_file_save));
  // setAvailable left act_file_save unbound, so binding it still succeeds.
  EXPECT_NO_THROW(set.bind(act_file_save, [] {}));
}

// bind emits availabilityChanged once and gives the action its key; setAvailable emits only when
// the state really flips, and turning a command off takes its key away.
TEST(CommandSet, BindRunsHandlerAndGivesShortcut) {
  CommandSet set;
  int changes = 0;
  QObject::connect(&set, &CommandSet::availabilityChanged, [&] { ++changes; });
  int runs = 0;
  QAction* a = set.bind(act_view_actual_size, [&] { ++runs; });
  ASSERT_EQ(a, set.action(act_view_actual_size));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(set.isAvailable(act_view_actual_size));
  EXPECT_EQ(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  a->trigger();
  EXPECT_EQ(runs, 1);
  set.setAvailable(act_view_actual_size, true);  // no change, no signal
  EXPECT_EQ(changes, 1);
  set.setAvailable(act_view_actual_size, false);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(a->shortcut().isEmpty());
}

TEST(CommandSet, EveryGivenShortcutParses) {
  CommandSet set;
  // Every command is made available, so each one is free to take its key.
  for (const CommandEntry& e : commandTable()) set.setAvailable(e.id);
  const struct {
    CommandId id;
    QKeySequence keys;
  } cases[] = {
      {act_view_actual_size, QKeySequence(Qt::CTRL | Qt::Key_N)},
      {act_view_shrink_fit, QKeySequence(Qt::CTRL | Qt::Key_B)},
      {act_view_show_all_bars_, QKeySequence(Qt::Key_F3)},
      {act_view_hide_all_bars_, QKeySequence(Qt::SHIFT | Qt::Key_F3)},
      {act_view_explorer_hide_, QKeySequence(Qt::CTRL | Qt::Key_F3)},
      {act_view_toggle_view_mode, QKeySequence(Qt::Key_F11)},
      {act_edit_undo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {act_edit_cut, QKeySequence(Qt::CTRL | Qt::Key_X)},
      {act_ff_1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1)},
      {act_sys_shell_fld_my_pictures, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9)},
      {act_sys_shell_refresh_, QKeySequence(Qt::Key_F5)},
      {act_view_clear_multi_view_, QKeySequence(Qt::CTRL | Qt::Key_F5)},
      // Two commands carry Ctrl+Shift+F3; the view command comes first and keeps it.
      {act_view_hide_all_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3)},
      {act_ff_3, QKeySequence()},
  };
  for (const auto& c : cases) EXPECT_EQ(set.action(c.id)->shortcut(), c.keys) << command(c.id).name;
  // An action has no key just when its table shortcut string is empty, or when it is act_ff_3,
  // which loses its key to act_view_hide_all_.
  for (const CommandEntry& e : commandTable())
    EXPECT_EQ(set.action(e.id)->shortcut().isEmpty(), !*e.shortcut || e.id == act_ff_3) << e.name;
}

// While act_ff_3 is the only available holder, it has Ctrl+Shift+F3; once the view command becomes
// available, act_ff_3's key is cleared.
TEST(CommandSet, SharedShortcutGoesToTheOnlyAvailableCommand) {
  CommandSet set;
  set.setAvailable(act_ff_3);
  EXPECT_EQ(set.action(act_ff_3)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3));
  set.setAvailable(act_view_hide_all_);
  EXPECT_TRUE(set.action(act_ff_3)->shortcut().isEmpty());
}

// Each case pairs an EnablingState with the expected image, main-view and menu results; the last
// case differs from the second only in its first field, which turns off the image commands and the
// menu but keeps the main-view tools on.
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
    set.action(act_file_open)->setEnabled(false);  // its owner's decision stays
    set.apply(c.state);
    EXPECT_EQ(set.action(act_image_rotate_90_cw)->isEnabled(), c.image);
    EXPECT_EQ(set.action(act_view_image_clear_)->isEnabled(), c.image);
    EXPECT_EQ(set.action(act_view_zoom_rect)->isEnabled(), c.mainView);
    EXPECT_EQ(set.action(act_tools_clone)->isEnabled(), c.mainView);
    EXPECT_EQ(set.action(act_menu_view_)->isEnabled(), c.menu);
    // apply leaves act_file_open disabled as its owner set it, and leaves act_view_actual_size
    // enabled.
    EXPECT_FALSE(set.action(act_file_open)->isEnabled());
    EXPECT_TRUE(set.action(act_view_actual_size)->isEnabled());
  }
}

// Each of the five glyphs must paint more than 20 of the 24 x 24 pixels with nonzero alpha, and
// each command must also have an icon.
TEST(CommandIcons, GlyphsPaintAndCommandsWithoutOneHaveNone) {
  for (CommandId id : {act_file_open, act_view_actual_size, act_image_rotate_90_cw,
                       act_tools_crop_image, act_audio_play_}) {
    const QImage image = commandGlyph(id).pixmap(kIconSize).toImage();
    ASSERT_FALSE(image.isNull()) << command(id).name;
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(painted, 20) << command(id).name;
    EXPECT_FALSE(commandIcon(id).isNull()) << command(id).name;
  }
  // Around the glyph the icon stays clear.
  const QImage play = commandGlyph(act_audio_play_).pixmap(kIconSize).toImage();
  // The corner pixels of the play glyph stay fully transparent.
  EXPECT_EQ(qAlpha(play.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(play.pixel(kIconSize - 1, kIconSize - 1)), 0);
  // Menu commands have no icon, and the network folder command has no glyph.
  EXPECT_TRUE(commandIcon(act_menu_file_).isNull());
  EXPECT_TRUE(commandGlyph(act_sys_shell_fld_network).isNull());
}

TEST(CommandIcons, ActualSizeIsDrawnNotWritten) {
  // A checker of whole pixels: blue cells at the corners and the centre of the 3 x 3 grid,
  // none in between, at any size.
  for (int size : {24, 48}) {
    const QImage image = commandGlyph(act_view_actual_size).pixmap(size).toImage();
    // s scales the 24-unit design grid to the pixmap; at size 48, point (8, 8) is read at pixel
    // (16, 16).
    const double s = size / 24.0;
    const auto blue = [&](double x, double y) {
      const QColor c = image.pixelColor(int(x * s), int(y * s));
      // A pixel counts as blue only when its blue exceeds its red by more than 100.
      return c.blue() - c.red() > 100;
    };
    EXPECT_TRUE(blue(8, 8)) << size;
    EXPECT_TRUE(blue(12, 12)) << size;
    EXPECT_TRUE(blue(16, 16)) << size;
    // Points (12, 8) and (16, 12) sit between the blue cells and must not be blue.
    EXPECT_FALSE(blue(12, 8)) << size;
    EXPECT_FALSE(blue(16, 12)) << size;
  }
}

}  // namespace
