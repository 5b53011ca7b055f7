/*
 * Builds the colour-reduction dialog for one bit depth around a ReduceColorModel: one radio button
 * per model item, a labelled value control, then OK, Cancel and Help. Checking a button tells the
 * model which item is chosen and then showModel copies the model's label, range, tick, value and
 * enabled state into the controls. Moving the value only writes the model back and redraws
 * nothing. The model must give at least one item, because the first button is checked
 * unconditionally.
 */
#include "edit/reduce_color_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "edit/bar_and_box.h"
#include "edit/dialog_parts.h"

namespace ovedit {
namespace {

// The names of the value's controls in each dialog.
std::pair<QString, QString> valueNames(int bits) {
  // Only 1 and 4 bits have their own control names; any other count gets the generic pair.
  switch (bits) {
    case 1: return {"ThresholdLevel", "ThresholdLevel1"};
    case 4: return {"NumOfColor_B", "NumOfColor_E"};
    default: return {"Value_Bar", "Value_Edit"};
  }
}

}  // namespace

ReduceColorDialog::ReduceColorDialog(int bits, QWidget* parent)
    : QDialog(parent), model_(bits), label_(new QLabel(this)), value_(new BarAndBox(0, 255)) {
  setObjectName(QStringLiteral("Tdlg_Reduce_Color_%1bit").arg(bits));
  setWindowTitle(model_.caption());
  const auto [bar, box] = valueNames(bits);
  value_->setNames(bar, box);
  label_->setBuddy(value_->box());

  auto* group = new QGroupBox(QStringLiteral(" Color Dithering "), this);
  auto* radios = new QVBoxLayout(group);
  const QStringList names = model_.items();
  for (int i = 0; i < names.size(); ++i) {
    auto* item = new QRadioButton(names[i], group);
    radios->addWidget(item);
    items_.push_back(item);
    // In an exclusive group the button turning off also emits toggled(false); that is ignored, so
    // each change of choice reaches the model once.
    connect(item, &QRadioButton::toggled, this, [this, i](bool on) {
      if (!on) return;
      model_.choose(i);
      showModel();
    });
  }
  // The value is truncated to an int before it is stored.
  connect(value_, &BarAndBox::valueChanged, this,
          [this](double v) { model_.setValue(static_cast<int>(v)); });

  QDialogButtonBox* buttons = okCancelHelp(this, "color_reduction.html");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(label_);
  layout->addWidget(value_);
  layout->addSpacing(6);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Checking the new first button emits toggled(true), which chooses item 0 and shows the model
  // before the dialog appears.
  items_.front()->setChecked(true);
  showModel();
}

void ReduceColorDialog::showModel() {
  label_->setText(model_.valueLabel());
  // The range is set before the value, so the model's value is placed against the chosen item's
  // range rather than the previous one.
  const ValueRange range = model_.range();
  value_->setRange(range.minimum, range.maximum);
  value_->setTick(range.tick);
  value_->setValue(model_.value());
  value_->setEnabled(model_.valueEnabled());
  label_->setEnabled(model_.valueEnabled());
}

}  // namespace ovedit
