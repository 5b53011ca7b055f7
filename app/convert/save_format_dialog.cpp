/*
 * A modal dialog for choosing one of the format picker's captions as radio buttons in two columns.
 * index_ follows the clicked button. AskSaveFormat returns that index and its caption on OK, and
 * nothing on Cancel.
 */
#include "convert/save_format_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "convert/save_formats.h"

namespace ovconvert {

SaveFormatDialog::SaveFormatDialog(int index, QWidget* parent)
    : QDialog(parent), index_(index) {
  setObjectName(QStringLiteral("Tdlg_SaveFormat"));
  setWindowTitle(QStringLiteral("Save Format"));
  const QStringList captions = formatPickerItems();
  // An index outside the captions falls back to the first, so the checked button below always
  // exists.
  if (index_ < 0 || index_ >= captions.size()) index_ = 0;

  auto* group = new QGroupBox(QStringLiteral(" Save Format "), this);
  auto* grid = new QGridLayout(group);
  auto* buttons = new QButtonGroup(this);
  // Rows are half the count, rounded up, and the buttons fill column by column: with 5 captions
  // there are 3 rows, items 0–2 go in the first column and items 3–4 in the second.
  const int rows = static_cast<int>((captions.size() + 1) / 2);
  for (int i = 0; i < captions.size(); ++i) {
    auto* item = new QRadioButton(captions[i].trimmed(), group);
    items_.push_back(item);
    buttons->addButton(item, i);
    grid->addWidget(item, i % rows, i / rows);
  }
  items_[static_cast<size_t>(index_)]->setChecked(true);
  // Button ids equal the caption positions, so the clicked id is the new index directly.
  connect(buttons, &QButtonGroup::idClicked, this, [this](int i) { index_ = i; });

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(box);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// value() returns an empty string for an index with no caption.
QString SaveFormatDialog::caption() const { return formatPickerItems().value(index_); }

std::optional<PickedFormat> AskSaveFormat(int index, QWidget* parent) {
  SaveFormatDialog dialog(index, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return PickedFormat{dialog.index(), dialog.caption()};
}

}  // namespace ovconvert
