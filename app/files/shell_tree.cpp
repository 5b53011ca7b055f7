#include "files/shell_tree.h"

#include <QDir>
#include <QFileSystemModel>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>

#include "files/file_type_icons.h"

namespace ovfiles {

ShellTree::ShellTree(QWidget* parent) : QTreeView(parent), folders_(new QFileSystemModel(this)) {
  setObjectName(QStringLiteral("ShellTree1"));
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_->setReadOnly(true);
  // Shared and never destroyed before the models' reading threads.
  static FolderIconProvider icons;
  folders_->setIconProvider(&icons);
  setModel(folders_);
  for (int column = 1; column < folders_->columnCount(); ++column) hideColumn(column);
  setHeaderHidden(true);
  setUniformRowHeights(true);
  setAnimated(false);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  // Only the user's choice counts: a click, or the keys while the tree has the focus (taking
  // the focus gives the view a first current node by itself).
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            if (!showing_ && hasFocus() && current.isValid() && previous.isValid())
              Q_EMIT folderChosen(folders_->filePath(current));
          });
  // The tree fills in bit by bit: the shown folder's node is opened and kept in view as its
  // parents come.
  connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    if (wanted_.startsWith(loaded)) reveal();
  });
  // Rows coming above the node push it away; it is brought back once they settle.
  settle_.setSingleShot(true);
  settle_.setInterval(50);
  connect(&settle_, &QTimer::timeout, this, [this] {
    if (!wanted_.isEmpty() && currentIndex().isValid())
      scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
  });
  connect(folders_, &QAbstractItemModel::rowsInserted, this, [this] {
    if (!wanted_.isEmpty()) settle_.start();
  });
  connect(this, &QTreeView::clicked, this, [this](const QModelIndex& node) {
    wanted_.clear();
    if (node.isValid()) Q_EMIT folderChosen(folders_->filePath(node));
  });
}

void ShellTree::showFolder(const QString& folder) {
  wanted_ = folder;
  reveal();
}

void ShellTree::reveal() {
  // The folders are read from the first time the tree shows one: a closed tree costs nothing
  // at start.
  if (!reading_) folders_->setRootPath(QDir::rootPath());
  reading_ = true;
  const QModelIndex node = folders_->index(wanted_);
  if (!node.isValid()) return;
  showing_ = true;
  for (QModelIndex parent = node.parent(); parent.isValid(); parent = parent.parent())
    expand(parent);
  if (node != currentIndex()) setCurrentIndex(node);
  scrollTo(node, QAbstractItemView::PositionAtCenter);
  settle_.start();
  showing_ = false;
}

void ShellTree::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void ShellTree::dragMoveEvent(QDragMoveEvent* event) {
  const QModelIndex node = indexAt(event->position().toPoint());
  if (!node.isValid() || !event->mimeData()->hasUrls()) return event->ignore();
  event->acceptProposedAction();
}

void ShellTree::dropEvent(QDropEvent* event) {
  const QModelIndex node = indexAt(event->position().toPoint());
  if (!node.isValid() || !event->mimeData()->hasUrls()) return event->ignore();
  const Qt::DropAction action =
      event->modifiers() & Qt::ShiftModifier ? Qt::MoveAction : Qt::CopyAction;
  event->setDropAction(action);
  event->accept();
  Q_EMIT dropRequested(event->mimeData()->urls(), folders_->filePath(node), action);
}

QString ShellTree::currentFolder() const { return folders_->filePath(currentIndex()); }

void ShellTree::setShowHidden(bool shown) {
  QDir::Filters filter = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives;
  if (shown) filter |= QDir::Hidden;
  folders_->setFilter(filter);
}

}  // namespace ovfiles
