// "Reduce Image Color (1, 4 or 8 bpp)": the " Color Dithering " choice and its value.
#pragma once

#include <QDialog>
#include <vector>

#include "edit/edit_dialog_models.h"

class QLabel;
class QRadioButton;

namespace ovedit {

class BarAndBox;

class ReduceColorDialog : public QDialog {
  Q_OBJECT

 public:
  ReduceColorDialog(int bits, QWidget* parent = nullptr);
  const ReduceColorModel& model() const { return model_; }
  const std::vector<QRadioButton*>& items() const { return items_; }
  BarAndBox* value() const { return value_; }
  QLabel* valueLabel() const { return label_; }

 private:
  void showModel();

  ReduceColorModel model_;
  std::vector<QRadioButton*> items_;
  QLabel* label_;
  BarAndBox* value_;
};

}  // namespace ovedit
