/*
 * Builds the Slide Show options page from four group boxes in a two-by-two grid. Each control
 * starts from SlideShowOptions, and a signal connection writes every later change straight back
 * into options_. options_ is the page's only state, and write() saves its record. Pointers to the
 * controls are kept in c_. The enabled state of the transition controls follows "Use Transitions":
 * it is applied once after all boxes exist and again on each toggle.
 */
#include "show/slide_show_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "show/transitions_dialog.h"

namespace ovshow {
namespace {

using Record = ovsettings::SlideShowRecord;

// These are the upper limits of the spin boxes, unless a stored value is larger.
constexpr int kMaxGranularity = 100;
constexpr double kMaxTransitionSeconds = 60.0;
constexpr double kMaxDelaySeconds = 3600.0;

// Three radio buttons in a column; `chosen` hears the position of the one that becomes checked.
std::array<QRadioButton*, 3> radios(const std::array<const char*, 3>& names, int checked,
                                    QGroupBox* box, QVBoxLayout* column,
                                    std::function<void(int)> chosen) {
  // The group is parented to the box, so it lives as long as the buttons it groups.
  auto* group = new QButtonGroup(box);
  std::array<QRadioButton*, 3> items{};
  for (size_t i = 0; i < items.size(); ++i) {
    items[i] = new QRadioButton(QString::fromUtf8(names[i]), box);
    // Ids equal the positions 0..2. These match the order of the Fit and Sound enumerators, which
    // lets callers cast between the two.
    group->addButton(items[i], static_cast<int>(i));
    column->addWidget(items[i]);
  }
  // `checked` must be 0..2. It is set before the connection so that the initial check neither
  // calls `chosen` nor marks the page changed.
  items[static_cast<size_t>(checked)]->setChecked(true);
  // idToggled fires for the button losing its check as well as the one gaining it. Only the
  // gaining one is forwarded, so each switch calls `chosen` once.
  QObject::connect(group, &QButtonGroup::idToggled, box,
                   [chosen = std::move(chosen)](int id, bool on) {
                     if (on) chosen(id);
                   });
  return items;
}

// The range grows to hold a stored value beyond it, so that showing it does not change it.
QDoubleSpinBox* secondsBox(double value, double maximum, int decimals, double step,
                           QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setDecimals(decimals);
  // A stored delay of 5000 with a maximum of 3600 gives the range 0..5000. setValue then does not
  // clamp the value, so merely showing it does not alter it.
  box->setRange(0.0, std::max(maximum, value));
  box->setSingleStep(step);
  box->setSuffix(QStringLiteral(" seconds"));
  box->setAlignment(Qt::AlignRight);
  box->setValue(value);
  return box;
}

}  // namespace

// options_ is built from the record before any box reads it.
SlideShowPage::SlideShowPage(const Record& record, QWidget* parent)
    : OptionsPage(parent), options_(record) {
  setObjectName(QStringLiteral("SlideShowPage"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(fitBox(), 0, 0);
  grid->addWidget(presentationBox(), 1, 0);
  grid->addWidget(soundBox(), 0, 1);
  grid->addWidget(transitionsBox(), 1, 1);
  // The empty third row takes the spare height, which keeps the boxes at the top.
  grid->setRowStretch(2, 1);
  // This must run after transitionsBox(), because it touches the controls that transitionsBox()
  // creates.
  enableTransitionControls();
}

QWidget* SlideShowPage::fitBox() {
  auto* box = new QGroupBox(QStringLiteral("Image Size"), this);
  auto* column = new QVBoxLayout(box);
  // The enum value is used as the index of the button to check; the lambda casts the index back.
  c_.fit =
      radios({"Fit All", "Actual Size", "Shrink Fit"}, static_cast<int>(options_.fit()), box,
             column, [this](int i) { options_.setFit(static_cast<SlideShowOptions::Fit>(i)); });
  c_.fit[0]->setToolTip(QStringLiteral("Every picture is fitted to the screen"));
  c_.fit[1]->setToolTip(QStringLiteral("Every picture is shown at its own size"));
  c_.fit[2]->setToolTip(QStringLiteral("Pictures larger than the screen are shrunk to fit"));
  column->addStretch(1);
  return box;
}

QWidget* SlideShowPage::presentationBox() {
  auto* box = new QGroupBox(QStringLiteral("Presentation"), this);
  auto* column = new QVBoxLayout(box);
  // The helper captures box and column by reference, which only holds while this function runs.
  // The connection's lambda keeps its own copy of flag, since it outlives the call.
  auto check = [&](const char* caption, uint32_t flag) {
    auto* item = new QCheckBox(QString::fromUtf8(caption), box);
    // The state is set before connecting, so the initial state is not counted as a change.
    item->setChecked(options_.flag(flag));
    connect(item, &QCheckBox::toggled, this, [this, flag](bool on) { options_.setFlag(flag, on); });
    column->addWidget(item);
    return item;
  };
  c_.fullScreen = check("Full Screen Show", Record::kFullScreen);
  c_.continuous = check("Continuous Show", Record::kContinuous);
  c_.changeBackground = check("Change Background Color", Record::kChangeBackground);
  c_.randomOrder = check("Random Order", Record::kRandomOrder);
  c_.disableScreenSaver = check("Disable Screen Saver", Record::kDisableScreenSaver);
  c_.changeBackground->setToolTip(
      QStringLiteral("In full screen, each slide gets a new background colour"));

  c_.delay = secondsBox(options_.delaySeconds(), kMaxDelaySeconds, 2, 0.5, box);
  c_.delay->setToolTip(QStringLiteral("0 shows a new slide about every 2 seconds"));
  // valueChanged fires on every step or keystroke, so options_ always holds the shown value.
  connect(c_.delay, &QDoubleSpinBox::valueChanged, this,
          [this](double seconds) { options_.setDelaySeconds(seconds); });
  auto* label = new QLabel(QStringLiteral("&Delay Between Slides:"), box);
  // The buddy makes the "&D" mnemonic move focus to the spin box.
  label->setBuddy(c_.delay);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(c_.delay);
  column->addSpacing(6);
  column->addLayout(row);
  column->addStretch(1);
  return box;
}

QWidget* SlideShowPage::soundBox() {
  auto* box = new QGroupBox(QStringLiteral("Sound"), this);
  auto* column = new QVBoxLayout(box);
  c_.sound = radios({"No Sound", "MIDI", "MP3"}, static_cast<int>(options_.sound()), box, column,
                    [this](int i) { options_.setSound(static_cast<SlideShowOptions::Sound>(i)); });
  c_.sound[1]->setToolTip(QStringLiteral("The MIDI file chosen in the sound settings"));
  c_.sound[2]->setToolTip(
      QStringLiteral("The folder's \"default.m3u\", else the default play list"));
  // The choice is kept for the show; nothing plays it yet.
  c_.soundNote = new QLabel(QStringLiteral("Music will play once the audio player is added."), box);
  c_.soundNote->setWordWrap(true);
  c_.soundNote->setEnabled(false);
  column->addWidget(c_.soundNote);
  column->addStretch(1);
  return box;
}

QWidget* SlideShowPage::transitionsBox() {
  auto* box = new QGroupBox(QStringLiteral("Transitions"), this);
  c_.useTransitions = new QCheckBox(QStringLiteral("Use Transitions"), box);
  c_.useTransitions->setChecked(options_.flag(Record::kUseTransitions));
  // The toggle also re-evaluates which transition controls are enabled.
  connect(c_.useTransitions, &QCheckBox::toggled, this, [this](bool on) {
    options_.setFlag(Record::kUseTransitions, on);
    enableTransitionControls();
  });
  c_.randomTransitions = new QCheckBox(QStringLiteral("Random Transitions"), box);
  c_.randomTransitions->setChecked(options_.flag(Record::kRandomTransitions));
  connect(c_.randomTransitions, &QCheckBox::toggled, this,
          [this](bool on) { options_.setFlag(Record::kRandomTransitions, on); });

  c_.granularity = new QSpinBox(box);
  // The range widens to hold a stored value outside 1..100. A stored 0 gives 0..100, and a stored
  // 150 gives 1..150.
  c_.granularity->setRange(std::min(1, options_.granularity()),
                           std::max(kMaxGranularity, options_.granularity()));
  c_.granularity->setSuffix(QStringLiteral(" pixels"));
  c_.granularity->setAlignment(Qt::AlignRight);
  // The value is set before connecting, so building the page does not mark it changed.
  c_.granularity->setValue(options_.granularity());
  c_.granularity->setToolTip(QStringLiteral("How far the picture's edge moves in one step"));
  connect(c_.granularity, &QSpinBox::valueChanged, this,
          [this](int pixels) { options_.setGranularity(pixels); });
  granularity_label_ = new QLabel(QStringLiteral("&Granularity:"), box);
  granularity_label_->setBuddy(c_.granularity);

  c_.transitionTime = secondsBox(options_.transitionSeconds(), kMaxTransitionSeconds, 3, 0.1, box);
  c_.transitionTime->setToolTip(QStringLiteral("How long one transition lasts"));
  connect(c_.transitionTime, &QDoubleSpinBox::valueChanged, this,
          [this](double seconds) { options_.setTransitionSeconds(seconds); });
  time_label_ = new QLabel(QStringLiteral("Transition &Time:"), box);
  time_label_->setBuddy(c_.transitionTime);

  c_.selectTransitions = new QPushButton(QStringLiteral("Select Transitions"), box);
  // Without this, the button could become the default in a dialog and be pressed when Enter is hit
  // in a spin box.
  c_.selectTransitions->setAutoDefault(false);
  connect(c_.selectTransitions, &QPushButton::clicked, this, [this] { selectTransitions(); });

  auto* grid = new QGridLayout(box);
  grid->addWidget(c_.useTransitions, 0, 0, 1, 2);
  grid->addWidget(c_.randomTransitions, 1, 0, 1, 2);
  grid->addWidget(granularity_label_, 2, 0);
  grid->addWidget(c_.granularity, 2, 1);
  grid->addWidget(time_label_, 3, 0);
  grid->addWidget(c_.transitionTime, 3, 1);
  grid->addWidget(c_.selectTransitions, 4, 0, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(5, 1);
  return box;
}

// Every transition control except "Use Transitions" itself is enabled or disabled together, with
// the labels greyed alongside their boxes.
void SlideShowPage::enableTransitionControls() {
  const bool on = options_.transitionControlsEnabled();
  for (QWidget* control :
       {static_cast<QWidget*>(c_.randomTransitions), static_cast<QWidget*>(granularity_label_),
        static_cast<QWidget*>(c_.granularity), static_cast<QWidget*>(time_label_),
        static_cast<QWidget*>(c_.transitionTime), static_cast<QWidget*>(c_.selectTransitions)})
    control->setEnabled(on);
}

void SlideShowPage::selectTransitions() {
  // Cancel leaves the set and the changed mark alone. OK stores the returned set and marks the
  // page changed, even when the set is the same.
  if (const auto set = AskTransitions(options_.transitions(), this)) options_.setTransitions(*set);
}

// The whole record is rebuilt by record() and saved, whatever the changed mark says.
void SlideShowPage::write(ovsettings::RegStore& store) const {
  ovsettings::saveSlideShow(store, options_.record());
}

}  // namespace ovshow
