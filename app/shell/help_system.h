// The program's help: HTML pages in <data>/help, shown in one help window. "index.html" is
// the contents and "ctx<n>.html" the page of context n.
#pragma once

#include <QPointer>
#include <QString>

class QTextBrowser;
class QWidget;

namespace ovshell {

class HelpSystem {
 public:
  // `folder` holds the pages; the help window is a separate window owned by `owner`.
  HelpSystem(QString folder, QWidget* owner);
  ~HelpSystem();
  HelpSystem(const HelpSystem&) = delete;
  HelpSystem& operator=(const HelpSystem&) = delete;

  // <ovplatform::readOnlyDataFolder()>/help.
  static QString defaultFolder();

  // Whether the help is there at all (its contents page exists).
  bool exists() const;
  // Each false, showing nothing, when the page is missing.
  bool showContents();
  bool showContext(int context);
  // A page of the folder by its file name ("saving.html").
  bool showPage(const QString& page) { return show(page); }
  // Closes the help window; nothing happens when it is not open.
  void close();

  // The open help window's page view, null while the window is closed.
  QTextBrowser* browser() const;
  QString folder() const { return folder_; }

 private:
  bool show(const QString& page);

  QString folder_;
  QPointer<QWidget> owner_;
  QPointer<QWidget> window_;
  QTextBrowser* browser_ = nullptr;
};

}  // namespace ovshell
