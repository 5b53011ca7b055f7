#include "shell/explorer_pane.h"

#include "ovengine/ovengine.h"

namespace ovshell {

QStringList ExplorerPane::imagePatterns() {
  const OV_FORMAT_INFO* table = nullptr;
  const int count = OV_format_table(&table);
  QStringList patterns;
  for (int i = 0; i < count; ++i) {
    if (!table[i].can_read) continue;
    for (const QString& ext :
         QString::fromLatin1(table[i].extensions).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      patterns << QStringLiteral("*.") + ext;
  }
  return patterns;
}

ExplorerPane::ExplorerPane(QObject* parent)
    : QObject(parent), files_(new QFileSystemModel(this)), list_(new QListView) {
  files_->setFilter(QDir::Files);
  files_->setNameFilters(imagePatterns());
  files_->setNameFilterDisables(false);
  list_->setObjectName(QStringLiteral("ShellList1"));
  list_->setModel(files_);
  for (auto signal : {&QListView::activated, &QListView::clicked})
    connect(list_, signal, this,
            [this](const QModelIndex& index) { Q_EMIT openRequested(files_->filePath(index)); });
}

void ExplorerPane::showFolder(const QString& folder) {
  list_->setRootIndex(files_->setRootPath(folder));
  Q_EMIT folderShown(files_->rootPath());
}

void ExplorerPane::locate(const QString& file) {
  if (file.isEmpty()) return;
  const QFileInfo info(file);
  if (files_->rootPath() != info.absolutePath()) showFolder(info.absolutePath());
  list_->setCurrentIndex(files_->index(info.absoluteFilePath()));
}

void ExplorerPane::clearSelection() {
  list_->clearSelection();
}

void ExplorerPane::focus() {
  if (list_->isVisible()) list_->setFocus();
}

}  // namespace ovshell
