/*
 * Builds the Pixel Fix dialog from width and height spin boxes, each 1 to 10, and a check box for
 * keeping them equal. Each box hands its value to the model, which may change the other dimension.
 * showModel then writes both model values back into the boxes with their signals blocked, so the
 * write-back does not loop into the handlers.
 */
#include "edit/pixel_fix_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "edit/dialog_parts.h"

namespace ovedit {
namespace {

const ovsettings::DialogPosition kPosition{"PixFix", "Top", "Left"};

}  // namespace

PixelFixDialog::PixelFixDialog(ovsettings::RegStore* store, QWidget* parent)
    : PlacedDialog(store, kPosition, parent), width_(new QSpinBox(this)), height_(new QSpinBox(this)),
      keep_(new QCheckBox(QStringLiteral("Keep Values The Same"), this)) {
  setObjectName(QStringLiteral("Tdlg_PixelFix"));
  setWindowTitle(QStringLiteral("Pixel Fix"));
  for (QSpinBox* box : {width_, height_}) {
    box->setRange(1, 10);
    // Wide enough for four digits plus room for the arrows, so both boxes have the same width in
    // any font.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);
  }
  width_->setObjectName(QStringLiteral("Width_Edit"));
  height_->setObjectName(QStringLiteral("Height_Edit"));
  keep_->setChecked(model_.keepSame);
  connect(width_, &QSpinBox::valueChanged, this, [this](int v) {
    model_.setWidth(v);
    showModel();
  });
  connect(height_, &QSpinBox::valueChanged, this, [this](int v) {
    model_.setHeight(v);
    showModel();
  });
  connect(keep_, &QCheckBox::toggled, this, [this](bool on) { model_.keepSame = on; });

  auto* group = new QGroupBox(QStringLiteral("Pixel Neighborhood Size"), this);
  auto* form = new QFormLayout(group);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form->addRow(QStringLiteral("Width"), width_);
  form->addRow(QStringLiteral("Height"), height_);
  form->addRow(keep_);

  QDialogButtonBox* buttons = okCancelHelp(this, "adjustments.html");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Starts both boxes at the model's values, and because of the blockers this does not call
  // setWidth or setHeight.
  showModel();
}

void PixelFixDialog::showModel() {
  // Without the blockers, setting the height here would call setHeight and then showModel again
  // from inside itself.
  const QSignalBlocker quietWidth(width_), quietHeight(height_);
  width_->setValue(model_.choice.width);
  height_->setValue(model_.choice.height);
}

}  // namespace ovedit
