// The explorer's file list `ShellList1`: the picture files of the shown folder, by the
// extensions the engine reads. Clicking or activating a file asks for it to be opened.
#pragma once

#include <QFileSystemModel>
#include <QListView>
#include <QObject>

namespace ovshell {

class ExplorerPane : public QObject {
  Q_OBJECT

 public:
  explicit ExplorerPane(QObject* parent = nullptr);

  QListView* list() const { return list_; }
  void showFolder(const QString& folder);
  QString shownFolder() const { return files_->rootPath(); }
  // Shows `file`'s folder when another one shows, and selects the file.
  void locate(const QString& file);
  void clearSelection();
  void focus();

  // "*.bmp", "*.jpg", ...: every extension of a format the engine reads.
  static QStringList imagePatterns();

 Q_SIGNALS:
  void openRequested(const QString& file);
  void folderShown(const QString& folder);

 private:
  QFileSystemModel* files_;
  QListView* list_;
};

}  // namespace ovshell
