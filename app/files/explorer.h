// The explorer `pnl_ExplorerWindow`: the folder tree `ShellTree1` above the file list
// `ShellList1` in `Exp_Splitter`, the filter box `cb_FileFilters` with its "..." button below.
// It owns what the list shows (folder, filter, switches, style), the folder history, the
// descriptions of the shown folder, opening from the list and the list's file commands; the
// program around it is reached through `ExplorerHooks`.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "files/file_descriptions.h"
#include "files/folder_history.h"
#include "files/folder_model.h"
#include "files/list_opening.h"
#include "files/shell_list.h"
#include "settings/app_mode.h"

class QComboBox;
class QFont;
class QSplitter;
class QToolButton;

namespace ovsettings {
class RegStore;
}

namespace ovfiles {

class ShellTree;

struct ExplorerHooks {
  // OpenFileInView into the active view; true when the picture came. `listShowsTrash` when
  // the list shows the Recycle Bin.
  std::function<bool(const QString& file, bool listShowsTrash)> open;
  // A progress-reporting operation or the slide show runs: the list opens nothing.
  std::function<bool()> busy;
  // The file of the active view's picture.
  std::function<QString()> currentFile;
  // A file or folder was renamed: pictures from it take the new path.
  std::function<void(const QString& from, const QString& to)> renamed;
  // Every mouse tool ends (mode 0, the clone point cleared).
  std::function<void()> endTools;
  // The pictures to load ahead: the files before and after the one opened.
  std::function<void(const QStringList& files)> lookAhead;
  // A name is being edited in the list (mode 8) or no longer.
  std::function<void(bool editing)> renaming;
};

class Explorer : public QObject {
  Q_OBJECT

 public:
  enum TreeBits { kTreeShown = 0x1, kFoldersInList = 0x2 };
  // Below this height the tree's pane counts as closed.
  static constexpr int kTreeMinimum = 21;

  Explorer(ovsettings::RegStore& store, ovsettings::AppMode& appMode, ExplorerHooks hooks,
           QObject* parent = nullptr);
  ~Explorer() override;

  QWidget* panel() const { return panel_; }
  ShellList* list() const { return list_; }
  ShellTree* tree() const { return tree_; }
  FolderModel& model() { return model_; }
  QComboBox* filterBox() const { return filter_box_; }
  QSplitter* splitter() const { return splitter_; }
  const FolderHistory& history() const { return history_; }
  FileDescriptions& descriptions() { return descriptions_; }

  // The tree's switches, its pane's height and the list's style, as the layout record holds them.
  void applyLayout(int treeBits, int treePane, int listStyle);
  int treeBits() const { return tree_bits_; }
  int treePane() const;
  void setTreeBits(int bits);
  int listStyle() const { return list_->style(); }
  void setListStyle(int tag) { list_->setStyle(tag); }
  // "Views": 1, 2, 3, 4, 1...
  void cycleListStyle() { setListStyle(listStyle() % 4 + 1); }

  // The folder change: shows `folder` in the list (and the tree), records it in the history,
  // loads its descriptions. False when it is no folder.
  bool showFolder(const QString& folder);
  const QString& shownFolder() const { return model_.folder(); }
  // The special folder the list shows (-1: an ordinary one) and the address box's text.
  int shownSpecial() const { return special_; }
  QString addressText() const;
  bool showSpecial(int tag);
  // "Back", "Forward", "Up": a vanished folder beeps and stays in the history.
  void back();
  void forward();
  void up();

  // Opens entry `row` of the list as a click, a key or a double click asks.
  void OpenListSelection(int row, ListTrigger trigger);
  // Opens `file` as a click on its entry would (it need not be listed).
  bool openFile(const QString& file);
  bool NextFile();
  bool PreviousFile();
  bool canGoNext() const;
  bool canGoPrevious() const;
  // LocateFile: shows the file's folder and selects its entry, when the list has it or once
  // the listing brings it; it counts as the last file opened from the list.
  void LocateFile(const QString& file, bool focus);
  // Only the showing part of LocateFile: the list follows a picture that came another way
  // (a load, a save), leaving the mouse tools and the last opened file alone.
  void showFile(const QString& file, bool focus);
  void clearSelection();
  ListOpening& opening() { return opening_; }
  // The entries shown, for contact sheets and batch work.
  std::vector<ListEntry> entries() const;

  // The active view's picture's file.
  QString currentFile() const { return hooks_.currentFile ? hooks_.currentFile() : QString(); }
  ovsettings::AppMode& appMode() { return app_mode_; }
  ovsettings::RegStore& store() { return store_; }
  // "Font...": the list and the tree take `font`; it is stored as custom font "FileList".
  void setListFont(const QFont& font);

  void setShowHidden(bool shown);
  bool showHidden() const { return model_.showHidden(); }
  // "Allow Multiple Select", stored as `Default` "Multi-Select".
  void setMultiSelect(bool on);
  // Entry 0 the default filter, 1..23 one type, else every file.
  void chooseFilterEntry(int entry);
  // BuildDefaultFilter from the stored switches and custom patterns, set as the list's filter.
  QString rebuildDefaultFilter();
  // "&Restore File List": an empty filter shows every file again.
  void restoreFileList();

  // The list's file commands.
  void newFolder();
  void rename();
  void deleteSelection();
  // Copies or moves `sources` into `folder` with "Copy Progress" and the replace question.
  bool transfer(const QStringList& sources, const QString& folder, bool move);
  // The selection on the clipboard as the desktop's file managers put it (cut: to be moved).
  void putOnClipboard(bool cut) const;
  // "Paste File Item": the files on the clipboard into the shown folder.
  bool paste();

 Q_SIGNALS:
  // The list shows another folder; `address` is what the address box shows.
  void folderShown(const QString& folder, const QString& address);
  // The entries or the selection changed: the commands' enabling follows.
  void changed();
  // The tree was opened or closed from its splitter.
  void treeBitsChanged(int bits);
  // The filter box's "..." button.
  void defaultFiltersRequested();

 private:
  void buildPanel();
  bool showFolderAs(const QString& folder, int special);
  void applyTreeBits();
  void selectPending();
  bool renameEntry(const QString& from, const QString& to);
  bool deletePaths(const QStringList& paths, bool confirm);
  bool stepTo(std::optional<int> row);
  // The files before and after `path` in the list, for the look-ahead.
  QStringList neighbours(const QString& path) const;
  // Back or Forward in the history.
  void step(bool forward);

  ovsettings::RegStore& store_;
  ovsettings::AppMode& app_mode_;
  ExplorerHooks hooks_;
  FolderModel model_;
  FolderHistory history_;
  FileDescriptions descriptions_;
  ListOpening opening_;
  QPointer<QWidget> panel_;
  QSplitter* splitter_ = nullptr;
  ShellTree* tree_ = nullptr;
  ShellList* list_ = nullptr;
  QComboBox* filter_box_ = nullptr;
  QToolButton* filter_button_ = nullptr;
  QString default_filter_;
  QString pending_;  // a file to select once the listing has it
  bool pending_focus_ = false;
  bool pending_read_ = false;  // the folder was read again for the pending file
  bool opening_now_ = false;
  int tree_bits_ = 0;
  int special_ = -1;
};

}  // namespace ovfiles
