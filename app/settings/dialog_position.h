// Where a dialog opens: the top-left corner stored as two integers of a settings section, or
// the centre of the screen when none is stored or the stored corner lies off the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace ovsettings {

class RegStore;

struct DialogPosition {
  QString section;  // "Location", "Display"...
  QString top;      // "MultiPageDlg_Top"
  QString left;     // "MultiPageDlg_Left"
};

QPoint centredOn(const QRect& screen, const QSize& dialog);
QPoint loadDialogTopLeft(const RegStore& store, const DialogPosition& at, const QRect& screen,
                         const QSize& dialog);
void saveDialogTopLeft(RegStore& store, const DialogPosition& at, const QPoint& topLeft);

}  // namespace ovsettings
