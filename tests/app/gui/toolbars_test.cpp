// The ten toolbars over a real main window: bars follow the available commands, the toolbar
// and explorer commands, captions, the right-click menu and the layout across a restart.
#include "shell/toolbars.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <map>
#include <memory>

#include "commands/command_set.h"
#include "settings/app_mode.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "shell/main_menu.h"

using namespace ovshell;

using ovcommands::CommandId;
using enum ovcommands::CommandId;

namespace {

// What the main window will hold: the command set, a splitter with the explorer first, the
// bars and the menu.
struct TestWindow {
  // The explorer is a nested QMainWindow turned into a plain widget with Qt::Widget, so it sits in
  // the splitter's first pane yet can still hold toolbars of its own.
  explicit TestWindow(quint32 appMode = 0) {
    splitter = new QSplitter;
    explorer = new QMainWindow;
    explorer->setWindowFlags(Qt::Widget);
    explorer->setCentralWidget(new QWidget);
    splitter->addWidget(explorer);
    splitter->addWidget(new QWidget);
    window.setCentralWidget(splitter);
    // Only these six commands are bound, and so available; what every bar holds in the tests
    // follows from this list.
    for (CommandId name : {act_file_open, act_view_actual_size, act_view_shrink_fit,
                           act_sys_folder_up, act_edit_undo, act_image_rotate_90_cw})
      commands.bind(name, [] {});
    bars = new Toolbars(&window, explorer, splitter, commands, appMode);
    // The main menu is built into the menu bar that the bars provide, which sits on the main-menu
    // bar.
    menu = std::make_unique<MainMenu>(commands, bars->menuBar());
    window.setGeometry(30, 40, 1000, 700);
    window.show();
    // The explorer pane starts 250 pixels wide; the explorer tests compare against this width.
    splitter->setSizes({250, 750});
    QApplication::processEvents();
  }
  QToolBar* bar(const char* name) const { return bars->bar(QLatin1String(name)); }
  // isHidden reflects only an explicit hide of the bar itself, not whether its window is on
  // screen.
  bool shown(const char* name) const { return !bar(name)->isHidden(); }

  // Members are destroyed in reverse order: the menu first, then the command set, then the window
  // with the widgets it holds.
  QMainWindow window;
  ovcommands::CommandSet commands;
  QSplitter* splitter;
  QMainWindow* explorer;  // its dock above the explorer
  Toolbars* bars;
  std::unique_ptr<MainMenu> menu;
};

class ToolbarsTest : public SettingsTest {};

TEST_F(ToolbarsTest, TenBarsWithTheirNames) {
  TestWindow w;
  const struct {
    Toolbars::Bar bar;
    const char* objectName;
    const char* title;
  } cases[] = {
      {Toolbars::kMainMenu, "bar_main_menu", "Main Menu"},
      {Toolbars::kMainToolbar, "bar_main_toolbar", "Main Toolbar"},
      {Toolbars::kShellTools, "bar_shell_tools", "Shell Tools"},
      {Toolbars::kAddressBar, "bar_address", "Address Bar"},
      {Toolbars::kFavoriteFolders, "bar_faviorite_folders", "Faviorite Folders"},
      {Toolbars::kMoveCopyFolders, "bar_move_copy_folders", "Move Copy Folders"},
      {Toolbars::kAudioBar, "bar_audio", "Audio Bar"},
      {Toolbars::kImageTools, "bar_image_tools", "Image Tools"},
      {Toolbars::kImageViewing, "bar_image_viewing", "Image Viewing"},
      {Toolbars::kAdditionalFileTools, "bar_additional_file_tools", "Additional File Tools"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(w.bars->bar(c.bar)->objectName(), c.objectName);
    EXPECT_EQ(w.bars->bar(c.bar)->windowTitle(), c.title);
    EXPECT_EQ(w.bars->bar(QLatin1String(c.objectName)), w.bars->bar(c.bar));
  }
  // The menu bar sits inside the main-menu toolbar rather than directly on the window.
  EXPECT_EQ(w.bars->menuBar()->parentWidget(), w.bar("bar_main_menu"));
  EXPECT_TRUE(w.bars->menuBar()->isVisible());
}

// With the six bound commands, the main toolbar, image viewing, shell tools and image tools each
// have something to show; audio and move-copy folders have nothing.
TEST_F(ToolbarsTest, BarsCarryOnlyAvailableCommandsAndEmptyBarsHide) {
  TestWindow w;
  EXPECT_TRUE(w.shown("bar_main_toolbar"));
  EXPECT_TRUE(w.shown("bar_image_viewing"));
  EXPECT_TRUE(w.shown("bar_shell_tools"));
  EXPECT_TRUE(w.shown("bar_image_tools"));
  EXPECT_FALSE(w.shown("bar_audio"));
  EXPECT_FALSE(w.shown("bar_move_copy_folders"));
  // The bar's toggle action is hidden too, so an empty bar cannot be switched on from a menu.
  EXPECT_FALSE(w.bar("bar_audio")->toggleViewAction()->isVisible());
  const QList<QAction*> viewing = w.bar("bar_image_viewing")->actions();
  ASSERT_EQ(viewing.size(), 2);
  EXPECT_EQ(viewing[0]->objectName(), "act_view_actual_size");
  EXPECT_EQ(viewing[1]->objectName(), "act_view_shrink_fit");

  // A command going away leaves its bar; its bar hides when nothing is left.
  w.commands.setAvailable(act_image_rotate_90_cw, false);
  // The rotation was the only available command on the image tools bar, so making it unavailable
  // empties and hides the bar with no explicit rebuild.
  EXPECT_FALSE(w.shown("bar_image_tools"));
  // Binding makes a command available, which is enough for the audio bar to appear.
  w.commands.bind(act_audio_play_, [] {});
  EXPECT_TRUE(w.shown("bar_audio"));
  // After both changes, every command action left on any bar is still available.
  for (int i = 0; i < Toolbars::kBarCount; ++i) {
    QToolBar* bar = w.bars->bar(Toolbars::Bar(i));
    for (QAction* a : bar->actions()) {
      // The menu bar and the address box are the bars' own widgets.
      QWidget* widget = bar->widgetForAction(a);
      if (a->isSeparator() || qobject_cast<QMenuBar*>(widget) || qobject_cast<QComboBox*>(widget))
        continue;
      EXPECT_TRUE(w.commands.isAvailable(a)) << a->objectName().toStdString();
    }
  }
}

TEST_F(ToolbarsTest, ForeignWidgetOnABarSurvivesARebuild) {
  TestWindow w;
  EXPECT_TRUE(w.shown("bar_address"));  // the address box
  QToolBar* address = w.bar("bar_address");
  // A widget added from outside must stay through an explicit rebuild and after a new command is
  // bound.
  QAction* box = address->addWidget(new QWidget);
  w.bars->rebuild();
  w.commands.bind(act_file_save, [] {});
  EXPECT_TRUE(address->actions().contains(box));
}

// Hiding all bars leaves the main menu and shell tools; showing all brings back every bar with a
// command, while the empty audio bar stays hidden.
TEST_F(ToolbarsTest, HideAllThenShowAllNeverHidesMenuOrShellTools) {
  TestWindow w;
  w.commands.action(act_view_hide_all_bars_)->trigger();
  EXPECT_TRUE(w.shown("bar_main_menu"));
  EXPECT_TRUE(w.shown("bar_shell_tools"));
  EXPECT_FALSE(w.shown("bar_main_toolbar"));
  EXPECT_FALSE(w.shown("bar_image_viewing"));
  w.commands.action(act_view_show_all_bars_)->trigger();
  for (const char* name : {"bar_main_menu", "bar_shell_tools", "bar_main_toolbar",
                           "bar_image_viewing", "bar_image_tools"})
    EXPECT_TRUE(w.shown(name)) << name;
  EXPECT_FALSE(w.shown("bar_audio"));  // nothing on it
}

// Hiding the explorer collapses its pane to zero and showing it restores the width it had, with
// the caption swapping between Hide and Show.
TEST_F(ToolbarsTest, ExplorerHideAndShowKeepWidthAndCaption) {
  TestWindow w;
  QAction* explorer = w.commands.action(act_view_explorer_hide_);
  const int width = w.splitter->sizes()[0];
  ASSERT_GT(width, 0);
  EXPECT_EQ(explorer->text(), "Hide Explorer");
  explorer->trigger();
  EXPECT_EQ(w.splitter->sizes()[0], 0);
  EXPECT_EQ(explorer->text(), "Show Explorer");
  explorer->trigger();
  EXPECT_EQ(w.splitter->sizes()[0], width);
  EXPECT_EQ(explorer->text(), "Hide Explorer");

  // Hide-all also collapses the explorer, and show-all-bars brings back both the bars and the
  // explorer at its old width.
  w.commands.action(act_view_hide_all_)->trigger();
  EXPECT_EQ(w.splitter->sizes()[0], 0);
  EXPECT_FALSE(w.shown("bar_main_toolbar"));
  w.commands.action(act_view_show_all_bars_)->trigger();
  EXPECT_EQ(w.splitter->sizes()[0], width);
  EXPECT_EQ(explorer->text(), "Hide Explorer");
}

// The first window, in the inner scope, moves image viewing to the left, hides the main toolbar
// and moves shell tools to the explorer's bottom area, then saves; it is destroyed before the
// second window is built.
TEST_F(ToolbarsTest, LayoutSurvivesARestartAndResets) {
  ovsettings::RegStore store;
  {
    TestWindow w;
    w.window.addToolBar(Qt::LeftToolBarArea, w.bar("bar_image_viewing"));
    w.bar("bar_main_toolbar")->hide();
    w.explorer->addToolBar(Qt::BottomToolBarArea, w.bar("bar_shell_tools"));
    ASSERT_TRUE(w.bars->saveLayout(store));
  }
  ASSERT_TRUE(store.readBytes(Toolbars::layoutKey(), "Layout").has_value());
  TestWindow w;
  // A new window starts from the default layout whatever is stored; only restoreLayout applies the
  // stored one.
  EXPECT_EQ(w.window.toolBarArea(w.bar("bar_image_viewing")), Qt::TopToolBarArea);
  // The shell tools start in the dock above the explorer.
  EXPECT_EQ(w.bar("bar_shell_tools")->parentWidget(), w.explorer);
  EXPECT_EQ(w.explorer->toolBarArea(w.bar("bar_shell_tools")), Qt::TopToolBarArea);
  ASSERT_TRUE(w.bars->restoreLayout(store));
  QApplication::processEvents();
  EXPECT_EQ(w.window.toolBarArea(w.bar("bar_image_viewing")), Qt::LeftToolBarArea);
  EXPECT_EQ(w.explorer->toolBarArea(w.bar("bar_shell_tools")), Qt::BottomToolBarArea);
  EXPECT_TRUE(w.shown("bar_shell_tools"));
  EXPECT_FALSE(w.shown("bar_main_toolbar"));
  // Restoring hides only the bar that was hidden; bars with commands show and the empty audio bar
  // stays hidden.
  EXPECT_TRUE(w.shown("bar_image_tools"));
  EXPECT_FALSE(w.shown("bar_audio"));

  // resetLayout puts each bar back in its default area and shows the main toolbar again, still
  // leaving empty bars hidden.
  w.bars->resetLayout();
  EXPECT_EQ(w.window.toolBarArea(w.bar("bar_image_viewing")), Qt::TopToolBarArea);
  EXPECT_EQ(w.explorer->toolBarArea(w.bar("bar_shell_tools")), Qt::TopToolBarArea);
  EXPECT_TRUE(w.shown("bar_main_toolbar"));
  EXPECT_FALSE(w.shown("bar_audio"));
}

// restoreLayout returns false both with no stored value and with bytes that are not a layout, and
// neither call changes which bars show.
TEST_F(ToolbarsTest, NothingStoredOrGarbageLeavesTheLayout) {
  ovsettings::RegStore store;
  TestWindow w;
  EXPECT_FALSE(w.bars->restoreLayout(store));
  ASSERT_TRUE(store.writeBinary(Toolbars::layoutKey(), "Layout", QByteArray("not a layout")));
  EXPECT_FALSE(w.bars->restoreLayout(store));
  EXPECT_TRUE(w.shown("bar_main_toolbar"));
}

TEST_F(ToolbarsTest, CaptionsFollowAppModeAndShowCaptions) {
  for (const bool on : {false, true}) {
    // Runs once with the captions bit of the app mode clear and once with it set, so each pass
    // starts from the opposite state.
    TestWindow w(on ? quint32{ovsettings::AppMode::kToolbarCaptions} : 0);
    QToolBar* bar = w.bar("bar_main_toolbar");
    auto* button =
        qobject_cast<QToolButton*>(bar->widgetForAction(w.commands.action(act_file_open)));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(bar->toolButtonStyle(), on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // Captions give the buttons text under the icon and a minimum width of 55; without them the
    // style is icon-only with no minimum.
    EXPECT_EQ(button->minimumWidth(), on ? 55 : 0);
    QAction* captions = w.commands.action(act_sys_shell_btn_show_cap_);
    EXPECT_EQ(captions->isChecked(), on);

    bool told = !on;
    QObject::connect(w.bars, &Toolbars::captionsChanged, [&](bool shown) { told = shown; });
    // Triggering the caption command flips the state for every bar at once, as the image viewing
    // bar's matching style shows.
    captions->trigger();
    EXPECT_EQ(told, !on);
    EXPECT_EQ(w.bars->captionsShown(), !on);
    EXPECT_EQ(bar->toolButtonStyle(), on ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(button->minimumWidth(), on ? 0 : 55);
    EXPECT_EQ(w.bar("bar_image_viewing")->toolButtonStyle(), bar->toolButtonStyle());
  }
}

TEST_F(ToolbarsTest, ContextMenuListsBarsThenFileInformationThenCaptions) {
  TestWindow w;
  // Only visible actions count, with separators written as "-" so the menu's shape can be compared
  // as text.
  const auto texts = [](QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
      if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  };
  // Without the button flag and with no file-information commands bound, the menu offers only
  // bars, and the empty audio bar is left out.
  std::unique_ptr<QMenu> plain(w.bars->contextMenu(false));
  QStringList got = texts(plain.get());
  EXPECT_TRUE(got.contains("Main Toolbar"));
  EXPECT_TRUE(got.contains("Image Viewing"));
  EXPECT_TRUE(got.contains("Shell Tools"));  // docked above the explorer
  EXPECT_FALSE(got.contains("Audio Bar"));
  EXPECT_FALSE(got.contains("Show File Information"));
  EXPECT_FALSE(got.contains("Show Captions"));

  w.commands.bind(act_view_show_file_info_, [] {});
  w.commands.bind(act_view_file_info_config_, [] {});
  // Once both file-information commands are bound, the menu for a button ends with them and the
  // captions toggle, each group behind a separator.
  std::unique_ptr<QMenu> onButton(w.bars->contextMenu(true));
  got = texts(onButton.get());
  ASSERT_GE(got.size(), 6);
  EXPECT_EQ(got.mid(got.size() - 5), (QStringList{"-", "Show File Information",
                                                  "Configure File Info...", "-", "Show Captions"}));
}

// A folder button's right-click menu offers the folder commands that exist, each acting on
// the button's list and entry.
TEST_F(ToolbarsTest, FolderButtonsHaveTheirOwnMenu) {
  TestWindow w;
  struct Use {
    // -1 marks a command that never ran, so a trigger that set no properties is told apart from
    // list 0.
    int list = -1, number = -1;
  };
  std::map<CommandId, Use> used;
  for (CommandId name : {act_ff_2, act_mc_3, act_ff_change_, act_mc_change_, act_assign_folder_,
                         act_folder_explore_}) {
    // The handler reads the folder list and number from the command's own action when it runs, so
    // it sees the properties the menu item left on that action.
    w.commands.bind(name, [&used, &w, name] {
      QAction* a = w.commands.action(name);
      used[name] = {a->property(Toolbars::kFolderListProperty).toInt(),
                    a->property(Toolbars::kFolderNumberProperty).toInt()};
    });
  }
  const QString longFolder = QStringLiteral("/home/user/pictures/holidays/2026/summer/beach/best");
  // The first callback gives each button's folder, "/shown" for fast folders and the long path
  // otherwise; the second gives the folder on display, "/shown".
  w.bars->setFolderSource(
      [&](FolderButton b) {
        return b.list == FolderList::kFastFolders ? QStringLiteral("/shown") : longFolder;
      },
      [] { return QStringLiteral("/shown"); });
  // A command that is not a folder button gets no menu.
  EXPECT_EQ(w.bars->folderMenu(w.commands.action(act_file_open), QFont()), nullptr);
  ASSERT_TRUE(w.bar("bar_faviorite_folders")->actions().contains(w.commands.action(act_ff_2)));

  const auto captions = [](const QMenu& menu) {
    QStringList out;
    for (const QAction* a : menu.actions()) out << a->text();
    return out;
  };
  std::unique_ptr<QMenu> fast(w.bars->folderMenu(w.commands.action(act_ff_2), QFont()));
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(captions(*fast),
            (QStringList{"Change Folder #2", "Assign Folder From List", "Explore \"/shown\""}));
  EXPECT_FALSE(fast->actions()[0]->isEnabled());  // the list shows that folder already
  // Fast folders are list 0, so exploring folder #2 reports list 0 and number 2.
  fast->actions()[2]->trigger();
  EXPECT_EQ(used[act_folder_explore_].list, 0);
  EXPECT_EQ(used[act_folder_explore_].number, 2);

  std::unique_ptr<QMenu> mc(w.bars->folderMenu(w.commands.action(act_mc_3), QFont()));
  ASSERT_NE(mc, nullptr);
  ASSERT_EQ(mc->actions().size(), 3);
  EXPECT_EQ(mc->actions()[0]->text(), "Change Move / Copy Folder #3");
  EXPECT_EQ(mc->actions()[0]->statusTip(),
            QStringLiteral("Change Move / Copy Folder #3 to \"%1\"").arg(longFolder));
  // The move-copy folder differs from the one shown, so its Change item is enabled and its status
  // tip carries the full path.
  EXPECT_TRUE(mc->actions()[0]->isEnabled());
  const QString explore = mc->actions()[2]->text();
  EXPECT_TRUE(explore.startsWith("Explore \"/home"));
  // The explore caption shortens the long path while keeping its start.
  EXPECT_LT(explore.size(), longFolder.size());
  mc->actions()[0]->trigger();
  // Move-copy folders are list 1.
  EXPECT_EQ(used[act_mc_change_].list, 1);
  EXPECT_EQ(used[act_mc_change_].number, 3);
}

}  // namespace
