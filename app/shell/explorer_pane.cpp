/*
 * Puts the explorer panel above the file information panel in a splitter. That splitter sits
 * inside a QMainWindow used as a plain child widget, so toolbars can dock to it. The stored layout
 * is restored once, and saving does nothing until that has happened, so sizes read before the
 * restore are never written back. As the savers' file list, it acts on a written file only when
 * that file's folder is the one shown.
 */
#include "shell/explorer_pane.h"

#include <QAbstractItemView>
#include <QFileInfo>

#include "documents/file_info_display.h"
#include "documents/file_info_panel.h"
#include "files/file_descriptions.h"
#include "settings/reg_store.h"

namespace ovshell {

ExplorerPane::ExplorerPane(ovdocs::FileInfoPanel* info, ovsettings::RegStore& store,
                           ovsettings::AppMode& appMode, ovfiles::ExplorerHooks hooks,
                           QObject* parent)
    : QObject(parent),
      store_(store),
      explorer_(store, appMode, std::move(hooks)),
      info_split_(new ovdocs::FileInfoSplitter(explorer_.panel(), info)),
      dock_(new QMainWindow) {
  dock_->setObjectName(QStringLiteral("Panel_Left_Base"));
  // Qt::Widget makes the QMainWindow embed as a child instead of opening as a top-level window.
  dock_->setWindowFlags(Qt::Widget);
  dock_->setCentralWidget(info_split_);
}

ExplorerPane::~ExplorerPane() = default;

void ExplorerPane::restoreLayout(QSplitter& main) {
  // Only the first call restores; later calls leave the sizes the user set.
  if (restored_) return;
  restored_ = true;
  layout_ = ovsettings::loadExplorerLayout(store_, info_split_->area());
  // The second pane gets the rest of the width, never less than 0. For example, width 1000 and
  // explorer 300 give {300, 700}, while width 200 gives {300, 0}.
  main.setSizes({layout_.explorerWidth, std::max(0, main.width() - layout_.explorerWidth)});
  // The info splitter's position is applied only while the info panel's mask has kInfoShown.
  if (info_split_->panel()->mask() & ovdocs::kInfoShown)
    info_split_->setPosition(layout_.infoSplitter);
  explorer_.applyLayout(layout_.treeStyleTag, layout_.treeSplitter, layout_.listViewStyle);
}

void ExplorerPane::saveLayout(const QSplitter& main) {
  if (!restored_) return;
  // value(0) gives 0 when the splitter has no panes.
  layout_.explorerWidth = main.sizes().value(0);
  layout_.infoSplitter = info_split_->position();
  layout_.treeStyleTag = explorer_.treeBits();
  layout_.treeSplitter = explorer_.treePane();
  layout_.listViewStyle = explorer_.listStyle();
  ovsettings::saveExplorerLayout(store_, layout_);
  // The list style also goes under the "Default" section, beside the layout record.
  store_.writeInteger(ovsettings::RegStore::sectionPath(QStringLiteral("Default")),
                      QStringLiteral("ListViewStyle"), layout_.listViewStyle);
}

void ExplorerPane::refresh(const QString& file) {
  // An exact path comparison; files written in any other folder are ignored.
  if (QFileInfo(file).absolutePath() == shownFolder()) locate(file);
}

void ExplorerPane::selectAndFocus(const QString& file) {
  explorer_.showFile(file, true);
  focus();
}

void ExplorerPane::copyDescription(const QString& from, const QString& to) {
  ovfiles::FileDescriptions::copyDescription(from, to);
  // The shown folder's descriptions see the new line.
  if (QFileInfo(to).absolutePath() == shownFolder()) explorer_.descriptions().reload();
}

void ExplorerPane::focus() {
  // The focus goes to the list's view only while the list is visible.
  if (list()->isVisible()) list()->view()->setFocus();
}

}  // namespace ovshell
