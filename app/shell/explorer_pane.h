// The explorer `Panel_Left_Base`: the file list `ShellList1` (the picture files of the shown
// folder, by the extensions the engine reads) above the file information list, with its own
// dock for toolbars. Clicking or activating a file asks for it to be opened. Its sizes (its
// width in the main splitter, the information list's splitter) are kept between sessions.
#pragma once

#include <QFileSystemModel>
#include <QListView>
#include <QMainWindow>
#include <QObject>
#include <QSplitter>

#include "convert/file_list_link.h"
#include "settings/explorer_layout_record.h"

namespace ovdocs {
class FileInfoPanel;
class FileInfoSplitter;
}  // namespace ovdocs
namespace ovsettings {
class RegStore;
}

namespace ovshell {

class ExplorerPane : public QObject, public ovconvert::FileListLink {
  Q_OBJECT

 public:
  // `info` goes below the file list.
  ExplorerPane(ovdocs::FileInfoPanel* info, QObject* parent = nullptr);
  ~ExplorerPane() override;

  // The explorer's window, with the dock above it.
  QMainWindow* dock() const { return dock_; }
  QListView* list() const { return list_; }
  ovdocs::FileInfoSplitter* infoSplitter() const { return info_split_; }
  // The stored sizes, once the window shows at its real size; `main` holds the explorer first.
  void restoreLayout(ovsettings::RegStore& store, QSplitter& main);
  // The sizes for the next session (only after they were restored).
  void saveLayout(ovsettings::RegStore& store, const QSplitter& main);
  void showFolder(const QString& folder);
  QString shownFolder() const override { return files_->rootPath(); }
  // A written file in the shown folder is selected; the list follows the disk by itself.
  void refresh(const QString& file) override;
  void selectAndFocus(const QString& file) override;
  void copyDescription(const QString& from, const QString& to) override;
  // Shows `file`'s folder when another one shows, and selects the file.
  void locate(const QString& file);
  void clearSelection();
  void focus();

 Q_SIGNALS:
  void openRequested(const QString& file);
  void folderShown(const QString& folder);

 private:
  QFileSystemModel* files_;
  QListView* list_;
  ovdocs::FileInfoSplitter* info_split_;
  QMainWindow* dock_;
  void selectPending();

  ovsettings::ExplorerLayoutRecord layout_;
  QString pending_;  // a file to select once the list has it
  bool restored_ = false;
};

}  // namespace ovshell
