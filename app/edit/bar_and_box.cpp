/*
 * Couples a QSlider and a QDoubleSpinBox over one value. The slider holds the value times scale_
 * as an integer; the spin box holds the value itself and is what value() reads. A change on either
 * side updates the other under a QSignalBlocker, then emits valueChanged once. setRange and
 * setValue block both controls, so changes made in code stay silent.
 */
#include "edit/bar_and_box.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

namespace ovedit {

BarAndBox::BarAndBox(double minimum, double maximum, double scale, int decimals, QWidget* parent)
    : QWidget(parent), bar_(new QSlider(Qt::Horizontal, this)), box_(new QDoubleSpinBox(this)),
      scale_(scale) {
  box_->setDecimals(decimals);
  // e.g. 3 decimals step by 0.01, 1 decimal by 0.1, none by 1.
  box_->setSingleStep(decimals > 0 ? std::pow(10.0, -std::min(decimals, 2)) : 1.0);
  box_->setAlignment(Qt::AlignRight);
  box_->setMinimumWidth(box_->fontMetrics().horizontalAdvance(QStringLiteral("-00000.00")) + 24);
  bar_->setMinimumWidth(200);
  setRange(minimum, maximum);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_, 1);
  layout->addWidget(box_);
  // The value is what the box shows; each side moves the other with its signals blocked.
  connect(bar_, &QSlider::valueChanged, this, [this](int position) {
    {
      const QSignalBlocker quiet(box_);
      // e.g. with scale 1000, position 1500 shows 1.5. The emitted value is read back from the
      // box, after the box has rounded it to its decimals.
      box_->setValue(position / scale_);
    }
    Q_EMIT valueChanged(box_->value());
  });
  connect(box_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    {
      const QSignalBlocker quiet(bar_);
      bar_->setValue(static_cast<int>(std::lround(value * scale_)));
    }
    Q_EMIT valueChanged(value);
  });
}

void BarAndBox::setNames(const QString& bar, const QString& box) {
  bar_->setObjectName(bar);
  box_->setObjectName(box);
}

void BarAndBox::setRange(double minimum, double maximum) {
  const QSignalBlocker quietBar(bar_), quietBox(box_);
  bar_->setRange(static_cast<int>(std::lround(minimum * scale_)),
                 static_cast<int>(std::lround(maximum * scale_)));
  box_->setRange(minimum, maximum);
}

void BarAndBox::setTick(int steps) {
  bar_->setTickInterval(steps);
  bar_->setTickPosition(steps > 0 ? QSlider::TicksBelow : QSlider::NoTicks);
}

void BarAndBox::setValue(double value) {
  const QSignalBlocker quietBar(bar_), quietBox(box_);
  box_->setValue(value);
  // The bar follows the box's value after the box has clamped and rounded it.
  bar_->setValue(static_cast<int>(std::lround(box_->value() * scale_)));
}

double BarAndBox::value() const { return box_->value(); }

// lround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
int BarAndBox::intValue() const { return static_cast<int>(std::lround(box_->value())); }

}  // namespace ovedit
