/*
 * Binds two numbered folder lists, the fast folders in fast_ and the move/copy targets in
 * move_copy_, to commands. Both lists are loaded from the store in the constructor and saved back
 * in the destructor. The numbered commands show a fast folder or move or copy the current file.
 * The shared commands (change, assign, explore, copy or move selected) read which list and number
 * they act on from properties on their action when triggered. Tooltips and status tips are rebuilt
 * after bindTo and after each accepted change.
 */
#include "files/fast_folder_commands.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "commands/command_set.h"
#include "files/explorer.h"
#include "files/shell_file_ops.h"
#include "files/move_copy.h"
#include "settings/app_mode.h"

namespace ovfiles {
namespace {

using ovcommands::CommandId;

// Pixel width, measured with the application font, that tooltips are elided to.
constexpr int kHintWidth = 160;

// Maps 1-based n to the n-th consecutive id from `first`: n = 1 gives `first`, n = 3 gives the id
// two after it. This needs the numbered ids to be contiguous in index order.
CommandId nth(CommandId first, int n) {
  return static_cast<CommandId>(ovcommands::index(first) + n - 1);
}

}  // namespace

FastFolderCommands::FastFolderCommands(QWidget* window, Explorer& explorer,
                                       ovsettings::RegStore& store)
    : QObject(window), window_(window), explorer_(explorer), store_(store) {
  fast_.load(store_);
  move_copy_.load(store_);
}

FastFolderCommands::~FastFolderCommands() {
  fast_.save(store_);
  move_copy_.save(store_);
}

void FastFolderCommands::bindTo(ovcommands::CommandSet& commands) {
  commands_ = &commands;
  // n runs from 1 through kCount inclusive and is captured by value per command.
  for (int n = 1; n <= FolderList::kCount; ++n) {
    commands.bind(nth(CommandId::act_ff_1, n), [this, n] { explorer_.showFolder(fast_.get(n)); });
    commands.bind(nth(CommandId::act_mc_1, n), [this, n] { moveCopy(n); });
  }
  // The list and number are read from the action's properties at trigger time, so whatever set
  // them last picks the target.
  const auto bindTargeted = [this](CommandId id, auto handler) {
    QAction* action = commands_->claim(id);
    connect(action, &QAction::triggered, this, [this, action, handler] {
      const auto [list, number] = target(action);
      handler(list, number);
    });
  };
  bindTargeted(CommandId::act_ff_change_, [this](int, int n) {
    propose(kFastFolders, n, explorer_.shownFolder());
  });
  bindTargeted(CommandId::act_mc_change_, [this](int, int n) {
    propose(kMoveCopy, n, explorer_.shownFolder());
  });
  bindTargeted(CommandId::act_goto_copy_folder_,
               [this](int, int n) { explorer_.showFolder(move_copy_.get(n)); });
  bindTargeted(CommandId::act_assign_folder_, [this](int list, int n) {
    const QString folder = QFileDialog::getExistingDirectory(
        window_, QStringLiteral("Assign A Folder"), folderOf(list, n),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (!folder.isEmpty()) propose(list, n, folder);
  });
  bindTargeted(CommandId::act_folder_explore_, [this](int list, int n) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folderOf(list, n)));
  });
  QAction* copy = commands_->claim(CommandId::act_folder_copy_selected_);
  connect(copy, &QAction::triggered, this, [this, copy] { transferSelected(copy, false); });
  QAction* move = commands_->claim(CommandId::act_folder_move_selected_);
  connect(move, &QAction::triggered, this, [this, move] { transferSelected(move, true); });
  commands.bind(CommandId::act_mc_set_move_copy_, [] {})->setCheckable(true);
  refreshHints();
}

std::pair<int, int> FastFolderCommands::target(QAction* action) const {
  const QVariant list = action->property(kListProperty);
  const QVariant number = action->property(kNumberProperty);
  // A missing property falls back to the fast folders and number 1.
  return {list.isValid() ? list.toInt() : kFastFolders, number.isValid() ? number.toInt() : 1};
}

QString FastFolderCommands::folderOf(int list, int number) const {
  // kMyPictures ignores the number and gives the system Pictures location.
  if (list == kMyPictures) return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return list == kMoveCopy ? move_copy_.get(number) : fast_.get(number);
}

bool FastFolderCommands::moving() const {
  return commands_ && commands_->action(CommandId::act_mc_set_move_copy_)->isChecked();
}

bool FastFolderCommands::moveCopy(int number) {
  ShellFileOps ops;
  const bool confirm = explorer_.appMode().has(ovsettings::AppMode::kConfirmMoveCopy);
  // Move or copy follows the check mark of act_mc_set_move_copy_, and the confirmation follows the
  // app mode; the list is re-read only when the operation reports it was done.
  const bool done = moveCopyFile(ops, move_copy_, explorer_.currentFile(), {number, moving(), confirm});
  if (done) explorer_.model().refresh();
  return done;
}

bool FastFolderCommands::propose(int list, int number, const QString& folder) {
  const auto beep = [] { QApplication::beep(); };
  // Any list other than the move/copy or fast folders changes nothing and returns false.
  const bool changed = list == kMoveCopy
                           ? proposeMoveCopyFolder(move_copy_, store_, number, folder, beep)
                           : list == kFastFolders
                                 ? proposeFastFolder(fast_, store_, number, folder, beep)
                                 : false;
  if (changed) refreshHints();
  return changed;
}

void FastFolderCommands::transferSelected(QAction* action, bool move) {
  const auto [list, number] = target(action);
  // Without a selection the current picture's file is selected first.
  if (explorer_.list()->selectedPaths().isEmpty()) explorer_.showFile(explorer_.currentFile(), false);
  // The selection is read again after showFile; if it is still empty, nothing is transferred.
  const QStringList paths = explorer_.list()->selectedPaths();
  if (!paths.isEmpty()) explorer_.transfer(paths, folderOf(list, number), move);
}

void FastFolderCommands::refreshHints() {
  if (!commands_) return;
  const QFontMetrics metrics(QApplication::font());
  for (int n = 1; n <= FolderList::kCount; ++n) {
    const QString fast = fast_.get(n);
    QAction* folder = commands_->action(nth(CommandId::act_ff_1, n));
    // The tooltip is the path elided in the middle to kHintWidth, while the status tip shows it in
    // full.
    folder->setToolTip(metrics.elidedText(fast, Qt::ElideMiddle, kHintWidth));
    folder->setStatusTip(QStringLiteral("Left click to make \"%1\" the current folder").arg(fast));
    const QString target = move_copy_.get(n);
    QAction* mc = commands_->action(nth(CommandId::act_mc_1, n));
    mc->setToolTip(metrics.elidedText(target, Qt::ElideMiddle, kHintWidth));
    mc->setStatusTip(QStringLiteral("Click To Copy Or Move Current File To %1").arg(target));
  }
}

}  // namespace ovfiles
