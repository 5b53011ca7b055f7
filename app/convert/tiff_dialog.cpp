/*
 * The dialog is a thin view over a TiffOptions it borrows by reference. Each click goes to the
 * options, and refresh() then redraws every control from them. The dialog keeps only widget
 * pointers and whether it has been shown. The options' start(), which may show a warning, runs on
 * the first show rather than in the constructor.
 */
#include "convert/tiff_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ovconvert {

TiffDialog::TiffDialog(TiffOptions& options, QWidget* parent)
    : QDialog(parent),
      options_(options),
      append_(new QCheckBox(QStringLiteral("Append To Existing File"), this)),
      page_(new QSpinBox(this)),
      pages_(new QLabel(this)) {
  setObjectName(QStringLiteral("TsDLG_tif"));
  setWindowTitle(QStringLiteral("TIFF Save Properties"));
  auto* group = new QGroupBox(QStringLiteral(" TIFF Save Compression "), this);
  group->setObjectName(QStringLiteral("comp_grp"));
  auto* grid = new QGridLayout(group);
  for (int i = 0; i < TiffOptions::kItems; ++i) {
    items_[i] = new QRadioButton(QString::fromLatin1(TiffOptions::items()[i].caption), group);
    // The buttons form two rows of four: item i goes to row i / 4, column i % 4, e.g. item 5
    // (CCITT 2D) to row 1, column 1.
    grid->addWidget(items_[i], i / 4, i % 4);
    connect(items_[i], &QRadioButton::clicked, this, [this, i] {
      options_.select(i);
      // refresh() follows every click because select() may refuse the item; the buttons then show
      // the options' choice, not the click.
      refresh();
    });
  }
  append_->setObjectName(QStringLiteral("tifAppend"));
  // setAppend() may ask a question and tick the box again on No, so the box is redrawn from the
  // options rather than trusted.
  connect(append_, &QCheckBox::clicked, this, [this](bool on) {
    options_.setAppend(on);
    refresh();
  });
  page_->setObjectName(QStringLiteral("TiffPages"));
  // No refresh() follows here: setPage() clamps, but the spin box's range already keeps the value
  // in 1..pageMax().
  connect(page_, &QSpinBox::valueChanged, this, [this](int page) { options_.setPage(page); });
  auto* pageRow = new QHBoxLayout;
  pageRow->addWidget(append_);
  pageRow->addStretch();
  pageRow->addWidget(new QLabel(QStringLiteral("Page #"), this));
  pageRow->addWidget(page_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(pageRow);
  layout->addWidget(pages_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  refresh();
}

void TiffDialog::refresh() {
  for (int i = 0; i < TiffOptions::kItems; ++i) {
    // Signals are blocked while each control is set, so setting it programmatically does not feed
    // back into the options.
    const QSignalBlocker quiet(items_[i]);
    items_[i]->setEnabled(options_.itemEnabled(i));
    items_[i]->setChecked(options_.selected() == i);
  }
  const QSignalBlocker quietAppend(append_);
  append_->setEnabled(options_.appendEnabled());
  append_->setChecked(options_.append());
  const QSignalBlocker quietPage(page_);
  // The range is set before the value, so an old, smaller maximum does not clamp the new page.
  page_->setRange(1, options_.pageMax());
  page_->setValue(options_.page());
  page_->setEnabled(options_.pageEnabled());
  pages_->setText(options_.pagesText());
}

void TiffDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // start() runs only on the first show; a later show, e.g. after hiding, neither reselects nor
  // warns again.
  if (started_) return;
  started_ = true;
  options_.start();
  refresh();
}

bool AskTiffOptions(TiffOptions& options, QWidget* parent) {
  TiffDialog dialog(options, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace ovconvert
