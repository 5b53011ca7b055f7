/*
 * Builds the gamma page or the brightness-and-contrast page and previews the chosen values. Each
 * slider pair writes one ToneChoice field through a member pointer and then asks for a new
 * preview, which TonePreview renders from values_ into the panel. The preview object is created
 * last, so any valueChanged during construction meets the guard in showPreview.
 */
#include "edit/tone_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "edit/bar_and_box.h"
#include "edit/preview_panel.h"
#include "edit/dialog_parts.h"

namespace ovedit {
namespace {

const ovsettings::DialogPosition kPosition{"Gamma", "Top", "Left"};

}  // namespace

ToneDialog::ToneDialog(bool gammaPage, OV_IMAGE image, ovsettings::RegStore* store, QWidget* parent)
    : PlacedDialog(store, kPosition, parent), panel_(new PreviewPanel({240, 180}, this)) {
  setObjectName(QStringLiteral("Tdlg_Gamma"));
  const QString page = gammaPage ? QStringLiteral("Gamma") : QStringLiteral("Brightness Contrast");
  setWindowTitle(page);
  auto* values = new QGroupBox(page, this);
  auto* form = new QFormLayout(values);
  // One helper serves every field: the member pointer picks which ToneChoice value the pair shows
  // and writes. The start value is set before connecting, so it is not written back.
  const auto add = [this, form](const char* label, BarAndBox* pair, double ToneChoice::*field) {
    form->addRow(QString::fromLatin1(label), pair);
    pair->setValue(values_.*field);
    connect(pair, &BarAndBox::valueChanged, this, [this, field](double v) {
      values_.*field = v;
      showPreview();
    });
  };
  // Only the shown page's pairs are created; the others stay null.
  if (gammaPage) {
    gamma_ = new BarAndBox(0.0, 3.0, 1000, 2, values);
    gamma_->setNames("Gamma_Bar", "Gamma_Edit");
    add("Gamma Level", gamma_, &ToneChoice::gamma);
  } else {
    contrast_ = new BarAndBox(-3.0, 5.0, 1000, 3, values);
    contrast_->setNames("Contrast_Bar", "Contrast_Edit");
    brightness_ = new BarAndBox(-255.0, 255.0, 100, 2, values);
    brightness_->setNames("Brightness_Bar", "Brightness_Edit");
    add("Contrast", contrast_, &ToneChoice::contrast);
    add("Brightness", brightness_, &ToneChoice::brightness);
  }

  QDialogButtonBox* buttons = okCancelHelp(this, "adjustments.html");

  auto* top = new QHBoxLayout;
  top->addWidget(panel_, 0, Qt::AlignTop);
  top->addWidget(values, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Created after the controls, from the panel's room, and shown once so the dialog opens with a
  // preview.
  preview_ = std::make_unique<TonePreview>(image, panel_->room());
  showPreview();
}

void ToneDialog::showPreview() {
  // Skips before the preview exists and when it could not be made from the picture.
  if (!preview_ || !preview_->valid()) return;
  preview_->show(values_);
  panel_->setImage(PreviewCopy::render(preview_->shown()));
}

}  // namespace ovedit
