// "Options" (`T_PropritiesBox`): the program's settings on tabbed pages, with OK, Cancel and
// Help. Each page sets its controls from the store when it is made and, on OK, writes back only
// what its change mark says was changed; Cancel writes nothing.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>
#include <vector>

class QPushButton;
class QTabWidget;

namespace ovsettings {
class RegStore;
}

namespace ovshow {

class SlideShowPage;

// The pages by their bit in OpenOptions' set.
enum OptionsPageBit : int {
  kGeneralPage = 0x1,
  kTwainPage = 0x2,
  kFileOpenPage = 0x4,
  kSlideShowPage = 0x8,
  kMoveCopyFoldersPage = 0x10,
  kFoldersPage = 0x20,
  kDatePage = 0x40,
  kAllOptionsPages = 0x7f,
};

// One tab of the options.
class OptionsPage : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  // The change mark the page owns (0x8 for the slide show). OK writes the pages in the order
  // of their marks, so that App_Mode (0x1) goes first, as its readers expect.
  virtual int mark() const = 0;
  virtual bool changed() const = 0;
  virtual QString helpPage() const = 0;
  // Called on OK only while changed().
  virtual void write(ovsettings::RegStore& store) const = 0;
};

class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // The pages of `pages` that exist, in bit order; the first one is active.
  OptionsDialog(int pages, ovsettings::RegStore& store, QWidget* parent = nullptr);

  bool hasPages() const { return !pages_.empty(); }
  QTabWidget* tabs() const { return tabs_; }
  // Null when the page is not shown.
  SlideShowPage* slideShowPage() const { return slide_show_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* helpButton() const { return help_; }
  // The active page's help ("slide_show.html").
  QString helpPage() const;

  void accept() override;

 private:
  void addPage(OptionsPage* page, const QString& caption);

  ovsettings::RegStore& store_;
  QTabWidget* tabs_;
  std::vector<OptionsPage*> pages_;
  SlideShowPage* slide_show_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* help_ = nullptr;
};

// The dialog with the pages of `pages` (kAllOptionsPages for the Options command), modally;
// true when it was closed with OK. False without showing anything when none of the pages
// exists yet.
bool OpenOptions(int pages, ovsettings::RegStore& store, QWidget* parent);

}  // namespace ovshow
