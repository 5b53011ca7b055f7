#include "files/shell_tree.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>

namespace ovfiles {

ShellTree::ShellTree(QWidget* parent) : QTreeView(parent), folders_(new QFileSystemModel(this)) {
  setObjectName(QStringLiteral("ShellTree1"));
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_->setReadOnly(true);
  folders_->setRootPath(QDir::rootPath());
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
  connect(this, &QTreeView::clicked, this, [this](const QModelIndex& node) {
    if (node.isValid()) Q_EMIT folderChosen(folders_->filePath(node));
  });
}

void ShellTree::showFolder(const QString& folder) {
  const QModelIndex node = folders_->index(folder);
  if (!node.isValid() || node == currentIndex()) return;
  showing_ = true;
  for (QModelIndex parent = node.parent(); parent.isValid(); parent = parent.parent())
    expand(parent);
  setCurrentIndex(node);
  scrollTo(node);
  showing_ = false;
}

QString ShellTree::currentFolder() const { return folders_->filePath(currentIndex()); }

void ShellTree::setShowHidden(bool shown) {
  QDir::Filters filter = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives;
  if (shown) filter |= QDir::Hidden;
  folders_->setFilter(filter);
}

}  // namespace ovfiles
