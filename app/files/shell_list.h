// `ShellList1`: the file list in its four styles (large icons, list, details, small icons)
// over one `FolderModel` and one selection. It reports what the user asks of an entry (open,
// enter a folder, rename, delete, the history keys) and leaves the doing to its owner.
#pragma once

#include <QPointer>
#include <QStackedWidget>

#include "files/file_list_index.h"
#include "files/list_opening.h"

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QTreeView;

namespace ovfiles {

class FolderModel;

class ShellList : public QStackedWidget, public FileListIndex {
  Q_OBJECT

 public:
  enum Style { kLargeIcons = 1, kList = 2, kDetails = 3, kSmallIcons = 4 };
  enum class Key { kRename, kDelete, kUp, kBack, kForward };

  explicit ShellList(FolderModel& model, QWidget* parent = nullptr);

  FolderModel& model() const { return model_; }
  // The style tag, 1 to 4; anything else shows details.
  void setStyle(int tag);
  int style() const { return style_; }
  void setMultiSelect(bool on);
  bool multiSelect() const { return multi_; }
  // The view of the current style.
  QAbstractItemView* view() const;
  QTreeView* details() const { return details_; }
  QItemSelectionModel* selection() const { return selection_; }

  // Makes `row` the only selected and current entry and scrolls to it; -1 clears.
  void selectRow(int row);
  QStringList selectedPaths() const;
  // Starts editing the current entry's name; cancels an edit under way.
  void rename();
  void cancelRename();
  bool renaming() const { return renaming_; }

  int count() const override;
  QString path(int row) const override;
  bool isFolder(int row) const override;
  bool isSelected(int row) const override;
  int selectedRow() const override;

 Q_SIGNALS:
  // An entry asks to be opened: `row` the entry, `trigger` how.
  void openRequested(int row, ovfiles::ListTrigger trigger);
  // A folder entry was entered (double click, Enter).
  void folderEntered(const QString& folder);
  void keyCommand(ovfiles::ShellList::Key key);
  // A right click; `onEntry` when it was on a selected entry.
  void menuRequested(const QPoint& global, bool onEntry);
  // A name edit began or ended.
  void renamingChanged(bool renaming);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setUp(QAbstractItemView* view);
  void activate(const QModelIndex& index, ListTrigger trigger);
  bool keyPressed(QAbstractItemView* view, const QKeyEvent& key);

  FolderModel& model_;
  QListView* icons_;
  QTreeView* details_;
  QItemSelectionModel* selection_;
  int style_ = kDetails;
  bool multi_ = false;
  bool renaming_ = false;
  QPointer<QWidget> editor_;
};

}  // namespace ovfiles
