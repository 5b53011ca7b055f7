// "Oil Paint": the paint level, previewed on a copy of the picture reduced to the panel with a
// brush scaled to match. A preview runs with its own progress bar; Escape or a click on the
// bar stops it and keeps the preview shown before. The picture itself is painted only by the
// command, after OK.
#pragma once

#include <QDialog>

#include "ovengine/ov_types.h"
#include "tools/oil_paint_model.h"

class QDialogButtonBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ovedit {
class BarAndBox;
class PreviewPanel;
}  // namespace ovedit

namespace ovtools {

class OilPaintDialog : public QDialog {
  Q_OBJECT

 public:
  // The dialog keeps copies of `image`, not the picture itself.
  explicit OilPaintDialog(OV_IMAGE image, QWidget* parent = nullptr);
  ~OilPaintDialog() override;

  const OilPaintModel& model() const { return model_; }
  int level() const { return model_.level(); }
  // The reduced copy and the brush a preview paints it with at the current level.
  const OilPreviewFit& fit() const { return fit_; }
  uint32_t previewBrush() const { return model_.previewBrush(fit_); }

  ovedit::BarAndBox* levelControl() const { return level_; }
  ovedit::PreviewPanel* previewPanel() const { return panel_; }
  QPushButton* previewButton() const { return preview_button_; }
  QLabel* hint() const { return hint_; }
  QProgressBar* progressBar() const { return progress_; }
  bool previewing() const { return previewing_; }

  // "&Preview": paints a fresh copy of the reduced picture; true when it replaced the one
  // shown (false when it was stopped or failed).
  bool preview();
  // Stops a running preview at its next progress report.
  void cancelPreview() { cancel_ = true; }
  // The library's progress during a preview: false asks it to stop.
  bool reportProgress(int percent);

  // While a preview runs, Escape and the close button stop it instead of the dialog.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setControlsEnabled(bool on);
  void showPreviewImage();

  OilPaintModel model_;
  OilPreviewFit fit_;
  OV_IMAGE reduced_ = 0;  // the picture at the panel's size
  OV_IMAGE shown_ = 0;    // what the panel shows: the reduced copy, or its last preview
  ovedit::PreviewPanel* panel_;
  ovedit::BarAndBox* level_ = nullptr;
  QPushButton* preview_button_ = nullptr;
  QLabel* hint_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  bool previewing_ = false;
  bool cancel_ = false;
};

}  // namespace ovtools
