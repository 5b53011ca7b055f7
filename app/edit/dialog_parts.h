// What the edit dialogs are built of besides their values: the standard OK, Cancel and Help
// buttons, and rows of radio buttons in a titled box.
#pragma once

#include <QList>
#include <QStringList>
#include <functional>

class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QWidget;

namespace ovedit {

// OK accepts, Cancel rejects, Help opens `helpPage`.
QDialogButtonBox* okCancelHelp(QDialog* dialog, const char* helpPage);

// A titled box of radio buttons side by side, one per name, each standing for the value at
// the same place in `values`; the one for `initial` is ticked. `chosen` hears the value of a
// button the user picks.
QGroupBox* radioRow(const QString& title, const QStringList& names, const QList<int>& values,
                    int initial, QWidget* parent, std::function<void(int)> chosen);

}  // namespace ovedit
