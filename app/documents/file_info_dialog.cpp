/*
 * Builds a modal check list with one checkable row per kFileInfoEntries entry, each row holding
 * its line bit in Qt::UserRole, so checkedBits and setBitChecked find rows by bit rather than by
 * position. configure builds the dialog on the stack and runs it. On OK it passes the OR of the
 * checked bits through fileInfoMaskFromDialog, which also sets the shown bit. On Cancel the
 * caller's mask is left as it was.
 */
#include "documents/file_info_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "documents/file_info_display.h"

namespace ovdocs {

Tdlg_fileinfo_dsp::Tdlg_fileinfo_dsp(quint32 mask, QWidget* parent)
    : QDialog(parent), list_(new QListWidget) {
  setWindowTitle(QStringLiteral("File Info Display"));
  for (const FileInfoEntry& entry : kFileInfoEntries) {
    auto* item = new QListWidgetItem(QString::fromLatin1(entry.caption), list_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // Each entry has a single bit, so a row is checked exactly when that bit is set in mask; mask
    // bits that no entry carries, such as 0x1, leave no trace in the list.
    item->setCheckState(mask & entry.bit ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, static_cast<uint>(entry.bit));
  }
  // The width is the widest caption plus both frame sides plus 24 pixels of room for the check
  // box; the height assumes every row is as tall as the first.
  list_->setMinimumWidth(list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + 24);
  list_->setMinimumHeight(list_->sizeHintForRow(0) * list_->count() + 2 * list_->frameWidth());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

quint32 Tdlg_fileinfo_dsp::checkedBits() const {
  quint32 bits = 0;
  for (int i = 0; i < list_->count(); ++i) {
    const QListWidgetItem* item = list_->item(i);
    if (item->checkState() == Qt::Checked) bits |= item->data(Qt::UserRole).toUInt();
  }
  return bits;
}

void Tdlg_fileinfo_dsp::setBitChecked(quint32 bit, bool checked) {
  for (int i = 0; i < list_->count(); ++i) {
    QListWidgetItem* item = list_->item(i);
    // A bit that no row carries changes nothing.
    if (item->data(Qt::UserRole).toUInt() == bit)
      item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
}

bool Tdlg_fileinfo_dsp::configure(quint32& mask, QWidget* parent) {
  Tdlg_fileinfo_dsp dialog(mask, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The return value reports OK versus Cancel, so the caller can tell an accepted dialog from an
  // untouched mask.
  mask = fileInfoMaskFromDialog(dialog.checkedBits());
  return true;
}

}  // namespace ovdocs
