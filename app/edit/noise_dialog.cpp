/*
 * Builds the Add Noise dialog from two bar-and-boxes, a sigma spin box and two radio rows, and
 * each control writes its value into the model as it changes. Picking a noise type calls
 * showSigma, so sigma can be used only when the model says it applies. The constructor calls
 * showSigma once more after layout so the first state matches the model's starting type. The
 * window's position is kept through PlacedDialog under the Noise keys.
 */
#include "edit/noise_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "edit/bar_and_box.h"
#include "edit/dialog_parts.h"

namespace ovedit {
namespace {

const ovsettings::DialogPosition kPosition{"Noise", "Top", "Left"};

}  // namespace

NoiseDialog::NoiseDialog(ovsettings::RegStore* store, QWidget* parent)
    : PlacedDialog(store, kPosition, parent), sigma_(new QDoubleSpinBox(this)) {
  setObjectName(QStringLiteral("Tdlg_AddNoise"));
  setWindowTitle(QStringLiteral("Add Noise"));
  auto* strength = new BarAndBox(0, 127, 1, 0, this);
  strength->setNames("Strength_Bar", "Strength_Edit");
  strength->setValue(model_.choice.strength);
  connect(strength, &BarAndBox::valueChanged, this,
          [this, strength] { model_.choice.strength = strength->intValue(); });
  auto* hitRate = new BarAndBox(1, 500, 1, 0, this);
  hitRate->setNames("HitRate_Bar", "HitRate_Edit");
  hitRate->setValue(model_.choice.hitRate);
  connect(hitRate, &BarAndBox::valueChanged, this,
          [this, hitRate] { model_.choice.hitRate = hitRate->intValue(); });
  sigma_->setObjectName(QStringLiteral("Sigma_Edit"));
  // Sigma runs from 0.1 to 25.0 in tenths, and one decimal place shows exactly the steps it can
  // take.
  sigma_->setRange(0.1, 25.0);
  sigma_->setSingleStep(0.1);
  sigma_->setDecimals(1);
  sigma_->setValue(model_.choice.sigma);
  connect(sigma_, &QDoubleSpinBox::valueChanged, this, [this](double v) { model_.choice.sigma = v; });

  auto* type = radioRow(QStringLiteral(" Noise Type "), NoiseModel::types(), {0, 1}, model_.choice.type, this,
                      [this](int t) {
                        model_.choice.type = t;
                        showSigma();
                      });
  // The channel row starts with item 3 chosen, and the model's mask is set only from a picked item
  // through channelMask.
  auto* channel = radioRow(QStringLiteral("Color Channel"), NoiseModel::channelNames(), {0, 1, 2, 3}, 3, this,
                         [this](int item) { model_.choice.channels = NoiseModel::channelMask(item); });

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Strength"), strength);
  form->addRow(QStringLiteral("Hit Rate"), hitRate);
  // Sigma sits with the noise type it belongs to.
  auto* typeRow = static_cast<QHBoxLayout*>(type->layout());
  // The label belongs to the type group, so showSigma finds it by object name rather than through
  // a stored pointer.
  auto* sigmaLabel = new QLabel(QStringLiteral("Sigma"), type);
  sigmaLabel->setObjectName(QStringLiteral("lbl_Sigma"));
  sigmaLabel->setBuddy(sigma_);
  typeRow->addWidget(sigmaLabel);
  typeRow->addWidget(sigma_);

  QDialogButtonBox* buttons = okCancelHelp(this, "effects.html");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(type);
  layout->addWidget(channel);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  showSigma();
}

void NoiseDialog::showSigma() {
  sigma_->setEnabled(model_.sigmaEnabled());
  // findChild searches recursively, which reaches the label inside the group; if no label is
  // found, only the box is enabled or disabled.
  if (QLabel* label = findChild<QLabel*>(QStringLiteral("lbl_Sigma"))) label->setEnabled(model_.sigmaEnabled());
}

}  // namespace ovedit
