// "Pixel Fix": the neighbourhood of the median filter, its width and height kept the same
// while "Keep Values The Same" is ticked. The dialog remembers where it was.
#pragma once

#include "documents/placed_dialog.h"
#include "edit/edit_dialog_models.h"

class QCheckBox;
class QSpinBox;

namespace ovedit {

class PixelFixDialog : public ovdocs::PlacedDialog {
  Q_OBJECT

 public:
  explicit PixelFixDialog(ovsettings::RegStore* store, QWidget* parent = nullptr);
  const PixelFixModel& model() const { return model_; }
  QSpinBox* widthBox() const { return width_; }
  QSpinBox* heightBox() const { return height_; }
  QCheckBox* keepSame() const { return keep_; }

 private:
  void showModel();

  PixelFixModel model_;
  QSpinBox* width_;
  QSpinBox* height_;
  QCheckBox* keep_;
};

}  // namespace ovedit
