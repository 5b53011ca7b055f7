/*
 * A dialog that restores its top-left corner from the settings store when shown, and saves it when
 * the program hides it or it is destroyed while visible. Without a store, it is centred on the
 * screen at every showing.
 */
#include "documents/placed_dialog.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>

namespace ovdocs {

PlacedDialog::PlacedDialog(ovsettings::RegStore* store, ovsettings::DialogPosition at,
                           QWidget* parent)
    : QDialog(parent), store_(store), at_(std::move(at)) {}

QRect PlacedDialog::screenArea() const {
  // Uses the parent's screen, else the primary one; with no screen the area is empty.
  const QScreen* screen =
      parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void PlacedDialog::showEvent(QShowEvent* event) {
  // The size is settled first, so the frame size used for placement is final.
  adjustSize();
  const QRect screen = screenArea();
  if (store_) {
    move(ovsettings::loadDialogTopLeft(*store_, at_, screen, frameGeometry().size()));
  } else {
    move(ovsettings::centredOn(screen, frameGeometry().size()));
  }
  QDialog::showEvent(event);
}

PlacedDialog::~PlacedDialog() {
  if (isVisible()) savePosition();
}

void PlacedDialog::savePosition() {
  if (store_) ovsettings::saveDialogTopLeft(*store_, at_, pos());
}

void PlacedDialog::hideEvent(QHideEvent* event) {
  // Hides from the window system are not saved; only hides by the program are.
  if (!event->spontaneous()) savePosition();
  QDialog::hideEvent(event);
}

}  // namespace ovdocs
