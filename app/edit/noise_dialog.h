// "Add Noise": strength, hit rate, linear or Gaussian noise (with its sigma) and the colour
// channel. The dialog remembers where it was.
#pragma once

#include "documents/placed_dialog.h"
#include "edit/edit_dialog_models.h"

class QDoubleSpinBox;

namespace ovedit {

class NoiseDialog : public ovdocs::PlacedDialog {
  Q_OBJECT

 public:
  explicit NoiseDialog(ovsettings::RegStore* store, QWidget* parent = nullptr);
  const NoiseModel& model() const { return model_; }
  QDoubleSpinBox* sigma() const { return sigma_; }

 private:
  // "Sigma" and its label only for Gaussian noise.
  void showSigma();

  NoiseModel model_;
  QDoubleSpinBox* sigma_;
};

}  // namespace ovedit
