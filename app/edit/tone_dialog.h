// "Brightness Contrast" and "Gamma" (one dialog, one page shown): the values previewed on a
// copy of the picture reduced to the panel, through the screen-only tone; the picture changes
// only when the command applies the values after OK. The dialog remembers where it was.
#pragma once

#include <memory>

#include "documents/placed_dialog.h"
#include "edit/edit_choices.h"
#include "edit/preview_copy.h"

namespace ovedit {

class BarAndBox;
class PreviewPanel;

class ToneDialog : public ovdocs::PlacedDialog {
  Q_OBJECT

 public:
  ToneDialog(bool gammaPage, OV_IMAGE image, ovsettings::RegStore* store, QWidget* parent = nullptr);

  const ToneChoice& values() const { return values_; }
  BarAndBox* gamma() const { return gamma_; }
  BarAndBox* contrast() const { return contrast_; }
  BarAndBox* brightness() const { return brightness_; }
  PreviewPanel* preview() const { return panel_; }

 private:
  void showPreview();

  ToneChoice values_;
  PreviewPanel* panel_;
  std::unique_ptr<TonePreview> preview_;
  BarAndBox* gamma_ = nullptr;
  BarAndBox* contrast_ = nullptr;
  BarAndBox* brightness_ = nullptr;
};

}  // namespace ovedit
