/*
 * Connects the program's command set to the explorer. bindTo ties each command id to an explorer
 * call and makes the style and switch commands checkable. The explorer's signals then drive this
 * object back: changed replays update with the last enabling state, treeBitsChanged re-reads the
 * check marks, and the list's menu request builds a right-click menu. update and refreshChecks do
 * nothing until bindTo has stored commands_. Check marks are always read back from the explorer,
 * never flipped locally, so they follow what the explorer actually holds.
 */
#include "files/explorer_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QMenu>
#include <QUrl>

#include "commands/command_set.h"
#include "files/default_filters_dialog.h"
#include "files/explorer.h"
#include "files/shell_tree.h"
#include "files/special_folders.h"
#include "settings/file_type_switches.h"

namespace ovfiles {
namespace {

using ovcommands::CommandId;
using ovsettings::AppMode;

// Qt name filter for the open dialog: entries are separated by ";;", each is a label followed by
// its patterns in parentheses, and the first entry is the one shown at start.
constexpr char kOpenFilter[] =
    "All Supported Graphic Files (*.bmp *.ico *.emf *.wmf *.jpg *.pcd *.gif *.tif *.png *.pcx "
    "*.dxf *.tga *.eps);;JPEG Bitmap (*.jpg *.jpeg);;Enhanced Metafiles (*.emf);;Metafiles "
    "(*.wmf);;Bitmaps (*.bmp);;Icons (*.ico);;Photo CD (*.pcd);;TIFF (*.tif);;Compuserve Bitmap "
    "(*.gif);;PNG (*.png);;DXF Up To  Ver 9 (*.dxf);;Targa Bitmap (*.tga);;EPS (*.eps)";

// One row of kSpecialCommands: the command and the tag it passes to Explorer::showSpecial.
struct SpecialCommand {
  CommandId id;
  int tag;
};
// bindTo binds one command per row, so adding a special folder only needs a new row here.
constexpr SpecialCommand kSpecialCommands[] = {
    {CommandId::act_sys_shell_fld_desktop, kDesktop},
    {CommandId::act_sys_shell_fld_desktop2, kDesktopDirectory},
    {CommandId::act_sys_shell_fld_my_computer, kMyComputer},
    {CommandId::act_sys_shell_fld_network, kNetwork},
    {CommandId::act_sys_shell_fld_personal, kPersonal},
    {CommandId::act_sys_shell_fld_app_data, kApplicationData},
    {CommandId::act_sys_shell_fld_Recycle, kRecycleBin},
    {CommandId::act_sys_shell_fld_my_pictures, kMyPictures},
};

struct StyleCommand {
  CommandId id;
  int style;
};
// The four list styles in menu order. bindViews groups them and builds the "&View" submenu from
// them, and refreshChecks checks the row whose style equals listStyle().
constexpr StyleCommand kStyleCommands[] = {
    {CommandId::act_sys_shell_view_lg_icon, ShellList::kLargeIcons},
    {CommandId::act_sys_shell_view_sm_icon, ShellList::kSmallIcons},
    {CommandId::act_sys_shell_view_list, ShellList::kList},
    {CommandId::act_sys_shell_view_details, ShellList::kDetails},
};

// Returns the same action so a bind result can be made checkable inline.
QAction* checkable(QAction* action) {
  action->setCheckable(true);
  return action;
}

}  // namespace

// Parented to `window`, so Qt deletes it with the window. The changed connection replays state_,
// the last state passed to update, so history, file stepping and selection enabling follow
// explorer changes between the program's own updates.
ExplorerCommands::ExplorerCommands(QWidget* window, Explorer& explorer,
                                   std::function<void()> restoreWidth)
    : QObject(window), window_(window), explorer_(explorer), restore_width_(std::move(restoreWidth)) {
  connect(&explorer_, &Explorer::changed, this, [this] { update(state_); });
  connect(&explorer_, &Explorer::treeBitsChanged, this, &ExplorerCommands::refreshChecks);
  connect(&explorer_, &Explorer::defaultFiltersRequested, this,
          &ExplorerCommands::editDefaultFilters);
  connect(explorer_.list(), &ShellList::menuRequested, this, &ExplorerCommands::showMenu);
}

void ExplorerCommands::bindTo(ovcommands::CommandSet& commands) {
  commands_ = &commands;
  // The tag is captured by value per row, so each lambda keeps its own tag after the loop ends.
  for (const SpecialCommand& special : kSpecialCommands)
    commands.bind(special.id, [this, tag = special.tag] { explorer_.showSpecial(tag); });
  commands.bind(CommandId::act_sys_folder_prev, [this] { explorer_.back(); });
  commands.bind(CommandId::act_sys_folder_next, [this] { explorer_.forward(); });
  commands.bind(CommandId::act_sys_folder_up, [this] { explorer_.up(); });
  commands.bind(CommandId::act_view_file_prev_, [this] { explorer_.PreviousFile(); });
  commands.bind(CommandId::act_view_file_next_, [this] { explorer_.NextFile(); });
  commands.bind(CommandId::act_sys_shell_refresh_, [this] { explorer_.model().refresh(); });
  commands.bind(CommandId::act_view_restore_file_list, [this] {
    // restore_width_ may be empty; then only the file list is restored.
    if (restore_width_) restore_width_();
    explorer_.restoreFileList();
  });
  commands.bind(CommandId::act_file_open, [this] { openWithDialog(); });
  bindViews();
  bindSwitches();
  bindFileCommands();
  refreshChecks();
}

void ExplorerCommands::bindViews() {
  // A QActionGroup is exclusive by default, so checking one style unchecks the other three.
  auto* styles = new QActionGroup(this);
  for (const StyleCommand& style : kStyleCommands) {
    // After setting the style, refreshChecks reads it back, so the checked item is whatever the
    // list reports.
    QAction* action = checkable(commands_->bind(style.id, [this, tag = style.style] {
      explorer_.setListStyle(tag);
      refreshChecks();
    }));
    styles->addAction(action);
  }
  // Cycles through the styles as listStyle() % 4 + 1 does, e.g. style 4 gives 4 % 4 + 1 = 1.
  commands_->bind(CommandId::act_sys_shell_view_btn, [this] {
    explorer_.cycleListStyle();
    refreshChecks();
  });
  // "&View" only holds the four styles.
  QAction* view = commands_->claim(CommandId::act_sys_shell_view);
  // The submenu is parented to the window and holds the same four style actions, so triggering and
  // check marks are shared with them.
  auto* menu = new QMenu(window_);
  for (const StyleCommand& style : kStyleCommands) menu->addAction(commands_->action(style.id));
  view->setMenu(menu);
}

void ExplorerCommands::bindSwitches() {
  using Bits = Explorer::TreeBits;
  checkable(commands_->bind(CommandId::act_sys_show_hide_tree, [this] {
    // XOR flips only the kTreeShown bit and keeps kFoldersInList, e.g. bits 3 ^ 1 = 2.
    explorer_.setTreeBits(explorer_.treeBits() ^ Bits::kTreeShown);
    refreshChecks();
  }));
  checkable(commands_->bind(CommandId::act_sys_show_folders_when_linked, [this] {
    explorer_.setTreeBits(explorer_.treeBits() ^ Bits::kFoldersInList);
    refreshChecks();
  }));
  checkable(commands_->bind(CommandId::act_sys_shell_show_hidden_, [this] {
    // Toggled from the explorer's current value, not from the action's check state.
    explorer_.setShowHidden(!explorer_.showHidden());
    refreshChecks();
  }));
  checkable(commands_->bind(CommandId::act_sys_shell_multi_select_, [this] {
    explorer_.setMultiSelect(!explorer_.list()->multiSelect());
    refreshChecks();
  }));
  // No handler: the check mark itself is the setting, read by customListOn.
  checkable(commands_->bind(CommandId::act_sys_UseCustomList, [] {}));
  checkable(commands_->bind(CommandId::act_sys_shell_auto_locate_file_, [this] {
    AppMode& mode = explorer_.appMode();
    mode.set(AppMode::kLocateOpenedFile, !mode.has(AppMode::kLocateOpenedFile));
    // Switching auto-locate on locates the current picture's file right away without taking focus.
    // update(state_) then re-evaluates Locate File, which is disabled while auto-locate is on.
    if (mode.has(AppMode::kLocateOpenedFile)) explorer_.LocateFile(explorer_.currentFile(), false);
    refreshChecks();
    update(state_);
  }));
  commands_->bind(CommandId::act_sys_shell_locate_file_,
                  [this] { explorer_.LocateFile(explorer_.currentFile(), true); });
  commands_->bind(CommandId::act_sys_shell_explore_current_, [this] {
    QDesktopServices::openUrl(QUrl::fromLocalFile(explorer_.shownFolder()));
  });
  commands_->bind(CommandId::act_sys_shell_set_font_, [this] { chooseFont(); });
  commands_->bind(CommandId::act_sys_shell_file_filters_, [this] { editDefaultFilters(); });
}

void ExplorerCommands::bindFileCommands() {
  commands_->bind(CommandId::act_sys_shell_new_folder_, [this] { explorer_.newFolder(); });
  commands_->bind(CommandId::act_sys_shell_quick_delete_, [this] { explorer_.deleteSelection(); });
  commands_->bind(CommandId::act_sys_shell_paste_file_item_, [this] { explorer_.paste(); });
  commands_->bind(CommandId::act_shell_move_, [this] { transferSelection(true); });
  commands_->bind(CommandId::act_shell_copy_, [this] { transferSelection(false); });
}

void ExplorerCommands::update(const ovcommands::EnablingState& state) {
  // The state is kept even before bindTo, so later replays from Explorer::changed use it.
  state_ = state;
  if (!commands_) return;
  const auto enable = [this](CommandId id, bool on) { commands_->action(id)->setEnabled(on); };
  enable(CommandId::act_sys_folder_prev, explorer_.history().canGoBack());
  enable(CommandId::act_sys_folder_next, explorer_.history().canGoForward());
  enable(CommandId::act_view_file_prev_, explorer_.canGoPrevious());
  enable(CommandId::act_view_file_next_, explorer_.canGoNext());
  // Counts as selected when the list has a current row or any selected paths.
  const bool selected = explorer_.list()->selectedRow() >= 0 ||
                        !explorer_.list()->selectedPaths().isEmpty();
  enable(CommandId::act_shell_move_, selected);
  enable(CommandId::act_shell_copy_, selected);
  enable(CommandId::act_sys_shell_locate_file_,
         state.activeSlotHasImage && !explorer_.appMode().has(AppMode::kLocateOpenedFile));
  // File open is disabled only while the slide show runs.
  enable(CommandId::act_file_open, !state.slideShowRunning);
}

void ExplorerCommands::refreshChecks() {
  if (!commands_) return;
  const auto check = [this](CommandId id, bool on) { commands_->action(id)->setChecked(on); };
  for (const StyleCommand& style : kStyleCommands)
    check(style.id, explorer_.listStyle() == style.style);
  check(CommandId::act_sys_show_hide_tree, explorer_.treeBits() & Explorer::kTreeShown);
  check(CommandId::act_sys_show_folders_when_linked, explorer_.treeBits() & Explorer::kFoldersInList);
  check(CommandId::act_sys_shell_show_hidden_, explorer_.showHidden());
  check(CommandId::act_sys_shell_multi_select_, explorer_.list()->multiSelect());
  check(CommandId::act_sys_shell_auto_locate_file_,
        explorer_.appMode().has(AppMode::kLocateOpenedFile));
}

bool ExplorerCommands::customListOn() const {
  // False before bindTo.
  return commands_ && commands_->action(CommandId::act_sys_UseCustomList)->isChecked();
}

bool ExplorerCommands::editDefaultFilters() {
  // The dialog starts from the stored switches; a cancel changes nothing and returns false.
  DefaultFiltersDialog dialog(ovsettings::FileTypeSwitches::load(explorer_.store()), window_);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The switches are saved before rebuildDefaultFilter, which builds the filter from the stored
  // switches, so it picks up the new choice.
  ovsettings::FileTypeSwitches::save(explorer_.store(), dialog.switches());
  explorer_.chooseFilterEntry(0);
  explorer_.rebuildDefaultFilter();
  return true;
}

void ExplorerCommands::chooseFont() {
  bool ok = false;
  // The dialog starts from the list's font; on cancel ok stays false and the font is kept.
  const QFont font = QFontDialog::getFont(&ok, explorer_.list()->font(), window_,
                                          QStringLiteral("Select Font"));
  if (ok) explorer_.setListFont(font);
}

void ExplorerCommands::transferSelection(bool move) {
  const QStringList paths = explorer_.list()->selectedPaths();
  // With nothing selected no dialog appears.
  if (paths.isEmpty()) return;
  const QString folder = QFileDialog::getExistingDirectory(
      window_, move ? QStringLiteral("Move To") : QStringLiteral("Copy To"),
      explorer_.shownFolder(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  // An empty folder means the dialog was cancelled.
  if (!folder.isEmpty()) explorer_.transfer(paths, folder, move);
}

void ExplorerCommands::openWithDialog() {
  const QString file = QFileDialog::getOpenFileName(window_, QStringLiteral("Open File"),
                                                    explorer_.shownFolder(),
                                                    QString::fromLatin1(kOpenFilter), nullptr,
                                                    QFileDialog::DontUseNativeDialog);
  // An empty name means the dialog was cancelled.
  if (file.isEmpty()) return;
  // LocateFile runs first so the list shows the file's folder and selects it; forget is then
  // called on the opening state before openFile opens it as a click would.
  explorer_.LocateFile(file, true);
  explorer_.opening().forget();
  explorer_.openFile(file);
}

void ExplorerCommands::showMenu(const QPoint& global, bool onEntry) {
  // Built on the stack and run modally by exec, so the menu and its entry actions are destroyed
  // when it closes.
  QMenu menu(window_);
  if (onEntry) {
    // Our own menu for entries: what a file manager offers for them.
    const QStringList paths = explorer_.list()->selectedPaths();
    QAction* open = menu.addAction(QStringLiteral("Open"));
    // Open and Rename are enabled only for exactly one selected path.
    open->setEnabled(paths.size() == 1);
    connect(open, &QAction::triggered, this, [this, paths] {
      // A folder becomes the shown folder; a file is opened after forget is called on the opening
      // state.
      if (QFileInfo(paths.front()).isDir()) {
        explorer_.showFolder(paths.front());
      } else {
        explorer_.opening().forget();
        explorer_.openFile(paths.front());
      }
    });
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Cut")), &QAction::triggered, this,
            [this] { explorer_.putOnClipboard(true); });
    connect(menu.addAction(QStringLiteral("Copy")), &QAction::triggered, this,
            [this] { explorer_.putOnClipboard(false); });
    connect(menu.addAction(QStringLiteral("Paste")), &QAction::triggered, this,
            [this] { explorer_.paste(); });
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Delete")), &QAction::triggered, this,
            [this] { explorer_.deleteSelection(); });
    QAction* rename = menu.addAction(QStringLiteral("Rename"));
    rename->setEnabled(paths.size() == 1);
    connect(rename, &QAction::triggered, this, [this] { explorer_.rename(); });
  } else {
    // The background menu reuses the command actions, so their enabling and check marks match the
    // main menus.
    for (CommandId id : {CommandId::act_sys_shell_file_filters_, CommandId::act_sys_shell_multi_select_,
                         CommandId::act_sys_shell_show_hidden_, CommandId::act_sys_shell_set_font_})
      menu.addAction(commands_->action(id));
    menu.addSeparator();
    menu.addAction(commands_->action(CommandId::act_sys_shell_paste_file_item_));
    menu.addAction(commands_->action(CommandId::act_sys_shell_new_folder_));
  }
  menu.exec(global);
}

}  // namespace ovfiles
