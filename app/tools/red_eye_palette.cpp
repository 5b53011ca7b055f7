/*
 * Builds the Red Eye Reduction palette. A record loaded from the settings store feeds two sliders,
 * and each slider change updates the record, its readout and the library setting together. The
 * whole record is passed to the library at construction and saved back to the store on
 * destruction. With Always Restore Default set, the record is reset to its defaults on loading and
 * whenever the program shows the palette.
 */
#include "tools/red_eye_palette.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

#include "rasterfx32/rasterfx32.h"
#include "settings/reg_store.h"

namespace ovtools {
namespace {

// Right-aligned and at least three digits wide, so the readout keeps its place in the layout as
// the number changes.
QLabel* makeValueText(QWidget* parent) {
  auto* text = new QLabel(parent);
  text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QStringLiteral("000")));
  return text;
}

}  // namespace

// Passes one field of the record to the library's red eye settings; an item outside the two
// handled gives -1.
int32_t passRedEyeItem(const RedEyeRecord& record, RedEyeItem item) {
  switch (item) {
    case RedEyeItem::kThreshold:
      return passSetting(RFX_REDEYE_caps_set, item, static_cast<int32_t>(record.threshold));
    case RedEyeItem::kTolerance:
      return passSetting(RFX_REDEYE_caps_set, item, static_cast<int32_t>(record.tolerance));
  }
  return -1;
}

void passRedEyeRecord(const RedEyeRecord& record) {
  passRedEyeItem(record, RedEyeItem::kThreshold);
  passRedEyeItem(record, RedEyeItem::kTolerance);
}

// With the box set, the stored values from a freshly loaded record are replaced by the defaults
// before anything uses them.
RedEyeRecord redEyeOnShowing(RedEyeRecord record) {
  if (record.restoresDefault()) record.restoreDefaults();
  return record;
}

RedEyePalette::RedEyePalette(ovsettings::RegStore& store, PaletteHooks hooks, QWidget* parent)
    : BrushPalette(store, std::move(hooks), parent, Qt::WindowStaysOnTopHint),
      record_(redEyeOnShowing(RedEyeRecord::load(store))),
      threshold_bar_(new QSlider(Qt::Horizontal, this)),
      threshold_text_(makeValueText(this)),
      tolerance_bar_(new QSlider(Qt::Horizontal, this)),
      tolerance_text_(makeValueText(this)),
      restore_(new QCheckBox(QStringLiteral("Always Restore Default"), this)) {
  setObjectName(QStringLiteral("RedEyePalette"));
  setWindowTitle(QStringLiteral("Red Eye Reduction"));
  // The whole record reaches the library before any control exists, so the library matches the
  // palette even if no slider ever moves.
  passRedEyeRecord(record_);

  // The controls take the record before they are connected, so setting them up passes
  // nothing on.
  threshold_bar_->setRange(RedEyeRecord::kMinThreshold, RedEyeRecord::kMaxThreshold);
  threshold_bar_->setValue(record_.threshold);
  threshold_bar_->setMinimumWidth(180);
  threshold_text_->setNum(record_.shownThreshold());
  tolerance_bar_->setRange(RedEyeRecord::kMinTolerance, RedEyeRecord::kMaxTolerance);
  tolerance_bar_->setValue(record_.tolerance);
  tolerance_text_->setNum(record_.tolerance);
  restore_->setChecked(record_.restoresDefault());

  connect(threshold_bar_, &QSlider::valueChanged, this, [this](int position) {
    record_.threshold = position;
    threshold_text_->setNum(record_.shownThreshold());
    passRedEyeItem(record_, RedEyeItem::kThreshold);
  });
  connect(tolerance_bar_, &QSlider::valueChanged, this, [this](int position) {
    record_.tolerance = position;
    tolerance_text_->setNum(record_.tolerance);
    passRedEyeItem(record_, RedEyeItem::kTolerance);
  });
  // The box only changes the record; it takes effect at the next load or program-made showing.
  connect(restore_, &QCheckBox::toggled, this, [this](bool on) { record_.setRestoresDefault(on); });

  auto* buttons = new QDialogButtonBox(this);
  default_ = buttons->addButton(QStringLiteral("Default"), QDialogButtonBox::ResetRole);
  close_ = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
  connect(default_, &QPushButton::clicked, this, &RedEyePalette::restoreDefaults);
  connect(buttons, &QDialogButtonBox::rejected, this, &RedEyePalette::reject);

  auto* form = new QGridLayout;
  auto* thresholdLabel = new QLabel(QStringLiteral("Red Threshold"), this);
  auto* toleranceLabel = new QLabel(QStringLiteral("Tolerance"), this);
  thresholdLabel->setBuddy(threshold_bar_);
  toleranceLabel->setBuddy(tolerance_bar_);
  form->addWidget(thresholdLabel, 0, 0);
  form->addWidget(threshold_bar_, 0, 1);
  form->addWidget(threshold_text_, 0, 2);
  form->addWidget(toleranceLabel, 1, 0);
  form->addWidget(tolerance_bar_, 1, 1);
  form->addWidget(tolerance_text_, 1, 2);
  form->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(restore_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  noDefaultButton();
}

RedEyePalette::~RedEyePalette() {
  // The record goes back to the store when the palette is destroyed, including the slider values
  // and the box's state.
  record_.save(store_);
}

void RedEyePalette::restoreDefaults() {
  // Each bar passes its new value on; one already there has nothing to pass.
  threshold_bar_->setValue(RedEyeRecord::kDefaultThreshold);
  tolerance_bar_->setValue(RedEyeRecord::kDefaultTolerance);
}

void RedEyePalette::showEvent(QShowEvent* event) {
  // Only a show made by the program resets the values; a spontaneous one from the window system
  // keeps them.
  if (!event->spontaneous() && record_.restoresDefault()) restoreDefaults();
  BrushPalette::showEvent(event);
}

}  // namespace ovtools
