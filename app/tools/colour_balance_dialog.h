// "RGB Color Balance": three colour bars per tone range, brightness and contrast, previewed on
// the picture itself as the window shows it (a display remap, no pixel changes). OK corrects
// the picture, confined to the selection when there is one; any other close takes the preview
// off and leaves the picture as it was.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "documents/placed_dialog.h"
#include "ovengine/ov_host.h"
#include "tools/colour_balance_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace ovtools {

class ColourBalanceDialog : public ovdocs::PlacedDialog {
  Q_OBJECT

 public:
  // `image` is the picture shown in `window`; both must outlive the dialog.
  ColourBalanceDialog(OV_IMAGE image, OV_HWND window, std::optional<OV_RECT> selection,
                      ovsettings::RegStore* store, QWidget* parent = nullptr);
  // A dialog destroyed while it previews takes the preview off.
  ~ColourBalanceDialog() override;

  const ColourBalanceModel& model() const { return model_; }
  QRadioButton* rangeButton(BalanceRange range) const;
  QSlider* bar(BalanceAxis axis) const;
  QLineEdit* edit(BalanceAxis axis) const;
  QSlider* brightnessBar() const { return tone_[kBrightness].bar; }
  QLineEdit* brightnessEdit() const { return tone_[kBrightness].edit; }
  QSlider* contrastBar() const { return tone_[kContrast].bar; }
  QLineEdit* contrastEdit() const { return tone_[kContrast].edit; }
  QCheckBox* lockRgb() const { return lock_; }
  QLabel* levelsLabel() const { return levels_label_; }
  QPushButton* toggleButton() const { return toggle_; }
  QPushButton* defaultButton() const { return default_; }
  QPushButton* okButton() const { return ok_; }

  // OK corrects the picture; any other result takes the preview off.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    QSlider* bar = nullptr;
    QLineEdit* edit = nullptr;
  };
  static constexpr int kBrightness = 0;
  static constexpr int kContrast = 1;

  QLineEdit* numberEdit();
  void wireColourRow(BalanceAxis axis);
  void wireToneRow(int tone);
  void wireEdit(QLineEdit* edit, int limit, std::function<void(int)> typed);

  void pass(const std::vector<BalanceCaps>& calls);
  // Every control from the model; `typing` keeps the text of the box being typed in.
  void showValues(const QLineEdit* typing = nullptr);
  void moveBar(BalanceAxis axis, int position, const QLineEdit* typing = nullptr);
  void setTone(int tone, int value, const QLineEdit* typing = nullptr);
  void resetAll();
  void updatePreview(uint8_t reset);

  OV_IMAGE image_;
  OV_HWND window_;
  ColourBalanceModel model_;
  std::array<QRadioButton*, 3> ranges_{};
  std::array<Row, 3> colours_{};
  std::array<Row, 2> tone_{};
  QCheckBox* lock_ = nullptr;
  QLabel* levels_label_ = nullptr;
  QPushButton* toggle_ = nullptr;
  QPushButton* default_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace ovtools
