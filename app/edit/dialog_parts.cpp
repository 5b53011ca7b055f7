/*
 * Builds two pieces the edit dialogs share. One is a standard OK, Cancel and Help button box wired
 * to the dialog's accept, its reject and a help page. The other is a titled row of radio buttons
 * that reports the value tied to the button the user clicks.
 */
#include "edit/dialog_parts.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include "platform/help_pages.h"

namespace ovedit {

QDialogButtonBox* okCancelHelp(QDialog* dialog, const char* helpPage) {
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // The page is copied into a QString captured by value, so the Help handler does not rely on the
  // caller's char pointer staying alive.
  const QString page = QString::fromLatin1(helpPage);
  QObject::connect(buttons, &QDialogButtonBox::helpRequested, dialog,
                   [page] { ovplatform::showHelpPage(page); });
  return buttons;
}

QGroupBox* radioRow(const QString& title, const QStringList& names, const QList<int>& values,
                    int initial, QWidget* parent, std::function<void(int)> chosen) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QHBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < names.size(); ++i) {
    auto* radio = new QRadioButton(names[i], box);
    // `values` needs at least as many entries as `names`. Each button's id is its value, so
    // idClicked passes that value straight to `chosen`.
    radio->setChecked(values[i] == initial);
    group->addButton(radio, values[i]);
    layout->addWidget(radio);
  }
  layout->addStretch(1);
  // The connection's context is the box, so `chosen` stops being called once the box is destroyed.
  QObject::connect(group, &QButtonGroup::idClicked, box, std::move(chosen));
  return box;
}

}  // namespace ovedit
