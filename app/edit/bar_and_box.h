// A track bar and a number box over one value, side by side: moving either moves the other.
// The bar counts steps of 1/scale (thousandths for a scale of 1000); the box shows the value
// with `decimals` places.
#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QSlider;

namespace ovedit {

class BarAndBox : public QWidget {
  Q_OBJECT

 public:
  BarAndBox(double minimum, double maximum, double scale = 1.0, int decimals = 0,
            QWidget* parent = nullptr);

  // The controls' object names, as the dialog's code knows them ("Gamma_Bar", "Gamma_Edit").
  void setNames(const QString& bar, const QString& box);
  void setRange(double minimum, double maximum);
  // Tick marks every `steps` bar steps; 0 for none.
  void setTick(int steps);
  // Shows `value` without announcing it.
  void setValue(double value);
  double value() const;
  int intValue() const;

  QSlider* bar() const { return bar_; }
  QDoubleSpinBox* box() const { return box_; }

 Q_SIGNALS:
  // The user moved the bar or changed the box.
  void valueChanged(double value);

 private:
  QSlider* bar_;
  QDoubleSpinBox* box_;
  double scale_;
};

}  // namespace ovedit
