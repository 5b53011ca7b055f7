#include "shell/explorer_pane.h"

#include "documents/file_info_display.h"
#include "documents/file_info_panel.h"
#include "files/file_descriptions.h"
#include "platform/readable_files.h"

namespace ovshell {

ExplorerPane::ExplorerPane(ovdocs::FileInfoPanel* info, QObject* parent)
    : QObject(parent),
      files_(new QFileSystemModel(this)),
      list_(new QListView),
      info_split_(new ovdocs::FileInfoSplitter(list_, info)),
      dock_(new QMainWindow) {
  dock_->setObjectName(QStringLiteral("Panel_Left_Base"));
  dock_->setWindowFlags(Qt::Widget);
  dock_->setCentralWidget(info_split_);
  files_->setFilter(QDir::Files);
  files_->setNameFilters(ovplatform::readableFilePatterns());
  files_->setNameFilterDisables(false);
  list_->setObjectName(QStringLiteral("ShellList1"));
  list_->setModel(files_);
  for (auto signal : {&QListView::activated, &QListView::clicked})
    connect(list_, signal, this,
            [this](const QModelIndex& index) { Q_EMIT openRequested(files_->filePath(index)); });
  // The model lists a folder bit by bit: a file located before its entry came is selected
  // when it comes.
  connect(files_, &QFileSystemModel::rowsInserted, this, &ExplorerPane::selectPending);
  connect(files_, &QFileSystemModel::directoryLoaded, this, &ExplorerPane::selectPending);
}

void ExplorerPane::selectPending() {
  if (pending_.isEmpty()) return;
  const QModelIndex entry = files_->index(pending_);
  if (!entry.isValid()) return;
  list_->setCurrentIndex(entry);
  pending_.clear();
}

ExplorerPane::~ExplorerPane() = default;

void ExplorerPane::restoreLayout(ovsettings::RegStore& store, QSplitter& main) {
  if (restored_) return;
  restored_ = true;
  layout_ = ovsettings::loadExplorerLayout(store, info_split_->area());
  main.setSizes({layout_.explorerWidth, std::max(0, main.width() - layout_.explorerWidth)});
  if (info_split_->panel()->mask() & ovdocs::kInfoShown)
    info_split_->setPosition(layout_.infoSplitter);
}

void ExplorerPane::saveLayout(ovsettings::RegStore& store, const QSplitter& main) {
  if (!restored_) return;
  layout_.explorerWidth = main.sizes().value(0);
  layout_.infoSplitter = info_split_->position();
  ovsettings::saveExplorerLayout(store, layout_);
}

void ExplorerPane::showFolder(const QString& folder) {
  list_->setRootIndex(files_->setRootPath(folder));
  Q_EMIT folderShown(files_->rootPath());
}

void ExplorerPane::locate(const QString& file) {
  if (file.isEmpty()) return;
  const QFileInfo info(file);
  if (files_->rootPath() != info.absolutePath()) showFolder(info.absolutePath());
  pending_ = info.absoluteFilePath();
  selectPending();
}

void ExplorerPane::refresh(const QString& file) {
  if (QFileInfo(file).absolutePath() == files_->rootPath()) locate(file);
}

void ExplorerPane::selectAndFocus(const QString& file) {
  locate(file);
  focus();
}

void ExplorerPane::copyDescription(const QString& from, const QString& to) {
  ovfiles::FileDescriptions::copyDescription(from, to);
}

void ExplorerPane::clearSelection() {
  pending_.clear();
  list_->clearSelection();
}

void ExplorerPane::focus() {
  if (list_->isVisible()) list_->setFocus();
}

}  // namespace ovshell
