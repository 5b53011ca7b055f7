/*
 * Plays the GIF from a QByteArray the window holds, read through a read-only QBuffer by a QMovie
 * shown in a label under a toolbar. The loop check box and the context menu item both call
 * setLoops. setLoops sets both checks with their signals blocked and restarts the movie when the
 * state changes. playGifAnimation reads the whole file under a wait cursor, builds the window on
 * the stack and runs it modally.
 */
#include "documents/gif_animation_window.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

#include "documents/animation_commands.h"
#include "documents/image_slots.h"
#include "settings/dialog_position.h"

namespace ovdocs {

GifAnimationWindow::GifAnimationWindow(const QString& fileName, const QByteArray& bytes,
                                       QWidget* parent)
    : QDialog(parent),
      bytes_(bytes),
      buffer_(new QBuffer(&bytes_, this)),
      movie_(new QMovie(this)),
      picture_(new QLabel(this)),
      toolBar_(new QToolBar(this)),
      loopBox_(new QCheckBox("Loop Continously", toolBar_)),
      loopItem_(new QAction("Loop Continously", this)),
      menu_(new QMenu(this)),
      close_(new QPushButton("C&lose", toolBar_)) {
  setWindowTitle(QFileInfo(fileName).fileName());

  buffer_->open(QIODevice::ReadOnly);
  movie_->setDevice(buffer_);
  // With the option on, a picture that would stop after its passes begins again.
  // Queued: the movie is still inside its last step when it reports the end.
  connect(
      movie_, &QMovie::finished, this,
      [this] {
        if (loops_) restart();
      },
      Qt::QueuedConnection);
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture_->setMovie(movie_);

  toolBar_->setMovable(false);
  toolBar_->addWidget(loopBox_);
  toolBar_->addWidget(close_);
  loopItem_->setCheckable(true);
  menu_->addAction(loopItem_);
  connect(loopBox_, &QCheckBox::toggled, this, &GifAnimationWindow::setLoops);
  connect(loopItem_, &QAction::toggled, this, &GifAnimationWindow::setLoops);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addWidget(picture_, 1);

  // Jumping to frame 0 decodes the first frame, so its size is known before the window is sized.
  movie_->jumpToFrame(0);
  const QSize frame = movie_->currentImage().size();
  client_ = gifWindowClientSize(frame, toolBar_->sizeHint().height());
  setMinimumSize(client_);
  resize(client_);
  // The window is centred on the available area of its screen, when it has one.
  if (QScreen* screen = this->screen())
    move(ovsettings::centredOn(screen->availableGeometry(), client_));
  movie_->start();
}

GifAnimationWindow::~GifAnimationWindow() {
  movie_->stop();
}

void GifAnimationWindow::setLoops(bool on) {
  // change is taken before loops_ is written, so setting the same state again does not restart the
  // movie.
  const bool change = on != loops_;
  loops_ = on;
  {
    // Without the blockers, setting one control would emit toggled and re-enter setLoops.
    const QSignalBlocker quietBox(loopBox_), quietItem(loopItem_);
    loopBox_->setChecked(on);
    loopItem_->setChecked(on);
  }
  if (change) restart();
}

void GifAnimationWindow::restart() {
  movie_->stop();
  movie_->start();
}

void GifAnimationWindow::contextMenuEvent(QContextMenuEvent* event) {
  menu_->popup(event->globalPos());
}

bool playGifAnimation(const ImageSlots& table, QWidget* parent) {
  const QString fileName = table[0].info.fileName;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QFile file(fileName);
  const bool read = file.open(QIODevice::ReadOnly);
  const QByteArray bytes = read ? file.readAll() : QByteArray();
  // The wait cursor is restored on both paths; a failed open shows no window.
  if (!read) {
    QApplication::restoreOverrideCursor();
    return false;
  }
  GifAnimationWindow window(fileName, bytes, parent);
  // The cursor is restored once the window is built, before exec, so the wait cursor does not stay
  // over the modal run.
  QApplication::restoreOverrideCursor();
  window.exec();
  return true;
}

}  // namespace ovdocs
