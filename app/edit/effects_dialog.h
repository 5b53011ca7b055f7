// The effects dialog (blur, diffuse, emboss, twist, posterize, motion): one page shown, named
// in the caption; "Preview" shows the effect on a copy of the picture reduced to the panel and
// "Reset" the copy as it was. The picture changes only when the command applies the values
// after OK.
#pragma once

#include <QDialog>
#include <memory>

#include "edit/edit_dialog_models.h"
#include "edit/preview_copy.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace ovedit {

class BarAndBox;
class PreviewPanel;

class EffectsDialog : public QDialog {
  Q_OBJECT

 public:
  // `selection`, in the picture's pixels, confines the preview as it will the effect.
  EffectsDialog(EffectPage page, OV_IMAGE image, const OV_RECT* selection,
                QWidget* parent = nullptr);
  ~EffectsDialog() override;

  const EffectModel& model() const { return model_; }
  PreviewPanel* previewPanel() const { return panel_; }
  QPushButton* previewButton() const { return preview_button_; }
  QPushButton* resetButton() const { return reset_button_; }
  QComboBox* embossDirection() const { return emboss_direction_; }
  BarAndBox* embossLevel() const { return emboss_level_; }
  QComboBox* motionDirection() const { return motion_direction_; }
  BarAndBox* motionLength() const { return motion_length_; }
  // How many previews were made (the emboss direction makes one at once).
  int previews() const { return previews_; }

  void preview();
  void reset();

 private:
  QWidget* buildPage();
  QWidget* blurPage();
  QWidget* diffusePage();
  QWidget* embossPage();
  QWidget* twistPage();
  QWidget* posterizePage();
  QWidget* motionPage();
  void showMotionRange();

  EffectModel model_;
  std::unique_ptr<EffectPreview> copy_;
  PreviewPanel* panel_;
  QPushButton* preview_button_ = nullptr;
  QPushButton* reset_button_ = nullptr;
  QComboBox* emboss_direction_ = nullptr;
  BarAndBox* emboss_level_ = nullptr;
  QComboBox* motion_direction_ = nullptr;
  BarAndBox* motion_length_ = nullptr;
  bool previewing_ = false;
  int previews_ = 0;
};

}  // namespace ovedit
