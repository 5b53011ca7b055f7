// "Resize / Resample Image": the new size in a chosen unit or in percent, the resolution, and
// whether the pixels are resampled (with which filter) or only resized. An entry counts when it
// is finished (Enter, leaving the box, a step of its arrows); an entry the model refuses stays
// in its box with a message saying why, and OK then keeps the dialog open.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "tools/resample_model.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QPushButton;

namespace ovtools {

class ResampleDialog : public QDialog {
  Q_OBJECT

 public:
  // The unit and the filter come from `store` ("Resize\Default") and go back to it when the
  // dialog is destroyed; without a store the defaults are used and nothing is kept.
  ResampleDialog(const ResampleSource& source, ovsettings::RegStore* store,
                 QWidget* parent = nullptr);
  ~ResampleDialog() override;

  const ResampleModel& model() const { return model_; }

  QDoubleSpinBox* widthBox() const { return entries_[kWidth].box; }
  QDoubleSpinBox* heightBox() const { return entries_[kHeight].box; }
  QDoubleSpinBox* widthPercentBox() const { return entries_[kWidthPercent].box; }
  QDoubleSpinBox* heightPercentBox() const { return entries_[kHeightPercent].box; }
  QDoubleSpinBox* resolutionXBox() const { return entries_[kResolutionX].box; }
  QDoubleSpinBox* resolutionYBox() const { return entries_[kResolutionY].box; }
  // The percent choices of the width (false) or height box.
  QMenu* percentMenu(bool height) const { return percent_menus_[height ? 1 : 0]; }
  QComboBox* unitBox() const { return unit_; }
  QComboBox* filterBox() const { return filter_; }
  QCheckBox* maintainAspect() const { return maintain_aspect_; }
  QCheckBox* maintainResolutionAspect() const { return resolution_aspect_; }
  QCheckBox* maintainPixelSize() const { return pixel_size_; }
  QCheckBox* resamplePixels() const { return resample_; }
  QLabel* depthWarning() const { return warning_; }
  // Why the last entry was refused; empty when it was not.
  QLabel* message() const { return message_; }
  QPushButton* resetButton() const { return reset_; }
  QPushButton* okButton() const { return ok_; }

  // Takes the entry still being typed first; stays open when an entry is refused.
  void accept() override;

 protected:
  // Enter finishes the entry of a number box rather than closing the dialog.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum EntryId { kWidth, kHeight, kWidthPercent, kHeightPercent, kResolutionX, kResolutionY };
  static constexpr int kEntries = 6;
  struct Entry {
    QDoubleSpinBox* box = nullptr;
    double shown = 0;                   // the value last put in the box
    std::function<double()> value;      // what the model holds
    std::function<bool(double)> apply;  // the model's setter: false when refused
  };

  QWidget* buildSizeBox();
  QWidget* buildResolutionBox();
  QDoubleSpinBox* entryBox(EntryId id, std::function<double()> value,
                           std::function<bool(double)> apply);
  QWidget* percentButton(bool height);
  // False, with the message shown, when the model refuses the box's value.
  bool commit(EntryId id);
  void refuse(EntryId id);
  // Every control from the model.
  void showModel();

  ResampleModel model_;
  ovsettings::RegStore* store_;
  std::array<Entry, kEntries> entries_{};
  std::array<QMenu*, 2> percent_menus_{};
  QComboBox* unit_ = nullptr;
  QComboBox* filter_ = nullptr;
  QCheckBox* maintain_aspect_ = nullptr;
  QCheckBox* resolution_aspect_ = nullptr;
  QCheckBox* pixel_size_ = nullptr;
  QCheckBox* resample_ = nullptr;
  QLabel* pixels_ = nullptr;
  QLabel* warning_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* reset_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace ovtools
