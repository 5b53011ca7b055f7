#include "edit/noise_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "edit/bar_and_box.h"
#include "platform/help_pages.h"

namespace ovedit {
namespace {

const ovsettings::DialogPosition kPosition{"Noise", "Top", "Left"};

// A row of radio buttons; `chosen` hears the index of the one picked.
QGroupBox* radios(const QString& title, const QStringList& names, int initial, QWidget* parent,
                  std::function<void(int)> chosen) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QHBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < names.size(); ++i) {
    auto* radio = new QRadioButton(names[i], box);
    radio->setChecked(i == initial);
    group->addButton(radio, i);
    layout->addWidget(radio);
  }
  layout->addStretch(1);
  QObject::connect(group, &QButtonGroup::idClicked, box, std::move(chosen));
  return box;
}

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
  sigma_->setRange(0.1, 25.0);
  sigma_->setSingleStep(0.1);
  sigma_->setDecimals(1);
  sigma_->setValue(model_.choice.sigma);
  connect(sigma_, &QDoubleSpinBox::valueChanged, this, [this](double v) { model_.choice.sigma = v; });

  auto* type = radios(QStringLiteral(" Noise Type "), NoiseModel::types(), model_.choice.type, this,
                      [this](int t) {
                        model_.choice.type = t;
                        showSigma();
                      });
  auto* channel = radios(QStringLiteral("Color Channel"), NoiseModel::channelNames(), 3, this,
                         [this](int item) { model_.choice.channels = NoiseModel::channelMask(item); });

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Strength"), strength);
  form->addRow(QStringLiteral("Hit Rate"), hitRate);
  // Sigma sits with the noise type it belongs to.
  auto* typeRow = static_cast<QHBoxLayout*>(type->layout());
  auto* sigmaLabel = new QLabel(QStringLiteral("Sigma"), type);
  sigmaLabel->setObjectName(QStringLiteral("lbl_Sigma"));
  sigmaLabel->setBuddy(sigma_);
  typeRow->addWidget(sigmaLabel);
  typeRow->addWidget(sigma_);

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [] { ovplatform::showHelpPage(QStringLiteral("effects.html")); });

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
  if (QLabel* label = findChild<QLabel*>(QStringLiteral("lbl_Sigma"))) label->setEnabled(model_.sigmaEnabled());
}

}  // namespace ovedit
