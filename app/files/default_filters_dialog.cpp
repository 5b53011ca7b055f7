/*
 * Shows one checkable row per default file type, filled from a bitset in which bit n is row n, and
 * reads the rows back into a bitset of the same order when asked.
 */
#include "files/default_filters_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace ovfiles {

DefaultFiltersDialog::DefaultFiltersDialog(std::bitset<kFileTypes> switches, QWidget* parent)
    : QDialog(parent), list_(new QListWidget) {
  setObjectName(QStringLiteral("Tdlg_DefaultFilters"));
  setWindowTitle(QStringLiteral("Default File Filters"));
  const QStringList entries = filterBoxEntries();
  for (int type = 0; type < kFileTypes; ++type) {
    // Entry 0 of the filter box list is skipped, so type n takes entry n + 1, trimmed of
    // surrounding spaces.
    auto* item = new QListWidgetItem(entries[type + 1].trimmed(), list_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(switches.test(static_cast<size_t>(type)) ? Qt::Checked : Qt::Unchecked);
  }
  // Every type in sight without scrolling.
  list_->setMinimumSize(300, list_->sizeHintForRow(0) * kFileTypes + 2 * list_->frameWidth() + 4);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

std::bitset<kFileTypes> DefaultFiltersDialog::switches() const {
  std::bitset<kFileTypes> on;
  // Reads by row index, which holds because the rows stay in the order the constructor added them.
  for (int type = 0; type < kFileTypes; ++type)
    on.set(static_cast<size_t>(type), list_->item(type)->checkState() == Qt::Checked);
  return on;
}

}  // namespace ovfiles
