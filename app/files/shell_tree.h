// `ShellTree1`: the folder tree above the file list. Choosing a folder in it shows that
// folder in the list; the list's folder changes select the tree's node.
#pragma once

#include <QTimer>
#include <QUrl>
#include <QTreeView>

class QFileSystemModel;

namespace ovfiles {

class ShellTree : public QTreeView {
  Q_OBJECT

 public:
  explicit ShellTree(QWidget* parent = nullptr);

  // Selects and shows `folder`'s node, opening its parents.
  void showFolder(const QString& folder);
  QString currentFolder() const;
  void setShowHidden(bool shown);

 Q_SIGNALS:
  // The user chose `folder`.
  void folderChosen(const QString& folder);
  // Files were dropped on `folder` (Shift: to be moved).
  void dropRequested(const QList<QUrl>& urls, const QString& folder, Qt::DropAction action);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void reveal();

  QFileSystemModel* folders_;
  QString wanted_;  // the folder to show, while the tree is still reading its parents
  QTimer settle_;
  bool showing_ = false;
  bool reading_ = false;  // the model reads the folders since the tree first showed one  // a node selected by showFolder is not the user's choice
};

}  // namespace ovfiles
