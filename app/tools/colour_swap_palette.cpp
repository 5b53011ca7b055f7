/*
 * Builds the "Replace Color" brush palette and its "Color Range" channel dialog, and hands each
 * colour swap option to the library through RFX_color_swap_caps_set. The palette loads its
 * ColourSwapRecord from the store, passes every option once while it is built, and from then on
 * each control's signal updates the record and passes only that one option. The record is the
 * state the swatches, bars, memory buttons, shape and invert controls share, and the destructor
 * writes it back to the store. When "Adv..." opens the dialog, the channel choice is read back
 * from the library rather than from the record.
 */
#include "tools/colour_swap_palette.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "rasterfx32/rasterfx32.h"
#include "settings/reg_store.h"

namespace ovtools {
namespace {

// The part after "|" is the long hint, shown as the tip and in the status bar.
const QString kTargetHint =
    QStringLiteral("|Click To Select The Target Color (Color To Be Replaced)");
const QString kReplaceHint = QStringLiteral(
    "|Click To Select The Replace Color (Color The Target Pixel Will Be Changed To)");

void setHint(QWidget* widget, const QString& hint) {
  const QString text = hint.section(u'|', 1);
  widget->setToolTip(text);
  widget->setStatusTip(text);
}

ColourSwatch* makeSwatch(const QString& name, quint32 colour, QWidget* parent) {
  auto* swatch = new ColourSwatch(QSize(44, 18), parent);
  swatch->setColour(colour);
  swatch->setAccessibleDescription(name);
  return swatch;
}

}  // namespace

// Each case turns its record field into the type passed for that item: colours through
// colourTriple, the threshold as the double it is stored as, brush size and channels as 32-bit
// integers, and invert and shape as bytes of 0 or 1.
int32_t passColourSwapItem(const ColourSwapRecord& record, ColourSwapItem item) {
  switch (item) {
    case ColourSwapItem::kReplaceColour:
      return passSetting(RFX_color_swap_caps_set, item, colourTriple(record.replaceColour));
    case ColourSwapItem::kTargetColour:
      return passSetting(RFX_color_swap_caps_set, item, colourTriple(record.targetColour));
    case ColourSwapItem::kThreshold:
      return passSetting(RFX_color_swap_caps_set, item, record.threshold);
    case ColourSwapItem::kBrushSize:
      return passSetting(RFX_color_swap_caps_set, item, static_cast<int32_t>(record.brushSize));
    case ColourSwapItem::kInvert:
      return passSetting(RFX_color_swap_caps_set, item, static_cast<uint8_t>(record.inverted()));
    case ColourSwapItem::kChannels:
      return passSetting(RFX_color_swap_caps_set, item, static_cast<int32_t>(record.channels));
    case ColourSwapItem::kEllipse:
      return passSetting(RFX_color_swap_caps_set, item, static_cast<uint8_t>(record.ellipse()));
  }
  // Reached only for a value that is none of the named items; it answers 1, the refused result.
  return 1;
}

void passColourSwapRecord(const ColourSwapRecord& record) {
  // The items go in this fixed order, and each result is ignored, so one refused item does not
  // stop the others from being passed.
  for (ColourSwapItem item :
       {ColourSwapItem::kReplaceColour, ColourSwapItem::kTargetColour, ColourSwapItem::kThreshold,
        ColourSwapItem::kBrushSize, ColourSwapItem::kInvert, ColourSwapItem::kChannels,
        ColourSwapItem::kEllipse})
    passColourSwapItem(record, item);
}

// The result is always one of the dialog's radio ids. For example, 3 or 0 shows as all channels
// (8).
qint32 shownChannels(qint32 selector) {
  switch (selector) {
    case ColourSwapRecord::kRed:
    case ColourSwapRecord::kGreen:
    case ColourSwapRecord::kBlue:
      return selector;
    default:
      return ColourSwapRecord::kAllChannels;
  }
}

qint32 libraryChannels() {
  // Preset to all channels, so the dialog shows that choice if the get call writes nothing.
  int32_t selector = ColourSwapRecord::kAllChannels;
  RFX_color_swap_caps_get(static_cast<uint32_t>(ColourSwapItem::kChannels), &selector);
  return shownChannels(selector);
}

ColourRangeDialog::ColourRangeDialog(qint32 channels, QWidget* parent)
    : QDialog(parent), group_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("ColourRangeDialog"));
  setWindowTitle(QStringLiteral("Color Range"));
  // Each radio's id in the group is its selector, so checkedId() gives the selector with no
  // further mapping.
  const struct {
    const char* name;
    qint32 selector;
  } choices[] = {{"All Colors", ColourSwapRecord::kAllChannels},
                 {"Red", ColourSwapRecord::kRed},
                 {"Green", ColourSwapRecord::kGreen},
                 {"Blue", ColourSwapRecord::kBlue}};
  auto* layout = new QVBoxLayout(this);
  for (const auto& c : choices) {
    auto* radio = new QRadioButton(QString::fromLatin1(c.name), this);
    group_->addButton(radio, c.selector);
    layout->addWidget(radio);
  }
  // shownChannels only returns ids that exist in the group, so button() finds a radio even for an
  // unknown selector.
  group_->button(shownChannels(channels))->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addSpacing(6);
  layout->addWidget(buttons);
  // The size is fixed to the layout's size hint, so the dialog cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

qint32 ColourRangeDialog::channels() const {
  // The constructor checks one radio and the group is exclusive, so one stays ticked and this
  // never answers -1.
  return group_->checkedId();
}

QRadioButton* ColourRangeDialog::choice(qint32 selector) const {
  // Every button in the group is a QRadioButton, so the cast holds; a selector that is not one of
  // the four gives null.
  return static_cast<QRadioButton*>(group_->button(selector));
}

// record_ is declared before the swatches and the bars, so it is already loaded when their
// initializers and the rows below read it.
ColourSwapPalette::ColourSwapPalette(ovsettings::RegStore& store, PaletteHooks hooks,
                                     QWidget* parent)
    : BrushPalette(store, std::move(hooks), parent),
      record_(ColourSwapRecord::load(store)),
      replace_swatch_(makeSwatch(QStringLiteral("Replace Color"), record_.replaceColour, this)),
      target_swatch_(makeSwatch(QStringLiteral("Target Color"), record_.targetColour, this)),
      pick_replace_(new QPushButton(QStringLiteral("Pick"), this)),
      pick_target_(new QPushButton(QStringLiteral("Pick"), this)),
      ellipse_(new QRadioButton(QStringLiteral("Elipse"), this)),
      rect_(new QRadioButton(QStringLiteral("Rect"), this)),
      invert_(new QCheckBox(QStringLiteral("Invert"), this)),
      advanced_(new QPushButton(QStringLiteral("Adv..."), this)) {
  setObjectName(QStringLiteral("ColourSwapPalette"));
  setWindowTitle(QStringLiteral("Replace Color"));
  // The whole record is passed before any control is connected, so the library starts from the
  // same values the controls show.
  passColourSwapRecord(record_);

  setHint(pick_replace_, kReplaceHint);
  setHint(pick_target_, kTargetHint);
  auto* form = new QGridLayout;
  form->addWidget(new QLabel(QStringLiteral("Replace Color"), this), 0, 0);
  form->addWidget(replace_swatch_, 0, 1, Qt::AlignLeft);
  form->addWidget(pick_replace_, 0, 2);
  form->addWidget(new QLabel(QStringLiteral("Target Color"), this), 1, 0);
  form->addWidget(target_swatch_, 1, 1, Qt::AlignLeft);
  form->addWidget(pick_target_, 1, 2);
  // The stored threshold is a double, but load has already made it a whole number from 1 to 255,
  // so the int cast loses nothing.
  threshold_ = addBarRow(
      form, 2, QStringLiteral("Threshold"), static_cast<int>(ColourSwapRecord::kMinThreshold),
      static_cast<int>(ColourSwapRecord::kMaxThreshold), static_cast<int>(record_.threshold), this);
  auto* memoryRow = new QHBoxLayout;
  // The captions run "1" to "4", and memory_ holds button n at index n-1.
  for (int button = 1; button <= ColourSwapRecord::kMemoryButtons; ++button) {
    auto* memory = new QToolButton(this);
    memory->setText(QString::number(button));
    memory->setToolTip(QString::number(record_.memoryButton(button)));
    // The width fits four digits plus 8 pixels of margin.
    memory->setMinimumWidth(memory->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    // A right click then emits customContextMenuRequested instead of showing a menu, and the
    // handler below uses it to store the current threshold.
    memory->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memory, &QToolButton::clicked, this,
            [this, button] { threshold_.box->setValue(record_.memoryButton(button)); });
    connect(memory, &QWidget::customContextMenuRequested, this, [this, button, memory] {
      // setMemoryButton clamps the value to 1 … 255. The caption then shows the stored threshold
      // in place of the button's number.
      record_.setMemoryButton(button, threshold_.box->value());
      memory->setText(QString::number(record_.memoryButton(button)));
      memory->setToolTip(memory->text());
    });
    memory_[static_cast<size_t>(button - 1)] = memory;
    memoryRow->addWidget(memory);
  }
  memoryRow->addStretch(1);
  form->addLayout(memoryRow, 3, 1);
  size_ = addBarRow(form, 4, QStringLiteral("Brush Size"), ColourSwapRecord::kMinBrushSize,
                    ColourSwapRecord::kMaxBrushSize, record_.brushSize, this);
  form->setColumnStretch(1, 1);
  // These states are set before the toggled handlers are connected, so setting them passes nothing
  // to the library.
  ellipse_->setChecked(record_.ellipse());
  rect_->setChecked(!record_.ellipse());
  invert_->setChecked(record_.inverted());

  // The colour dialog opens on the current colour. An empty answer, such as a cancel, leaves the
  // colour as it is.
  connect(replace_swatch_, &QToolButton::clicked, this, [this] {
    if (const std::optional<quint32> chosen = chooseColour(record_.replaceColour))
      setReplaceColour(*chosen);
  });
  connect(target_swatch_, &QToolButton::clicked, this, [this] {
    if (const std::optional<quint32> chosen = chooseColour(record_.targetColour))
      setTargetColour(*chosen);
  });
  connect(pick_replace_, &QPushButton::clicked, this, &ColourSwapPalette::pickReplace);
  connect(pick_target_, &QPushButton::clicked, this, &ColourSwapPalette::pickTarget);
  // The bar's int is stored in the double threshold and passed at once.
  connect(threshold_.bar, &QSlider::valueChanged, this, [this](int threshold) {
    record_.threshold = threshold;
    passColourSwapItem(record_, ColourSwapItem::kThreshold);
  });
  connect(size_.bar, &QSlider::valueChanged, this, [this](int size) {
    record_.brushSize = size;
    passColourSwapItem(record_, ColourSwapItem::kBrushSize);
    // Brush size and shape tell the cursorChanged hook; the threshold and invert handlers do not.
    tell(hooks_.cursorChanged);
  });
  // Only the ellipse radio is connected. Ticking "Rect" unticks its auto-exclusive sibling, which
  // fires toggled(false) and stores the rectangle shape.
  connect(ellipse_, &QRadioButton::toggled, this, [this](bool on) {
    record_.setEllipse(on);
    passColourSwapItem(record_, ColourSwapItem::kEllipse);
    tell(hooks_.cursorChanged);
  });
  connect(invert_, &QCheckBox::toggled, this, [this](bool on) {
    record_.setInverted(on);
    passColourSwapItem(record_, ColourSwapItem::kInvert);
  });
  connect(advanced_, &QPushButton::clicked, this, &ColourSwapPalette::chooseChannels);

  auto* buttons = new QDialogButtonBox(this);
  // Close takes the reject role, so its click reaches reject through the box's rejected signal.
  close_ = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &ColourSwapPalette::reject);

  auto* optionRow = new QHBoxLayout;
  optionRow->addWidget(ellipse_);
  optionRow->addWidget(rect_);
  optionRow->addSpacing(12);
  optionRow->addWidget(invert_);
  optionRow->addStretch(1);
  optionRow->addWidget(advanced_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(optionRow);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  noDefaultButton();
}

ColourSwapPalette::~ColourSwapPalette() {
  // The record reaches the store only here, so changes made while the palette is open are kept
  // only once it is destroyed.
  record_.save(store_);
}

void ColourSwapPalette::setReplaceColour(quint32 colour) {
  // Only the low 24 bits are kept, so a high byte never reaches the swatch or the library. For
  // example, 0x01FF0000 becomes 0x00FF0000.
  record_.replaceColour = colour & 0x00FFFFFF;
  replace_swatch_->setColour(record_.replaceColour);
  passColourSwapItem(record_, ColourSwapItem::kReplaceColour);
}

void ColourSwapPalette::setTargetColour(quint32 colour) {
  record_.targetColour = colour & 0x00FFFFFF;
  target_swatch_->setColour(record_.targetColour);
  passColourSwapItem(record_, ColourSwapItem::kTargetColour);
}

void ColourSwapPalette::pickReplace() {
  // The picked colour goes through setReplaceColour, so it is masked, shown and passed just like a
  // colour from the dialog.
  pickFromPicture([this](quint32 colour) { setReplaceColour(colour); });
}

void ColourSwapPalette::pickTarget() {
  pickFromPicture([this](quint32 colour) { setTargetColour(colour); });
}

void ColourSwapPalette::chooseChannels() {
  // The dialog starts on the library's selector, not record_.channels. OK stores the choice and
  // passes it on; Cancel changes nothing.
  ColourRangeDialog dialog(libraryChannels(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  record_.channels = dialog.channels();
  passColourSwapItem(record_, ColourSwapItem::kChannels);
}

}  // namespace ovtools
