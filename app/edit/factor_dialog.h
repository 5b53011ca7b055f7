// "Smooth Image" and "Sharpen Image": how many times the filter runs. The dialog remembers
// where it was.
#pragma once

#include "documents/placed_dialog.h"
#include "edit/edit_dialog_models.h"

namespace ovedit {

class BarAndBox;

class FactorDialog : public ovdocs::PlacedDialog {
  Q_OBJECT

 public:
  FactorDialog(bool sharpen, ovsettings::RegStore* store, QWidget* parent = nullptr);
  const FactorModel& model() const { return model_; }
  BarAndBox* factor() const { return factor_; }

 private:
  FactorModel model_;
  BarAndBox* factor_;
};

}  // namespace ovedit
