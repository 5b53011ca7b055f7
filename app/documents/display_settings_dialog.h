// "Display Settings": brightness and contrast on one page, gamma on the other, each a bar and
// a number box that follow each other. Every change is previewed on the main view; closing
// hands the outcome to DisplaySettings::finish. The dialog remembers where it was.
#pragma once

#include <QDialog>
#include <functional>

#include "documents/display_settings.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QSlider;
class QTabWidget;

namespace ovsettings {
class RegStore;
}

namespace ovdocs {

class DisplaySettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // Starts from settings.dialogStart() on settings.dialogPage(); `repaint` redraws the main
  // view after each preview and after closing.
  DisplaySettingsDialog(DisplaySettings& settings, ovsettings::RegStore& store,
                        std::function<void()> repaint, QWidget* parent = nullptr);

  const DisplayTone& values() const { return values_; }
  int page() const;

  QTabWidget* pages() const { return pages_; }
  QSlider* brightnessBar() const { return brightnessBar_; }
  QDoubleSpinBox* brightnessBox() const { return brightnessBox_; }
  QSlider* contrastBar() const { return contrastBar_; }
  QDoubleSpinBox* contrastBox() const { return contrastBox_; }
  QSlider* gammaBar() const { return gammaBar_; }
  QDoubleSpinBox* gammaBox() const { return gammaBox_; }
  QCheckBox* applyOnExit() const { return applyOnExit_; }
  QPushButton* applyButton() const { return apply_; }
  QPushButton* restoreButton() const { return restore_; }
  QPushButton* cancelButton() const { return cancel_; }

  // Hands the outcome to the settings, writes the position and repaints.
  void done(int result) override;

 private:
  // A bar of whole steps paired with a number box: value = bar / scale.
  struct Pair {
    QSlider* bar;
    QDoubleSpinBox* box;
    double scale;
    double DisplayTone::*field;
  };
  void buildPages();
  void pair(const Pair& p);
  void showValues();
  void changed();

  DisplaySettings& settings_;
  ovsettings::RegStore& store_;
  std::function<void()> repaint_;
  DisplayTone values_;

  QTabWidget* pages_ = nullptr;
  QSlider* brightnessBar_ = nullptr;
  QDoubleSpinBox* brightnessBox_ = nullptr;
  QSlider* contrastBar_ = nullptr;
  QDoubleSpinBox* contrastBox_ = nullptr;
  QSlider* gammaBar_ = nullptr;
  QDoubleSpinBox* gammaBox_ = nullptr;
  QCheckBox* applyOnExit_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* restore_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// "Customize Image &Display": opens the dialog modally. True when it was closed with OK.
bool customizeImageDisplay(DisplaySettings& settings, ovsettings::RegStore& store,
                           std::function<void()> repaint, QWidget* parent);

}  // namespace ovdocs
