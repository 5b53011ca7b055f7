// "Animate GIF": plays a GIF file held in memory in a modal window, with a toolbar holding
// "Loop Continously" and "C&lose" and a pop-up menu whose "Loop Continously" item follows
// the check box.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QSize>

class QAction;
class QBuffer;
class QCheckBox;
class QLabel;
class QMenu;
class QMovie;
class QPushButton;
class QToolBar;

namespace ovdocs {

class ImageSlots;

class GifAnimationWindow : public QDialog {
  Q_OBJECT

 public:
  // `fileName` names the caption; `bytes` is the file's content. Playing starts at once.
  GifAnimationWindow(const QString& fileName, const QByteArray& bytes, QWidget* parent = nullptr);
  ~GifAnimationWindow() override;

  // Client size: the picture, at least kGifWindowMinWidth wide, plus the toolbar.
  QSize clientSize() const { return client_; }
  QMovie* movie() const { return movie_; }
  QLabel* picture() const { return picture_; }
  QToolBar* toolBar() const { return toolBar_; }
  QCheckBox* loopBox() const { return loopBox_; }
  QAction* loopItem() const { return loopItem_; }
  QMenu* popupMenu() const { return menu_; }
  QPushButton* closeButton() const { return close_; }

  bool loops() const { return loops_; }
  // Switches continuous looping, keeps the check box and the menu item in step and starts
  // the picture again.
  void setLoops(bool on);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void restart();

  QByteArray bytes_;
  QBuffer* buffer_;
  QMovie* movie_;
  QLabel* picture_;
  QToolBar* toolBar_;
  QCheckBox* loopBox_;
  QAction* loopItem_;
  QMenu* menu_;
  QPushButton* close_;
  QSize client_;
  bool loops_ = false;
};

// "Play GIF &Animation": reads the file of slot 0 (hourglass meanwhile) and shows the window
// modally. False when the file cannot be read.
bool playGifAnimation(const ImageSlots& table, QWidget* parent);

}  // namespace ovdocs
