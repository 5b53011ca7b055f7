/*
 * Builds the two-page display dialog and keeps its bars, number boxes and values_ in step. Each
 * edit updates values_ and calls changed, which previews on the main view through
 * DisplaySettings::preview and repaints. done hands the outcome to DisplaySettings::finish, saves
 * the position and repaints again. Restore is OK with "Apply Setting On Exit" unticked, so finish
 * then turns the settings off.
 */
#include "documents/display_settings_dialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "settings/dialog_position.h"

namespace ovdocs {
namespace {

const ovsettings::DialogPosition kPosition{"Display", "Top", "Left"};

QSlider* makeBar(int minimum, int maximum, QWidget* parent) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  bar->setRange(minimum, maximum);
  return bar;
}

// Every box has two decimals and steps of 0.01; each pair's scale decides how finely its bar
// moves.
QDoubleSpinBox* makeBox(double minimum, double maximum, QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setDecimals(2);
  box->setSingleStep(0.01);
  box->setRange(minimum, maximum);
  return box;
}

// No margins, so the bar and box sit level with the form's label.
QWidget* row(QSlider* bar, QDoubleSpinBox* box) {
  auto* line = new QWidget;
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar, 1);
  layout->addWidget(box);
  return line;
}

QRect screenOf(const QWidget* widget) {
  QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

// values_ starts from dialogStart(), so while the settings are off the dialog opens on neutral
// values.
DisplaySettingsDialog::DisplaySettingsDialog(DisplaySettings& settings, ovsettings::RegStore& store,
                                             std::function<void()> repaint, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      store_(store),
      repaint_(std::move(repaint)),
      values_(settings.dialogStart()) {
  setWindowTitle("Display Settings");
  buildPages();

  applyOnExit_ = new QCheckBox("Apply Setting On Exit", this);
  // Starts from the current on-state, so Apply with the box untouched leaves the settings on or
  // off as they were.
  applyOnExit_->setChecked(settings_.on());
  apply_ = new QPushButton("&Apply", this);
  apply_->setDefault(true);
  restore_ = new QPushButton("&Restore", this);
  cancel_ = new QPushButton("Cancel", this);
  connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
  // Unticks the box first, so finish sees applyOnExit false and gives every slot neutral values.
  connect(restore_, &QPushButton::clicked, this, [this] {
    applyOnExit_->setChecked(false);
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(applyOnExit_);
  buttons->addStretch(1);
  buttons->addWidget(apply_);
  buttons->addWidget(restore_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);

  // showValues blocks the controls' signals, so filling in the starting values neither changes
  // values_ nor previews.
  showValues();
  pages_->setCurrentIndex(settings_.dialogPage());
  // Connected after the first page is chosen: opening previews nothing.
  connect(pages_, &QTabWidget::currentChanged, this, [this] { changed(); });

  adjustSize();
  move(ovsettings::loadDialogTopLeft(store_, kPosition, screenOf(this), size()));
}

int DisplaySettingsDialog::page() const {
  // Any index other than the gamma page counts as brightness and contrast, including -1 when no
  // tab is current.
  return pages_->currentIndex() == DisplaySettings::kGamma ? DisplaySettings::kGamma
                                                           : DisplaySettings::kBrightnessContrast;
}

void DisplaySettingsDialog::buildPages() {
  pages_ = new QTabWidget(this);

  auto* toneAndLight = new QWidget;
  brightnessBar_ = makeBar(-255, 255, toneAndLight);
  brightnessBox_ = makeBox(-255.0, 255.0, toneAndLight);
  // At scale 100, contrast bar positions -255..1000 stand for -2.55..10.0, while the box stops at
  // -2.5.
  contrastBar_ = makeBar(-255, 1000, toneAndLight);
  contrastBox_ = makeBox(-2.5, 10.0, toneAndLight);
  auto* form = new QFormLayout(toneAndLight);
  form->addRow("Brightness", row(brightnessBar_, brightnessBox_));
  form->addRow("Contrast", row(contrastBar_, contrastBox_));
  pages_->insertTab(DisplaySettings::kBrightnessContrast, toneAndLight, "Brightness Contrast");

  auto* gammaPage = new QWidget;
  // At scale 1000 the gamma bar moves in steps of 0.001, finer than the box's two decimals.
  gammaBar_ = makeBar(0, 3000, gammaPage);
  gammaBox_ = makeBox(0.0, 3.0, gammaPage);
  auto* gammaForm = new QFormLayout(gammaPage);
  gammaForm->addRow("Gamma", row(gammaBar_, gammaBox_));
  pages_->insertTab(DisplaySettings::kGamma, gammaPage, "Gamma");

  pair({brightnessBar_, brightnessBox_, 1.0, &DisplayTone::brightness});
  pair({contrastBar_, contrastBox_, 100.0, &DisplayTone::contrast});
  pair({gammaBar_, gammaBox_, 1000.0, &DisplayTone::gamma});
}

void DisplaySettingsDialog::pair(const Pair& p) {
  // The value is always what the box shows: a bar position beyond the box's range (contrast
  // -2.55) is clamped by the box. Each side moves the other with its signals blocked.
  connect(p.bar, &QSlider::valueChanged, this, [this, p](int position) {
    {
      const QSignalBlocker quiet(p.box);
      // A contrast bar at 123 gives 1.23; a gamma bar at 1234 gives 1.234, which the two-decimal
      // box rounds and stores as 1.23.
      p.box->setValue(position / p.scale);
    }
    values_.*p.field = p.box->value();
    changed();
  });
  connect(p.box, &QDoubleSpinBox::valueChanged, this, [this, p](double value) {
    {
      const QSignalBlocker quiet(p.bar);
      // Rounded to the nearest whole position: a gamma of 1.23 puts the bar at 1230, and a
      // contrast of -2.5 puts it at -250.
      p.bar->setValue(int(std::lround(value * p.scale)));
    }
    values_.*p.field = value;
    changed();
  });
}

void DisplaySettingsDialog::showValues() {
  const struct {
    QSlider* bar;
    QDoubleSpinBox* box;
    double scale;
    double value;
  } controls[] = {{brightnessBar_, brightnessBox_, 1.0, values_.brightness},
                  {contrastBar_, contrastBox_, 100.0, values_.contrast},
                  {gammaBar_, gammaBox_, 1000.0, values_.gamma}};
  for (const auto& c : controls) {
    const QSignalBlocker quietBar(c.bar), quietBox(c.box);
    // Box and bar are both set from the stored value, not from each other, with both silenced, so
    // values_ is left as it is.
    c.box->setValue(c.value);
    c.bar->setValue(int(std::lround(c.value * c.scale)));
  }
}

void DisplaySettingsDialog::changed() {
  // The current page decides which part of values_ the main view shows: on the gamma page, gamma
  // alone.
  settings_.preview(page(), values_);
  if (repaint_) repaint_();
}

void DisplaySettingsDialog::done(int result) {
  // Every close, the window's close button included, ends here: Cancel gives the main view its
  // stored tone back, and OK applies or clears.
  settings_.finish(result == Accepted, applyOnExit_->isChecked(), values_, page());
  ovsettings::saveDialogTopLeft(store_, kPosition, pos());
  // Repainting after finish makes the main view show the outcome rather than the last preview.
  if (repaint_) repaint_();
  QDialog::done(result);
}

bool customizeImageDisplay(DisplaySettings& settings, ovsettings::RegStore& store,
                           std::function<void()> repaint, QWidget* parent) {
  DisplaySettingsDialog dialog(settings, store, std::move(repaint), parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace ovdocs
