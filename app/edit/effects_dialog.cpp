/*
 * Builds the effects dialog for one page: the page's controls feed an EffectModel as they change,
 * and Preview runs the model's current choice on a reduced copy of the picture and shows the
 * result in the panel. The copy, made from the picture, the panel's room and the selection, is
 * created only after the page is built, and reset ends construction by showing it unchanged. Only
 * a change of emboss direction previews on its own; every other control waits for the Preview
 * button.
 */
#include "edit/effects_dialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "edit/bar_and_box.h"
#include "edit/dialog_parts.h"
#include "edit/preview_panel.h"

namespace ovedit {
namespace {

// Directions run 1 to 8 while the combo's indexes run 0 to 7, so direction 1 opens at index 0.
QComboBox* compass(const QString& name, int initial, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItems(compassNames());
  // Set before any signal is connected, so opening at the model's direction calls neither the
  // setter nor preview.
  box->setCurrentIndex(initial - 1);
  return box;
}

}  // namespace

EffectsDialog::EffectsDialog(EffectPage page, OV_IMAGE image, const OV_RECT* selection,
                             QWidget* parent)
    : QDialog(parent), model_(page), panel_(new PreviewPanel({260, 200}, this)) {
  setObjectName(QStringLiteral("Tdlg_IG_Efx"));
  setWindowTitle(model_.caption());

  preview_button_ = new QPushButton(QStringLiteral("Preview"), this);
  reset_button_ = new QPushButton(QStringLiteral("Reset"), this);
  connect(preview_button_, &QPushButton::clicked, this, &EffectsDialog::preview);
  connect(reset_button_, &QPushButton::clicked, this, &EffectsDialog::reset);
  auto* previewButtons = new QHBoxLayout;
  previewButtons->addWidget(preview_button_);
  previewButtons->addWidget(reset_button_);
  previewButtons->addStretch(1);
  auto* left = new QVBoxLayout;
  left->addWidget(panel_);
  left->addLayout(previewButtons);

  auto* values = new QGroupBox(model_.caption(), this);
  auto* valuesLayout = new QVBoxLayout(values);
  valuesLayout->addWidget(buildPage());
  valuesLayout->addStretch(1);

  QDialogButtonBox* buttons = okCancelHelp(this, "effects.html");

  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addWidget(values, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  // SetFixedSize keeps the dialog at the size its layout asks for, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // copy_ is created after buildPage; nothing during building reaches it, since the emboss
  // direction is set before its handler is connected.
  copy_ = std::make_unique<EffectPreview>(image, panel_->room(), selection);
  // With no valid copy Preview stays disabled; preview and reset check validity as well.
  preview_button_->setEnabled(copy_->valid());
  // Shows the untouched copy, so the panel opens on the picture as it is.
  reset();
}

EffectsDialog::~EffectsDialog() = default;

QWidget* EffectsDialog::buildPage() {
  switch (model_.page()) {
    case EffectPage::kBlur: return blurPage();
    case EffectPage::kDiffuse: return diffusePage();
    case EffectPage::kEmboss: return embossPage();
    case EffectPage::kTwist: return twistPage();
    case EffectPage::kPosterize: return posterizePage();
    case EffectPage::kMotion: return motionPage();
  }
  // A page outside the enumerators still gets an empty widget, so the group box always has one to
  // lay out.
  return new QWidget;
}

QWidget* EffectsDialog::blurPage() {
  auto* page = new QWidget;
  auto* bar = new QSlider(Qt::Horizontal, page);
  bar->setObjectName(QStringLiteral("Blur_Level_Bar"));
  // The bar has two positions, labelled 3 x 3 at its left end and 5 x 5 at its right.
  bar->setRange(0, 1);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setValue(model_.choice().blurSize);
  connect(bar, &QSlider::valueChanged, this, [this](int v) { model_.setBlurSize(v); });
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel(QStringLiteral("Blur Size"), page), 0, 0, 1, 2);
  grid->addWidget(bar, 1, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("3 x 3"), page), 2, 0, Qt::AlignLeft);
  grid->addWidget(new QLabel(QStringLiteral("5 x 5"), page), 2, 1, Qt::AlignRight);
  return page;
}

QWidget* EffectsDialog::diffusePage() {
  auto* page = new QWidget;
  // Levels 1 to 16; setValue runs before connect, so opening the page leaves the model as it was.
  auto* level = new BarAndBox(1, 16, 1, 0, page);
  level->setNames("Diffuse_Level_Bar", "Diffuse_Level_Edit");
  level->setValue(model_.choice().diffuseLevel);
  connect(level, &BarAndBox::valueChanged, this, [this, level] { model_.setDiffuseLevel(level->intValue()); });
  auto* form = new QFormLayout(page);
  form->addRow(QStringLiteral("Diffuse Level"), level);
  return page;
}

QWidget* EffectsDialog::embossPage() {
  auto* page = new QWidget;
  emboss_direction_ = compass(QStringLiteral("CompassBox"), model_.choice().embossDirection, page);
  emboss_level_ = new BarAndBox(1.0, 5.0, 100, 2, page);
  emboss_level_->setNames("Emboss_Level_Bar", "Emboss_Level_Edit");
  // Shows 3.00 before the handler is connected, so setEmbossLevel is not called and the model
  // keeps applying 2.0 until a control is changed.
  emboss_level_->setValue(model_.embossLevelShown());
  connect(emboss_direction_, &QComboBox::currentIndexChanged, this, [this](int index) {
    model_.setEmbossDirection(index + 1);
    preview();  // the light's direction shows at once
  });
  // A new level waits for the Preview button, unlike a new direction.
  connect(emboss_level_, &BarAndBox::valueChanged, this, [this](double v) { model_.setEmbossLevel(v); });
  auto* form = new QFormLayout(page);
  form->addRow(QStringLiteral("Direction"), emboss_direction_);
  form->addRow(QStringLiteral("Emboss Level"), emboss_level_);
  return page;
}

QWidget* EffectsDialog::twistPage() {
  auto* page = new QWidget;
  auto* size = new BarAndBox(2, 50, 1, 0, page);
  size->setNames("Twist_Bar", "Twist_Edit");
  size->setValue(model_.choice().twistSize);
  // The four buttons carry turns 1 to 4; each setter call re-reads the other value from the model,
  // so one control never overwrites the other's.
  auto* degree = radioRow(QStringLiteral(" Degree "),
                            {QStringLiteral("90°"), QStringLiteral("180°"), QStringLiteral("270°"),
                             QStringLiteral("Random")},
                            {1, 2, 3, 4}, model_.choice().twistTurn, page,
                            [this](int turn) { model_.setTwist(turn, model_.choice().twistSize); });
  connect(size, &BarAndBox::valueChanged, this,
          [this, size] { model_.setTwist(model_.choice().twistTurn, size->intValue()); });
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(degree);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Size"), size);
  layout->addLayout(form);
  return page;
}

QWidget* EffectsDialog::posterizePage() {
  auto* page = new QWidget;
  // Levels 1 to 255; the channel buttons below carry masks 1, 2 and 4 for red, green and blue, and
  // 7, their union, for RGB.
  auto* levels = new BarAndBox(1, 255, 1, 0, page);
  levels->setNames("Posterize_Bar", "Posterize_Edit");
  levels->setValue(model_.choice().posterizeLevels);
  connect(levels, &BarAndBox::valueChanged, this, [this, levels] {
    model_.setPosterize(levels->intValue(), model_.choice().posterizeChannels);
  });
  auto* colours = radioRow(
      QStringLiteral(" Affected Color "),
      {QStringLiteral("RGB"), QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")},
      {7, 1, 2, 4}, model_.choice().posterizeChannels, page,
      [this](int mask) { model_.setPosterize(model_.choice().posterizeLevels, mask); });
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* form = new QFormLayout;
  // The buddy makes the label's Alt+O shortcut focus the number box.
  auto* label = new QLabel(QStringLiteral("Col&ors"), page);
  label->setBuddy(levels->box());
  form->addRow(label, levels);
  layout->addLayout(form);
  layout->addWidget(colours);
  return page;
}

QWidget* EffectsDialog::motionPage() {
  auto* page = new QWidget;
  motion_direction_ = compass(QStringLiteral("cb_MotionDir"), model_.choice().motionDirection, page);
  // The bar opens at 2 to 15; showMotionRange below replaces that with the range of the model's
  // direction.
  motion_length_ = new BarAndBox(2, 15, 1, 0, page);
  motion_length_->setNames("MotionBar", "MotionEdit");
  // Connected before showMotionRange runs, so any valueChanged the box emits while its range and
  // value are set reaches the model.
  connect(motion_direction_, &QComboBox::currentIndexChanged, this, [this](int index) {
    model_.setMotionDirection(index + 1);
    showMotionRange();
  });
  connect(motion_length_, &BarAndBox::valueChanged, this,
          [this] { model_.setMotionLength(motion_length_->intValue()); });
  auto* form = new QFormLayout(page);
  form->addRow(QStringLiteral("Direction"), motion_direction_);
  form->addRow(QStringLiteral("Length"), motion_length_);
  showMotionRange();
  return page;
}

void EffectsDialog::showMotionRange() {
  const ValueRange range = EffectModel::motionRange(model_.choice().motionDirection);
  // The model has already clamped the length to the new direction's range (a length of 20 on a
  // diagonal becomes 15 on an axis); setting the range before the value keeps the bar from
  // clipping it against the old range.
  motion_length_->setRange(range.minimum, range.maximum);
  motion_length_->setValue(model_.choice().motionLength);
}

void EffectsDialog::preview() {
  // previewing_ stays set for the whole draw, so a call arriving while one is drawn returns at
  // once instead of nesting.
  if (previewing_ || !copy_->valid()) return;  // a direction change while one is drawn
  previewing_ = true;
  copy_->preview(model_.choice());
  // Counts the previews drawn.
  ++previews_;
  // The panel gets a rendering of the copy as the effect has left it.
  panel_->setImage(PreviewCopy::render(copy_->shown()));
  previewing_ = false;
}

void EffectsDialog::reset() {
  copy_->reset();
  // Without a valid copy the panel is cleared to an empty image.
  panel_->setImage(copy_->valid() ? PreviewCopy::render(copy_->shown()) : QImage());
}

}  // namespace ovedit
