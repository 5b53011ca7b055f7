/*
 * Stores and restores a dialog's top-left corner as two integers of a settings section, falling
 * back to the centre of the screen.
 */
#include "settings/dialog_position.h"

#include <climits>

#include "settings/reg_store.h"

namespace ovsettings {

// Half the room left on each axis; a dialog wider than the screen gets a negative offset, such as
// -40 for a 2000-pixel dialog on a 1920-pixel screen at x 0.
QPoint centredOn(const QRect& screen, const QSize& dialog) {
  return screen.topLeft() + QPoint((screen.width() - dialog.width()) / 2,
                                   (screen.height() - dialog.height()) / 2);
}

QPoint loadDialogTopLeft(const RegStore& store, const DialogPosition& at, const QRect& screen,
                         const QSize& dialog) {
  const QString path = RegStore::sectionPath(at.section);
  // INT_MIN stands for a missing value, so a stored INT_MIN also counts as none.
  const qint32 top = store.readInteger(path, at.top, INT_MIN);
  const qint32 left = store.readInteger(path, at.left, INT_MIN);
  const QPoint stored(left, top);
  // Only the top-left corner has to lie on the screen; the rest of the dialog may run past its
  // edges.
  if (top == INT_MIN || left == INT_MIN || !screen.contains(stored))
    return centredOn(screen, dialog);
  return stored;
}

void saveDialogTopLeft(RegStore& store, const DialogPosition& at, const QPoint& topLeft) {
  const QString path = RegStore::sectionPath(at.section);
  // Top and left are written as separate values, and the results of the writes are not checked.
  store.writeInteger(path, at.top, topLeft.y());
  store.writeInteger(path, at.left, topLeft.x());
}

}  // namespace ovsettings
