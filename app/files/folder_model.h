// The file list's entries: the shown folder read on a helper thread, filtered and sorted
// there, then handed over whole; later reads (the folder changed on disk, another filter, a
// refresh) are merged row by row, so that selections and the scroll position stay.
#pragma once

#include <QAbstractTableModel>
#include <QFileSystemWatcher>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <vector>

#include "files/folder_scan.h"

namespace ovfiles {

class FolderModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kName, kSize, kType, kModified, kColumns };
  // The full path of an entry, under Qt::UserRole.
  static constexpr int kPathRole = Qt::UserRole;

  explicit FolderModel(QObject* parent = nullptr);
  ~FolderModel() override;

  // What a folder is listed as: its own entries, the Recycle Bin over a trash folder, or the
  // mounted volumes ("My Computer").
  enum class Listing { kFolder, kTrash, kVolumes };

  // Shows `folder`: its old entries go at once, the new ones come with `folderLoaded`.
  void setFolder(const QString& folder, Listing listing = Listing::kFolder);
  Listing listing() const { return listing_; }
  const QString& folder() const { return folder_; }
  // A change of what is listed re-reads the folder and merges.
  void setFilter(const QString& filter);
  const QString& filter() const { return filter_; }
  void setShowHidden(bool shown);
  bool showHidden() const { return showHidden_; }
  void setShowFolders(bool shown);
  bool showFolders() const { return showFolders_; }
  void refresh();
  // Whether a read of the folder is under way.
  bool loading() const { return pending_ != 0; }

  int count() const { return static_cast<int>(rows_.size()); }
  const FolderEntry& entry(int row) const { return rows_[static_cast<size_t>(row)]; }
  QString path(int row) const;
  // The row of the entry named exactly `name`, -1 when it is not listed.
  int rowOf(const QString& name) const;

  // The entries' icons; none without it.
  void setIconSource(std::function<QVariant(const FolderEntry&)> icons) { icons_ = std::move(icons); }
  // Renaming in place: the names are editable while it is set; it does the rename and says
  // whether it happened.
  void setRenamer(std::function<bool(const QString& from, const QString& to)> renamer) {
    renamer_ = std::move(renamer);
  }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  void sort(int column, Qt::SortOrder order) override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 Q_SIGNALS:
  // The first reading of the folder is listed.
  void folderLoaded(const QString& folder);
  // A later reading was merged.
  void folderUpdated(const QString& folder);
  // Files were dropped on the list (`target` the shown folder) or on one of its folders.
  void dropRequested(const QList<QUrl>& urls, const QString& target, Qt::DropAction action);

 private:
  void startScan(bool replace);
  void takeScan(quint64 generation, std::vector<FolderEntry> entries, bool replace);
  void merge(std::vector<FolderEntry> fresh);
  // Takes `rows` as the new order of the same entries, keeping persistent indexes by name
  // (`renamedRow`'s under `newName`).
  void relayout(std::vector<FolderEntry> rows, int renamedRow = -1, const QString& newName = {});

  QString folder_;
  Listing listing_ = Listing::kFolder;
  QString filter_;
  bool showHidden_ = false;
  bool showFolders_ = false;
  SortKey key_ = SortKey::kName;
  bool descending_ = false;
  // The Type column is described when first shown.
  mutable std::vector<FolderEntry> rows_;
  quint64 generation_ = 0;
  int pending_ = 0;
  std::function<QVariant(const FolderEntry&)> icons_;
  std::function<bool(const QString&, const QString&)> renamer_;
  QFileSystemWatcher watcher_;
  QTimer changed_;  // gathers a burst of changes on disk into one read
  QThreadPool scans_;
};

}  // namespace ovfiles
