// The "Slide Show" page of the options: how slides are fitted and shown, the music chosen for
// a show, the transitions between slides and the delay. The controls only feed
// SlideShowOptions; its record is what OK writes.
#pragma once

#include <array>

#include "show/options_dialog.h"
#include "show/slide_show_options.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ovshow {

class SlideShowPage : public OptionsPage {
  Q_OBJECT

 public:
  struct Controls {
    std::array<QRadioButton*, 3> fit{};  // "Fit All", "Actual Size", "Shrink Fit"
    QCheckBox* fullScreen = nullptr;
    QCheckBox* continuous = nullptr;
    QCheckBox* changeBackground = nullptr;
    QCheckBox* randomOrder = nullptr;
    QCheckBox* disableScreenSaver = nullptr;
    QDoubleSpinBox* delay = nullptr;       // seconds between slides
    std::array<QRadioButton*, 3> sound{};  // "No Sound", "MIDI", "MP3"
    QLabel* soundNote = nullptr;
    QCheckBox* useTransitions = nullptr;
    QCheckBox* randomTransitions = nullptr;
    QSpinBox* granularity = nullptr;           // pixels
    QDoubleSpinBox* transitionTime = nullptr;  // seconds
    QPushButton* selectTransitions = nullptr;
  };

  explicit SlideShowPage(const ovsettings::SlideShowRecord& record, QWidget* parent = nullptr);

  const Controls& controls() const { return c_; }
  const SlideShowOptions& options() const { return options_; }

  int mark() const override { return kSlideShowPage; }
  bool changed() const override { return options_.changed(); }
  QString helpPage() const override { return QStringLiteral("slide_show.html"); }
  void write(ovsettings::RegStore& store) const override;

  // "Select Transitions": the chooser over the current set; OK there takes its set.
  void selectTransitions();

 private:
  QWidget* fitBox();
  QWidget* presentationBox();
  QWidget* soundBox();
  QWidget* transitionsBox();
  void enableTransitionControls();

  SlideShowOptions options_;
  Controls c_;
  QLabel* granularity_label_ = nullptr;
  QLabel* time_label_ = nullptr;
};

}  // namespace ovshow
