// The explorer `Panel_Left_Base`: the explorer window (folder tree, file list, filter box)
// above the file information list, with its own dock for toolbars. Its sizes, the tree's
// switches and the list's style are kept between sessions. It is the file list the savers
// tell about the files they write.
#pragma once

#include <QMainWindow>
#include <QObject>
#include <QSplitter>

#include "convert/file_list_link.h"
#include "files/explorer.h"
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
  // `info` goes below the explorer window.
  ExplorerPane(ovdocs::FileInfoPanel* info, ovsettings::RegStore& store,
               ovsettings::AppMode& appMode, ovfiles::ExplorerHooks hooks,
               QObject* parent = nullptr);
  ~ExplorerPane() override;

  // The explorer's window, with the dock above it.
  QMainWindow* dock() const { return dock_; }
  ovfiles::Explorer& explorer() { return explorer_; }
  ovfiles::ShellList* list() const { return explorer_.list(); }
  ovdocs::FileInfoSplitter* infoSplitter() const { return info_split_; }
  // The stored sizes, once the window shows at its real size; `main` holds the explorer first.
  void restoreLayout(QSplitter& main);
  // The sizes for the next session (only after they were restored).
  void saveLayout(const QSplitter& main);
  void showFolder(const QString& folder) { explorer_.showFolder(folder); }
  QString shownFolder() const override { return explorer_.shownFolder(); }
  // A written file in the shown folder is selected; the list follows the disk by itself.
  void refresh(const QString& file) override;
  void selectAndFocus(const QString& file) override;
  void copyDescription(const QString& from, const QString& to) override;
  // Shows `file`'s folder when another one shows, and selects the file.
  void locate(const QString& file) { explorer_.showFile(file, false); }
  void clearSelection() { explorer_.clearSelection(); }
  void focus();

 private:
  ovsettings::RegStore& store_;
  ovfiles::Explorer explorer_;
  ovdocs::FileInfoSplitter* info_split_;
  QMainWindow* dock_;
  ovsettings::ExplorerLayoutRecord layout_;
  bool restored_ = false;
};

}  // namespace ovshell
