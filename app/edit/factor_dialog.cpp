/*
 * Builds the smooth or sharpen dialog from one bar-and-box whose range runs from 1 to the model's
 * maximum. Every change to the bar-and-box is written straight into the model, so the caller only
 * reads model().factor after OK. PlacedDialog keeps the window's position under the SharpWin keys.
 */
#include "edit/factor_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "edit/bar_and_box.h"
#include "edit/dialog_parts.h"

namespace ovedit {
namespace {

const ovsettings::DialogPosition kPosition{"SharpWin", "S_T", "S_L"};

}  // namespace

FactorDialog::FactorDialog(bool sharpen, ovsettings::RegStore* store, QWidget* parent)
    : PlacedDialog(store, kPosition, parent), model_{sharpen}, factor_(new BarAndBox(1, 1)) {
  setObjectName(QStringLiteral("Tdlg_Sharp"));
  setWindowTitle(model_.caption());
  factor_->setParent(this);
  factor_->setNames("Factor_Bar", "Factor_Edit");
  factor_->setRange(1, model_.maximum());
  factor_->setTick(1);
  factor_->setValue(model_.factor);
  // The model follows every change, so nothing has to be copied back when the dialog closes.
  connect(factor_, &BarAndBox::valueChanged, this, [this] { model_.factor = factor_->intValue(); });
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Factor"), factor_);
  QDialogButtonBox* buttons = okCancelHelp(this, "adjustments.html");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace ovedit
