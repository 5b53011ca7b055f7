/*
 * Lists a folder, a trash folder or the mounted volumes as a four-column table model. Each read
 * runs on a one-thread pool tagged with a generation number; its result is queued back to the
 * model's thread and only the newest generation is applied, either replacing all rows for a new
 * folder or merged by name with remove, change, reorder and insert signals so views keep
 * selections. A file watcher restarts a short single-shot timer, so a burst of changes leads to
 * one read. Sorting, in-place renames and the merge reorder rows through relayout, which moves
 * persistent indexes by entry name.
 */
#include "files/folder_model.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QMimeData>
#include <QUrl>

namespace ovfiles {
namespace {

// Outside changes come in bursts (a copy writes many times): one read after they settle.
constexpr int kChangeDelayMs = 150;

QString sizeText(const FolderEntry& entry) {
  if (entry.isFolder) return {};
  // Rounds up to whole kilobytes: 0 bytes show "0 KB", 1 to 1024 show "1 KB", 1025 shows "2 KB".
  return QStringLiteral("%1 KB").arg(QLocale().toString((entry.size + 1023) / 1024));
}

QHash<QString, int> rowsByName(const std::vector<FolderEntry>& rows) {
  QHash<QString, int> names;
  names.reserve(static_cast<qsizetype>(rows.size()));
  // With a duplicate name the later row wins, since insert replaces the value.
  for (size_t i = 0; i < rows.size(); ++i) names.insert(rows[i].name, static_cast<int>(i));
  return names;
}

}  // namespace

FolderModel::FolderModel(QObject* parent) : QAbstractTableModel(parent) {
  // One thread runs the reads one after another, never two at once.
  scans_.setMaxThreadCount(1);
  changed_.setSingleShot(true);
  changed_.setInterval(kChangeDelayMs);
  connect(&changed_, &QTimer::timeout, this, [this] { startScan(false); });
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& changed) {
    // Only changes to the shown folder, or to a trash folder's info folder, restart the timer;
    // each restart postpones the read by another 150 ms.
    if (changed == folder_ || changed == folder_ + QStringLiteral("/info")) changed_.start();
  });
}

FolderModel::~FolderModel() {
  // Bumping the generation marks every read in flight as stale; waitForDone then waits for the
  // pool's job, which captured this.
  ++generation_;
  scans_.waitForDone();
}

void FolderModel::setFolder(const QString& folder, Listing listing) {
  // Drops the previous folder's watch; the volumes listing gets no watch at all.
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  folder_ = folder;
  listing_ = listing;
  beginResetModel();
  rows_.clear();
  endResetModel();
  if (listing_ == Listing::kFolder && !folder_.isEmpty()) watcher_.addPath(folder_);
  if (listing_ == Listing::kTrash) watcher_.addPath(folder_ + QStringLiteral("/info"));
  startScan(true);
}

void FolderModel::setFilter(const QString& filter) {
  if (filter == filter_) return;
  filter_ = filter;
  startScan(false);
}

void FolderModel::setShowHidden(bool shown) {
  if (shown == showHidden_) return;
  showHidden_ = shown;
  startScan(false);
}

void FolderModel::setShowFolders(bool shown) {
  if (shown == showFolders_) return;
  showFolders_ = shown;
  startScan(false);
}

void FolderModel::refresh() { startScan(false); }

void FolderModel::startScan(bool replace) {
  if (folder_.isEmpty()) return;
  // A pending timer read is cancelled, as this read covers it.
  changed_.stop();
  const quint64 generation = ++generation_;
  ++pending_;
  ScanOptions options{NameFilter(filter_), showHidden_, showFolders_};
  // The folder, options and sort order are captured by value, so changes to the model's fields
  // during the read do not reach it.
  scans_.start([this, generation, folder = folder_, listing = listing_,
                 options = std::move(options), key = key_, descending = descending_, replace] {
    std::vector<FolderEntry> entries = listing == Listing::kTrash     ? ScanTrash(folder)
                                       : listing == Listing::kVolumes ? ListVolumes()
                                                                      : ScanFolder(folder, options);
    SortEntries(entries, key, descending);
    // The result goes back through the model's event loop, so rows_ is touched only on the model's
    // thread.
    QMetaObject::invokeMethod(
        this,
        [this, generation, replace, entries = std::move(entries)]() mutable {
          takeScan(generation, std::move(entries), replace);
        },
        Qt::QueuedConnection);
  });
}

void FolderModel::takeScan(quint64 generation, std::vector<FolderEntry> entries, bool replace) {
  // pending_ drops for every result, stale or not, so loading() turns false only when all reads
  // have come back.
  --pending_;
  // A newer reading is on its way; a replacing one still counts as the folder's first.
  if (generation != generation_) return;
  if (replace) {
    beginResetModel();
    rows_ = std::move(entries);
    endResetModel();
    Q_EMIT folderLoaded(folder_);
    return;
  }
  merge(std::move(entries));
  Q_EMIT folderUpdated(folder_);
}

void FolderModel::merge(std::vector<FolderEntry> fresh) {
  const QHash<QString, int> freshRows = rowsByName(fresh);
  // Entries gone, in runs from the end so that row numbers stay right.
  for (int row = count() - 1; row >= 0;) {
    if (freshRows.contains(rows_[static_cast<size_t>(row)].name)) {
      --row;
      continue;
    }
    int first = row;
    while (first > 0 && !freshRows.contains(rows_[static_cast<size_t>(first - 1)].name)) --first;
    beginRemoveRows({}, first, row);
    rows_.erase(rows_.begin() + first, rows_.begin() + row + 1);
    endRemoveRows();
    row = first - 1;
  }
  // Entries changed in place.
  for (int row = 0; row < count(); ++row) {
    FolderEntry& old = rows_[static_cast<size_t>(row)];
    // After the removal pass every remaining name is in freshRows, so this lookup always finds its
    // entry.
    FolderEntry& now = fresh[static_cast<size_t>(freshRows.value(old.name))];
    // A Type text already computed is carried over when the fresh entry has none and is still the
    // same kind, so that alone is not seen as a change.
    if (now.type.isEmpty() && now.isFolder == old.isFolder) now.type = old.type;
    if (now == old) continue;
    old = now;
    Q_EMIT dataChanged(index(row, 0), index(row, kColumns - 1));
  }
  // The remaining entries in the new order, when a change moved one.
  std::vector<FolderEntry> kept;
  kept.reserve(rows_.size());
  // kept is fresh without its new names: the surviving entries, with fresh values, in the fresh
  // order.
  const QHash<QString, int> oldRows = rowsByName(rows_);
  for (const FolderEntry& entry : fresh)
    if (oldRows.contains(entry.name)) kept.push_back(entry);
  // A reorder goes through relayout rather than removes and inserts, so persistent indexes follow
  // each entry by name.
  if (kept != rows_) relayout(std::move(kept));
  // New entries, in runs.
  size_t at = 0;
  for (size_t i = 0; i < fresh.size();) {
    // rows_ now equals fresh without its new entries, so a mismatch at fresh[i] starts a run of
    // new ones inserted at `at`; e.g. rows a, c and fresh a, b, c insert b at row 1.
    if (at < rows_.size() && rows_[at].name == fresh[i].name) {
      ++at;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < fresh.size() && !oldRows.contains(fresh[end].name)) ++end;
    const int first = static_cast<int>(at);
    beginInsertRows({}, first, first + static_cast<int>(end - i) - 1);
    rows_.insert(rows_.begin() + static_cast<qsizetype>(at), fresh.begin() + static_cast<qsizetype>(i),
                 fresh.begin() + static_cast<qsizetype>(end));
    endInsertRows();
    at += end - i;
    i = end;
  }
}

void FolderModel::relayout(std::vector<FolderEntry> rows, int renamedRow, const QString& newName) {
  Q_EMIT layoutAboutToBeChanged();
  // Names are taken from the old rows before rows_ is replaced; the renamed row's index is looked
  // up under its new name.
  const QModelIndexList before = persistentIndexList();
  QStringList names;
  for (const QModelIndex& index : before)
    names << (index.row() == renamedRow ? newName : rows_[static_cast<size_t>(index.row())].name);
  rows_ = std::move(rows);
  const QHash<QString, int> now = rowsByName(rows_);
  QModelIndexList after;
  for (qsizetype i = 0; i < before.size(); ++i)
    after << index(now.value(names[i], -1), before[i].column());
  changePersistentIndexList(before, after);
  Q_EMIT layoutChanged();
}

QString FolderModel::path(int row) const {
  if (row < 0 || row >= count()) return {};
  const FolderEntry& e = entry(row);
  // Trash and volume entries carry target, the original path or the volume root; folder entries
  // are joined to the shown folder.
  return e.target.isEmpty() ? QDir(folder_).filePath(e.name) : e.target;
}

int FolderModel::rowOf(const QString& name) const {
  for (int row = 0; row < count(); ++row)
    if (entry(row).name == name) return row;
  return -1;
}

int FolderModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

int FolderModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant FolderModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  // rows_ is mutable so the Type text, described lazily below, can be stored from this const
  // method.
  FolderEntry& row = rows_[static_cast<size_t>(index.row())];
  if (role == kPathRole) return path(index.row());
  if (role == Qt::DecorationRole && index.column() == kName && icons_) return icons_(row);
  if (role == Qt::TextAlignmentRole && index.column() == kSize)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  switch (index.column()) {
    case kName:
      return row.name;
    case kSize:
      return sizeText(row);
    case kType:
      if (row.type.isEmpty()) row.type = typeDescription(row.name, row.isFolder);
      return row.type;
    case kModified:
      return QLocale().toString(QDateTime::fromSecsSinceEpoch(row.modified), QLocale::ShortFormat);
    default:
      return {};
  }
}

QVariant FolderModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole && section == kSize)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  static const char* const kTitles[kColumns] = {"Name", "Size", "Type", "Modified"};
  return section >= 0 && section < kColumns ? QString::fromLatin1(kTitles[section]) : QVariant();
}

Qt::ItemFlags FolderModel::flags(const QModelIndex& index) const {
  // The empty area of the view accepts drops, which go to the shown folder.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  // The Recycle Bin's and the volumes' entries are no files to drag or rename.
  if (listing_ == Listing::kFolder) {
    flags |= Qt::ItemIsDragEnabled;
    if (renamer_ && index.column() == kName) flags |= Qt::ItemIsEditable;
  }
  // Folder rows accept drops in every listing; canDropMimeData then refuses the trash.
  if (entry(index.row()).isFolder) flags |= Qt::ItemIsDropEnabled;
  return flags;
}

bool FolderModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.column() != kName || !renamer_)
    return false;
  const QString name = value.toString();
  const int row = index.row();
  if (name == entry(row).name) return false;
  // The renamer does the rename on disk; false leaves the row as it is.
  if (!renamer_(path(row), QDir(folder_).filePath(name))) return false;
  // The rename may have been seen on disk already.
  const int existing = rowOf(name);
  // A merged read may already list the new name in another row; that row is then the entry and
  // nothing more is done.
  if (existing >= 0 && existing != row) return true;
  std::vector<FolderEntry> rows = rows_;
  rows[static_cast<size_t>(row)].name = name;
  // The type is cleared so it is described again from the new name's extension.
  rows[static_cast<size_t>(row)].type.clear();
  SortEntries(rows, key_, descending_);
  relayout(std::move(rows), row, name);
  return true;
}

void FolderModel::sort(int column, Qt::SortOrder order) {
  // Indexed by column, in the order of the Column enum.
  static constexpr SortKey kKeys[kColumns] = {SortKey::kName, SortKey::kSize, SortKey::kType,
                                              SortKey::kModified};
  if (column < 0 || column >= kColumns) return;
  key_ = kKeys[column];
  descending_ = order == Qt::DescendingOrder;
  std::vector<FolderEntry> rows = rows_;
  SortEntries(rows, key_, descending_);
  // An unchanged order sends no layout signals.
  if (rows != rows_) relayout(std::move(rows));
}

QStringList FolderModel::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

QMimeData* FolderModel::mimeData(const QModelIndexList& indexes) const {
  QList<QUrl> urls;
  for (const QModelIndex& index : indexes)
    if (index.column() == kName) urls << QUrl::fromLocalFile(path(index.row()));
  auto* data = new QMimeData;
  data->setUrls(urls);
  return data;
}

Qt::DropActions FolderModel::supportedDropActions() const {
  return Qt::CopyAction | Qt::MoveAction;
}

bool FolderModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                  const QModelIndex& parent) const {
  if (!data->hasUrls() || folder_.isEmpty() || listing_ == Listing::kTrash) return false;
  if (!parent.isValid()) return listing_ == Listing::kFolder;
  return entry(parent.row()).isFolder;
}

bool FolderModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                               const QModelIndex& parent) {
  if (!canDropMimeData(data, action, -1, -1, parent)) return false;
  // A drop on a folder row goes into that folder, elsewhere into the shown folder.
  const QString target = parent.isValid() ? path(parent.row()) : folder_;
  Q_EMIT dropRequested(data->urls(), target, action);
  // The transfer is the owner's: the view must not remove any row for a move.
  return false;
}

}  // namespace ovfiles
