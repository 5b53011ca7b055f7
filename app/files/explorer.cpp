/*
 * Drives the file browser panel: a folder tree and a file list in a splitter above a filter box
 * and button, both fed from one FolderModel. Every way of reaching a folder (tree, list, history,
 * up, special folders) ends in showFolderAs, which sets the model, records history, loads the
 * folder's descriptions and lays out the tree. Opening a file runs through OpenListSelection and
 * openFile to the hooks. A file to be selected that is not listed yet waits in pending_ until the
 * model reports a load or update. Rename, delete, drop and paste act on disk and then refresh the
 * model.
 */
#include "files/explorer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QProgressDialog>
#include <QSplitter>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "files/file_filters.h"
#include "files/shell_file_ops.h"
#include "files/file_transfer.h"
#include "files/file_type_icons.h"
#include "files/shell_tree.h"
#include "files/special_folders.h"
#include "platform/error_texts.h"
#include "platform/log_font_qt.h"
#include "platform/message_boxes.h"
#include "platform/recent_documents.h"
#include "settings/custom_fonts.h"
#include "settings/file_type_switches.h"
#include "settings/reg_store.h"

namespace ovfiles {
namespace {

using Boxes = ovplatform::MessageBoxes;
using ovsettings::AppMode;

// The characters a name may not hold on the file systems pictures are shared on.
constexpr char16_t kBadNameCharacters[] = u"\\/:*?\"<>|";
constexpr int kErrorCannotCreateFolder = 200;
constexpr int kErrorBadName = 1002;

// Joins one encoded file URL per path with newlines, the list the GNOME copied-files entry
// carries.
QString clipboardUris(const QStringList& paths) {
  QStringList uris;
  for (const QString& path : paths) uris << QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
  return uris.join(QLatin1Char('\n'));
}

}  // namespace

// The hooks are moved in and may be empty; each use checks the one it needs.
Explorer::Explorer(ovsettings::RegStore& store, ovsettings::AppMode& appMode, ExplorerHooks hooks,
                   QObject* parent)
    : QObject(parent), store_(store), app_mode_(appMode), hooks_(std::move(hooks)) {
  model_.setIconSource(typeIcon);
  // The model hands in-list renames to renameEntry, so the name checks and the description update
  // apply to them too.
  model_.setRenamer([this](const QString& from, const QString& to) { return renameEntry(from, to); });
  buildPanel();
  // Both a full load and an update may bring the file that showFile is waiting for.
  connect(&model_, &FolderModel::folderLoaded, this, [this] {
    selectPending();
    Q_EMIT changed();
  });
  connect(&model_, &FolderModel::folderUpdated, this, [this] {
    selectPending();
    Q_EMIT changed();
  });
  // Shared by list and tree drops: non-local URLs are dropped, and a move drop moves the files
  // instead of copying them.
  const auto dropped = [this](const QList<QUrl>& urls, const QString& target,
                              Qt::DropAction action) {
    QStringList paths;
    for (const QUrl& url : urls)
      if (url.isLocalFile()) paths << url.toLocalFile();
    transfer(paths, target, action == Qt::MoveAction);
  };
  connect(&model_, &FolderModel::dropRequested, this, dropped);
  connect(list_, &ShellList::openRequested, this, &Explorer::OpenListSelection);
  connect(list_, &ShellList::folderEntered, this, [this](const QString& f) { showFolder(f); });
  connect(list_, &ShellList::renamingChanged, this, [this](bool editing) {
    if (hooks_.renaming) hooks_.renaming(editing);
  });
  // Each case returns its void call, so no case falls through.
  connect(list_, &ShellList::keyCommand, this, [this](ShellList::Key key) {
    switch (key) {
      case ShellList::Key::kRename:
        return rename();
      case ShellList::Key::kDelete:
        return deleteSelection();
      case ShellList::Key::kUp:
        return up();
      case ShellList::Key::kBack:
        return back();
      case ShellList::Key::kForward:
        return forward();
    }
  });
  connect(list_->selection(), &QItemSelectionModel::selectionChanged, this, &Explorer::changed);
  connect(list_->selection(), &QItemSelectionModel::currentChanged, this, &Explorer::changed);
  connect(tree_, &ShellTree::folderChosen, this, [this](const QString& f) { showFolder(f); });
  connect(tree_, &ShellTree::dropRequested, this, dropped);

  const ovsettings::RegSection general(store_, QStringLiteral("Default"));
  list_->setMultiSelect(general.readBoolean(QStringLiteral("Multi-Select"), false));
  // The tree takes the list's font so both panes match.
  if (const auto font = ovsettings::readFont(store_, QString::fromLatin1(ovsettings::kFontFileList))) {
    list_->setFont(ovplatform::fontFromLogFont(font->font));
    tree_->setFont(list_->font());
  }
  rebuildDefaultFilter();
}

Explorer::~Explorer() {
  // The windows go before the model and the state they show; nothing is announced meanwhile.
  disconnect();
  model_.disconnect(this);
  // The panel was created without a parent, so it is deleted here, and the tree, list and splitter
  // go with it.
  delete panel_;
}

void Explorer::buildPanel() {
  panel_ = new QWidget;
  panel_->setObjectName(QStringLiteral("pnl_ExplorerWindow"));
  tree_ = new ShellTree;
  list_ = new ShellList(model_);
  splitter_ = new QSplitter(Qt::Vertical);
  splitter_->setObjectName(QStringLiteral("Exp_Splitter"));
  splitter_->addWidget(tree_);
  splitter_->addWidget(list_);
  // The list pane cannot collapse and takes all extra height; only the tree pane can close.
  splitter_->setCollapsible(1, false);
  splitter_->setStretchFactor(1, 1);
  connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    // Dragging the tree pane below kTreeMinimum clears kTreeShown and dragging it back sets it;
    // only a real change is stored and signalled.
    const int bits = treePane() < kTreeMinimum ? tree_bits_ & ~kTreeShown : tree_bits_ | kTreeShown;
    if (bits == tree_bits_) return;
    tree_bits_ = bits;
    if (bits & kTreeShown) tree_->showFolder(shownFolder());  // linked again
    Q_EMIT treeBitsChanged(bits);
  });

  filter_box_ = new QComboBox;
  filter_box_->setObjectName(QStringLiteral("cb_FileFilters"));
  filter_box_->addItems(filterBoxEntries());
  filter_box_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  filter_box_->setMinimumContentsLength(12);
  filter_box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(filter_box_, &QComboBox::activated, this, &Explorer::chooseFilterEntry);
  filter_button_ = new QToolButton;
  filter_button_->setObjectName(QStringLiteral("btn_def_filter"));
  filter_button_->setText(QStringLiteral("..."));
  filter_button_->setToolTip(QStringLiteral("Default File Filters"));
  connect(filter_button_, &QToolButton::clicked, this, [this] {
    // The default filter is rebuilt from the stored switches before defaultFiltersRequested goes
    // out.
    rebuildDefaultFilter();
    Q_EMIT defaultFiltersRequested();
  });
  auto* filters = new QHBoxLayout;
  filters->setContentsMargins(2, 0, 2, 2);
  filters->setSpacing(2);
  filters->addWidget(filter_box_);
  filters->addWidget(filter_button_);

  auto* layout = new QVBoxLayout(panel_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(splitter_, 1);
  layout->addLayout(filters);
}

void Explorer::applyLayout(int treeBits, int treePane, int listStyle) {
  list_->setStyle(listStyle);
  // Bits other than kTreeShown and kFoldersInList are dropped.
  tree_bits_ = treeBits & (kTreeShown | kFoldersInList);
  const int height = splitter_->height();
  // Example: a splitter 600 high with treePane 200 gives sizes 200 and 400; a tree pane taller
  // than the splitter leaves the list at 0.
  splitter_->setSizes({treePane, std::max(0, height - treePane)});
  applyTreeBits();
}

// Gives 0 when the splitter reports no sizes.
int Explorer::treePane() const { return splitter_->sizes().value(0); }

void Explorer::setTreeBits(int bits) {
  tree_bits_ = bits & (kTreeShown | kFoldersInList);
  applyTreeBits();
}

void Explorer::applyTreeBits() {
  // The total is at least twice the tree minimum, so a reopened half is never below it. Example:
  // height 500 opens a closed tree to 250 and 250.
  const int total = std::max(splitter_->height(), 2 * kTreeMinimum);
  // The tree is hidden for the Recycle Bin whatever the bits say.
  const bool shown = (tree_bits_ & kTreeShown) && special_ != kRecycleBin;
  if (!shown) {
    splitter_->setSizes({0, total});
  } else if (treePane() < kTreeMinimum) {
    splitter_->setSizes({total / 2, total - total / 2});  // a closed pane opens to half
  }
  // The tree follows the listed folder only while it is shown.
  if (shown && !shownFolder().isEmpty()) tree_->showFolder(shownFolder());
  model_.setShowFolders(tree_bits_ & kFoldersInList);
}

bool Explorer::showFolder(const QString& folder) {
  // The trash folder, reached again through the history, is the Recycle Bin.
  const bool trash = QDir::cleanPath(folder) == QDir::cleanPath(specialFolderPath(kRecycleBin));
  return showFolderAs(folder, trash ? kRecycleBin : -1);
}

bool Explorer::showSpecial(int tag) {
  const QString folder = specialFolderPath(tag);
  if (tag == kRecycleBin) {
    // The trash folder and its two subfolders are created first, so the directory check below
    // passes even before anything was deleted.
    QDir().mkpath(folder + QStringLiteral("/info"));
    QDir().mkpath(folder + QStringLiteral("/files"));
  }
  // An empty or missing folder beeps and changes nothing.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    QApplication::beep();
    return false;
  }
  return showFolderAs(folder, tag);
}

bool Explorer::showFolderAs(const QString& folder, int special) {
  const QFileInfo info(folder);
  if (!info.isDir()) return false;
  const QString path = QDir::cleanPath(info.absoluteFilePath());
  // A rename in progress is cancelled before the listing can change under it.
  list_->cancelRename();
  special_ = special;
  const FolderModel::Listing listing = special == kRecycleBin   ? FolderModel::Listing::kTrash
                                       : special == kMyComputer ? FolderModel::Listing::kVolumes
                                                                : FolderModel::Listing::kFolder;
  // The model reloads only when the folder or the listing kind changes, so showing the same folder
  // again keeps its listing.
  if (path != model_.folder() || listing != model_.listing()) model_.setFolder(path, listing);
  history_.Record(path);
  // A failure to read the folder's descriptions is shown but does not stop the folder from being
  // shown.
  if (!descriptions_.setFolder(path)) ShowDescriptionError(descriptions_);
  applyTreeBits();
  Q_EMIT folderShown(path, addressText());
  Q_EMIT changed();
  return true;
}

QString Explorer::addressText() const {
  // A special folder shows its name in the address instead of its path.
  return special_ >= 0 ? specialFolderName(special_) : shownFolder();
}

void Explorer::back() { step(false); }
void Explorer::forward() { step(true); }

void Explorer::step(bool forward) {
  list_->cancelRename();
  // The target index is read only after the history confirms the move exists.
  const qsizetype to = history_.index() + (forward ? 1 : -1);
  if (forward ? !history_.canGoForward() : !history_.canGoBack()) return;
  // A folder that is gone leaves the history where it is.
  if (!QFileInfo(history_.folders()[to]).isDir()) return QApplication::beep();
  // Only now is the history index moved, through Back or Forward.
  showFolder(*(forward ? history_.Forward() : history_.Back()));
}

void Explorer::up() {
  list_->cancelRename();
  QDir folder(shownFolder());
  // cdUp fails at the root, which ends the call.
  if (!folder.cdUp()) return;
  const QString from = shownFolder();
  // After going up, the folder just left is selected in the new listing, without taking focus.
  if (showFolder(folder.absolutePath())) showFile(from, false);
}

void Explorer::OpenListSelection(int row, ListTrigger trigger) {
  const QString path = list_->path(row);
  if (path.isEmpty()) return;
  // A repeated click is ignored only while the picture of that file shows.
  if (hooks_.currentFile && hooks_.currentFile() != opening_.lastOpened()) opening_.forget();
  // A call arriving while openFile runs, or while the busy hook answers true, reaches mayOpen as
  // busy.
  const bool busy = opening_now_ || (hooks_.busy && hooks_.busy());
  if (!opening_.mayOpen(path, list_->isFolder(row), trigger, busy)) return;
  openFile(path);
}

bool Explorer::openFile(const QString& path) {
  if (opening_now_) return false;
  // opening_now_ makes a second openFile fail if it starts before the open hook returns.
  opening_now_ = true;
  // The hook is told whether the file comes from the Recycle Bin listing.
  const bool opened = hooks_.open && hooks_.open(path, special_ == kRecycleBin);
  opening_now_ = false;
  if (!opened) return false;
  // Only a successful open is added to recent documents, recorded as last opened, and followed by
  // focus, ending tools and look-ahead.
  if (app_mode_.has(AppMode::kAddToMru)) ovplatform::addRecentDocument(path);
  opening_.opened(path);
  if (list_->isVisible()) list_->view()->setFocus();
  if (hooks_.endTools) hooks_.endTools();
  if (hooks_.lookAhead) hooks_.lookAhead(neighbours(path));
  return true;
}

// Returns the nearest file rows after and before path, skipping folders. Example: path at row 3, a
// folder at row 4, files at rows 5 and 2 gives row 5's path, then row 2's. A side with no file
// adds nothing.
QStringList Explorer::neighbours(const QString& path) const {
  const int row = model_.rowOf(QFileInfo(path).fileName());
  // rowOf matches by file name only, so the folder check rejects a file of the same name
  // elsewhere.
  if (row < 0 || QFileInfo(path).absolutePath() != shownFolder()) return {};
  QStringList files;
  for (const int step : {1, -1}) {
    int at = row + step;
    while (at >= 0 && at < model_.count() && model_.entry(at).isFolder) at += step;
    if (at >= 0 && at < model_.count()) files << model_.path(at);
  }
  return files;
}

bool Explorer::stepTo(std::optional<int> row) {
  if (!row) return false;
  // A folder row is selected but neither entered nor opened.
  list_->selectRow(*row);
  if (list_->isVisible()) list_->view()->setFocus();
  if (!list_->isFolder(*row)) OpenListSelection(*row, ListTrigger::kClick);
  return true;
}

bool Explorer::NextFile() {
  if (list_->count() == 0) return false;
  // nextEntry picks the row from the selection and the count; no row means no move.
  return stepTo(nextEntry(list_->selectedRow(), list_->count()));
}

bool Explorer::PreviousFile() {
  if (list_->count() == 0) return false;
  return stepTo(previousEntry(list_->selectedRow(), list_->count()));
}

bool Explorer::canGoNext() const {
  // Example: with 10 rows, next is possible while the selected row is 8 or less.
  return list_->count() > 0 && list_->selectedRow() < list_->count() - 1;
}

bool Explorer::canGoPrevious() const { return list_->count() > 0 && list_->selectedRow() > 0; }

void Explorer::LocateFile(const QString& file, bool focus) {
  if (file.isEmpty()) return;
  // Recording the file as opened makes a later click on it count as a repeat, as if it had been
  // opened from the list.
  opening_.opened(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
  if (hooks_.endTools) hooks_.endTools();
  showFile(file, focus);
}

void Explorer::showFile(const QString& file, bool focus) {
  if (file.isEmpty()) return;
  const QFileInfo info(file);
  // The folder changes only when the file lies elsewhere; selecting is left to selectPending.
  if (QDir::cleanPath(info.absolutePath()) != shownFolder()) showFolder(info.absolutePath());
  pending_ = QDir::cleanPath(info.absoluteFilePath());
  pending_focus_ = focus;
  // A new request resets the one re-read allowed for the previous request.
  pending_read_ = false;
  selectPending();
}

void Explorer::selectPending() {
  if (pending_.isEmpty()) return;
  // Called from showFile and from each model load or update until the request is met or dropped.
  const int row = model_.rowOf(QFileInfo(pending_).fileName());
  if (row < 0) {
    // Not listed (yet): the selection goes. A listing under way may bring it, or a reading
    // of the folder now (a file just written); after that it is not there.
    list_->selection()->clear();
    if (model_.loading()) return;
    if (pending_read_) {
      pending_.clear();
      pending_read_ = false;
      return;
    }
    pending_read_ = true;
    model_.refresh();
    return;
  }
  pending_read_ = false;
  list_->selectRow(row);
  if (pending_focus_ && list_->isVisible()) list_->view()->setFocus();
  pending_.clear();
}

void Explorer::clearSelection() {
  pending_.clear();
  pending_read_ = false;
  list_->selection()->clear();
}

std::vector<ListEntry> Explorer::entries() const {
  std::vector<ListEntry> all;
  for (int row = 0; row < list_->count(); ++row)
    all.push_back({list_->path(row), list_->isFolder(row), list_->isSelected(row)});
  return all;
}

void Explorer::setShowHidden(bool shown) {
  // Tree and list are set together so both panes hide the same entries.
  model_.setShowHidden(shown);
  tree_->setShowHidden(shown);
}

void Explorer::setListFont(const QFont& font) {
  list_->setFont(font);
  tree_->setFont(font);
  // The font is stored as a logical font measured at the list's vertical DPI.
  ovsettings::writeFont(store_, QString::fromLatin1(ovsettings::kFontFileList),
                        ovplatform::logFontFromFont(font, list_->logicalDpiY()), 0);
}

void Explorer::setMultiSelect(bool on) {
  list_->setMultiSelect(on);
  store_.writeBoolean(ovsettings::RegStore::sectionPath(QStringLiteral("Default")),
                      QStringLiteral("Multi-Select"), on);
}

QString Explorer::rebuildDefaultFilter() {
  const ovsettings::RegSection types(store_, QString::fromLatin1(ovsettings::FileTypeSwitches::kSection));
  default_filter_ = BuildDefaultFilter(ovsettings::FileTypeSwitches::load(store_),
                                       app_mode_.has(AppMode::kUseCustomFilters),
                                       types.readString(QStringLiteral("CustomFilters"), {}));
  // The model takes the new default only while entry 0 is chosen, or none; any other entry keeps
  // its own filter.
  if (filter_box_->currentIndex() <= 0) model_.setFilter(default_filter_);
  return default_filter_;
}

void Explorer::chooseFilterEntry(int entry) {
  filter_box_->setCurrentIndex(entry);
  model_.setFilter(filterForEntry(entry, default_filter_));
  // Focus moves to the list for any entry but the default one.
  if (entry != 0 && list_->isVisible()) list_->view()->setFocus();
}

void Explorer::restoreFileList() {
  // An empty filter becomes *.*, so the list shows every file again.
  if (model_.filter().isEmpty()) model_.setFilter(QStringLiteral("*.*"));
}

void Explorer::newFolder() {
  // The new folder goes under the tree's current folder when the tree is shown and visible,
  // otherwise under the listed folder.
  const bool inTree = (tree_bits_ & kTreeShown) && tree_->isVisible();
  const QString parent = inTree ? tree_->currentFolder() : shownFolder();
  const QString made = parent.isEmpty() ? QString() : makeNewFolder(parent);
  if (made.isEmpty()) return ovplatform::ShowProgramError(kErrorCannotCreateFolder);
  if (inTree) return tree_->showFolder(made);
  // The name edit starts once the listing has the new folder.
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = connect(&model_, &FolderModel::folderUpdated, this, [this, made, once] {
    const int row = model_.rowOf(QFileInfo(made).fileName());
    if (row < 0) return;
    disconnect(*once);
    list_->selectRow(row);
    list_->rename();
  });
  // With folders kept out of the list the new folder never appears there, so the wait is dropped
  // at once.
  if (!(tree_bits_ & kFoldersInList)) disconnect(*once);
  model_.refresh();
}

void Explorer::rename() { list_->rename(); }

bool Explorer::renameEntry(const QString& from, const QString& to) {
  const QString name = QFileInfo(to).fileName();
  // Empty, "." and ".." are refused without a message.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  // The loop also visits the array's terminating zero, which the bad test skips.
  for (const char16_t bad : kBadNameCharacters)
    if (bad && name.contains(QChar(bad))) {
      ovplatform::ShowProgramError(kErrorBadName);
      return false;
    }
  // An existing target is refused rather than overwritten.
  if (QFileInfo::exists(to)) {
    ovplatform::ShowErrorText(QStringLiteral("Cannot rename \"%1\": a file named \"%2\" already exists.")
                                  .arg(QFileInfo(from).fileName(), name));
    return false;
  }
  if (!QDir().rename(from, to)) {
    ovplatform::ShowErrorText(QStringLiteral("Cannot rename \"%1\".").arg(QFileInfo(from).fileName()));
    return false;
  }
  // The description follows the file to its new name; the rename stands even if that fails.
  if (!descriptions_.rename(QFileInfo(from).fileName(), name))
    ShowDescriptionError(descriptions_);
  if (hooks_.renamed) hooks_.renamed(from, to);
  return true;
}

void Explorer::deleteSelection() {
  if (hooks_.endTools) hooks_.endTools();
  const QStringList paths = list_->selectedPaths();
  if (paths.isEmpty()) return;
  bool confirm = true;
  // Confirmation is skipped only for a single file that is the picture now shown, and only while
  // quick-delete prompting is off; folders and several items always ask.
  if (paths.size() == 1 && !QFileInfo(paths.front()).isDir())
    confirm = app_mode_.has(AppMode::kPromptQuickDelete) ||
              !hooks_.currentFile || hooks_.currentFile() != paths.front();
  deletePaths(paths, confirm);
  if (hooks_.endTools) hooks_.endTools();
}

bool Explorer::deletePaths(const QStringList& paths, bool confirm) {
  if (confirm) {
    const QFileInfo first(paths.front());
    // Example: three items give "these 3 items"; a single folder is named along with its contents.
    const QString text =
        paths.size() > 1
            ? QStringLiteral("Are you sure you want to move these %1 items to the trash?")
                  .arg(paths.size())
        : first.isDir()
            ? QStringLiteral("Are you sure you want to move the folder \"%1\" and all its contents to the trash?")
                  .arg(first.fileName())
            : QStringLiteral("Are you sure you want to move \"%1\" to the trash?").arg(first.fileName());
    if (ovplatform::ask(Boxes::Icon::kQuestion, QStringLiteral("Confirm File Delete"), text,
                        Boxes::Buttons::kYesNo) != Boxes::Answer::kYes)
      return false;
  }
  ShellFileOps ops;
  bool all = true;
  for (const QString& path : paths) {
    if (ops.deleteFile(path)) continue;
    // No trash takes it: deleting for good needs its own yes.
    const QFileInfo item(path);
    // Short-circuit order: a path already gone counts as failed without asking, and the permanent
    // delete runs only after Yes. A real directory is removed with its contents, a symbolic link
    // to one only as a link.
    if (item.exists() &&
        ovplatform::ask(Boxes::Icon::kWarning, QStringLiteral("Confirm File Delete"),
                        QStringLiteral("\"%1\" cannot be put in the trash.\r\rDelete it permanently?")
                            .arg(item.fileName()),
                        Boxes::Buttons::kYesNo, true) == Boxes::Answer::kYes &&
        (item.isDir() && !item.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path)))
      continue;
    all = false;
  }
  // The model is refreshed once after all paths, whatever the result.
  model_.refresh();
  return all;
}

bool Explorer::transfer(const QStringList& sources, const QString& folder, bool move) {
  if (sources.isEmpty() || folder.isEmpty()) return false;
  QProgressDialog progress(QStringLiteral("Copying..."), QStringLiteral("Cancel"), 0,
                           static_cast<int>(sources.size()), list_->window());
  progress.setWindowTitle(QStringLiteral("Copy Progress"));
  // The dialog appears only if the transfer lasts more than half a second.
  progress.setMinimumDuration(500);
  progress.setWindowModality(Qt::WindowModal);
  FileTransfer files(
      [](const QString& target) {
        switch (ovplatform::ask(Boxes::Icon::kQuestion, QStringLiteral("Confirm File Replace"),
                                QStringLiteral("The file \"%1\" exists.\r\rDo you want to replace it?")
                                    .arg(target),
                                Boxes::Buttons::kYesAllNoCancel)) {
          case Boxes::Answer::kYes:
            return FileTransfer::Replace::kYes;
          case Boxes::Answer::kYesToAll:
            return FileTransfer::Replace::kYesToAll;
          case Boxes::Answer::kNo:
            return FileTransfer::Replace::kNo;
          case Boxes::Answer::kCancel:
            break;
        }
        return FileTransfer::Replace::kCancel;
      },
      [&progress, move](int index, int, const QString& name) {
        progress.setLabelText(QStringLiteral("%1 \"%2\"")
                                  .arg(move ? QStringLiteral("Moving") : QStringLiteral("Copying"), name));
        progress.setValue(index);
        return !progress.wasCanceled();
      });
  const FileTransfer::Result result = files.run(sources, folder, move);
  progress.reset();
  if (!result.failed.isEmpty()) ovplatform::ShowErrorText(result.failed.join(QStringLiteral("\r")));
  // A move takes files out of their source folder, which may be the listed one, so any move
  // refreshes the model.
  if (folder == shownFolder() || move) model_.refresh();
  // Descriptions are reloaded only for the listed folder.
  if (folder == shownFolder()) descriptions_.reload();
  return result.failed.isEmpty() && !result.cancelled;
}

void Explorer::putOnClipboard(bool cut) const {
  const QStringList paths = list_->selectedPaths();
  if (paths.isEmpty()) return;
  // The clipboard takes ownership of the data through setMimeData.
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  // Plain URLs serve any program; the GNOME and KDE entries add whether this is a cut or a copy.
  data->setUrls(urls);
  const QString uris = clipboardUris(paths);
  data->setData(QStringLiteral("x-special/gnome-copied-files"),
                ((cut ? QStringLiteral("cut\n") : QStringLiteral("copy\n")) + uris).toUtf8());
  data->setData(QStringLiteral("application/x-kde-cutselection"), cut ? "1" : "0");
  QApplication::clipboard()->setMimeData(data);
}

bool Explorer::paste() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasUrls()) return false;
  // The KDE marker is read first; the GNOME entry, when present, decides instead.
  bool cut = data->data(QStringLiteral("application/x-kde-cutselection")).startsWith('1');
  const QByteArray gnome = data->data(QStringLiteral("x-special/gnome-copied-files"));
  if (!gnome.isEmpty()) cut = gnome.startsWith("cut\n");
  QStringList paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  // Only local files are pasted, always into the listed folder.
  const bool done = transfer(paths, shownFolder(), cut);
  // Cut files moved once are not moved again by a second paste.
  if (done && cut) QApplication::clipboard()->clear();
  return done;
}

}  // namespace ovfiles
