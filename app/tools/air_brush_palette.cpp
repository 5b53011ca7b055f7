/*
 * Runs the air-brush palette. Settings are loaded from the store and all passed through
 * passSetting once. After that, each control updates settings_ and passes only the item it
 * changed, and the destructor saves settings_ back. Colours from the grid, the swatch's chooser or
 * the picture all go through setColour.
 */
#include "tools/air_brush_palette.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/help_pages.h"
#include "rasterfx32/rasterfx32.h"
#include "settings/reg_store.h"

namespace ovtools {
namespace {

// "%n" is replaced with the number and "%%" with "%" by blendCaption.
const QString kBlendFormat = QStringLiteral(" Blend %n%%");
const QString kHelpPage = QStringLiteral("brush_tools.html");

}  // namespace

// Passes the one item's value, and returns whatever passSetting returns. An item value outside the
// five cases gives -1.
int32_t passAirBrushItem(const AirBrushSettings& settings, AirBrushItem item) {
  switch (item) {
    case AirBrushItem::kColour:
      return passSetting(AirBrush_caps_set, item, colourTriple(settings.colour));
    case AirBrushItem::kBlend:
      return passSetting(AirBrush_caps_set, item, settings.blend());
    case AirBrushItem::kWidth:
      return passSetting(AirBrush_caps_set, item, static_cast<int32_t>(settings.brushWidth));
    case AirBrushItem::kEllipse:
      // The bool becomes 0 or 1.
      return passSetting(AirBrush_caps_set, item, static_cast<uint8_t>(settings.ellipse));
    case AirBrushItem::kSoftEdge:
      return passSetting(AirBrush_caps_set, item, static_cast<uint8_t>(settings.softEdge));
  }
  return -1;
}

void passAirBrushSettings(const AirBrushSettings& settings) {
  for (AirBrushItem item : {AirBrushItem::kColour, AirBrushItem::kBlend, AirBrushItem::kWidth,
                            AirBrushItem::kEllipse, AirBrushItem::kSoftEdge})
    passAirBrushItem(settings, item);
}

std::array<quint32, kColourGridSize> colourGridColours() {
  // Each bright colour sits below its dark one.
  return {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
          0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
}

// Position 125 becomes "12.50", so " Blend %n%%" turns into " Blend 12.50%%" and then " Blend
// 12.50%".
QString blendCaption(int position) {
  // The number as "%n" writes it: two decimals.
  return QString(kBlendFormat)
      .replace(QStringLiteral("%n"), QString::number(position / 10.0, 'f', 2))
      .replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// blend_label_ reads settings_, so this relies on settings_ being declared before it.
AirBrushPalette::AirBrushPalette(ovsettings::RegStore& store, PaletteHooks hooks, QWidget* parent)
    : BrushPalette(store, std::move(hooks), parent),
      settings_(AirBrushSettings::load(store)),
      swatch_(new ColourSwatch(QSize(36, 36), this)),
      pick_(new QPushButton(QStringLiteral("Pick Color"), this)),
      blend_label_(new QLabel(blendCaption(settings_.blendPosition), this)),
      blend_bar_(new QSlider(Qt::Horizontal, this)),
      ellipse_(new QRadioButton(QStringLiteral("Elipse"), this)),
      rect_(new QRadioButton(QStringLiteral("Rect"), this)),
      soft_edge_(new QCheckBox(QStringLiteral("Soft Edge"), this)) {
  setObjectName(QStringLiteral("AirBrushPalette"));
  setWindowTitle(QStringLiteral("Red Eye / Air Brush"));
  // Passes the loaded settings before any control is connected, so the tool starts out matching
  // what the controls show.
  passAirBrushSettings(settings_);

  swatch_->setColour(settings_.colour);
  auto* gridLayout = new QGridLayout;
  gridLayout->setSpacing(2);
  const std::array<quint32, kColourGridSize> colours = colourGridColours();
  for (int i = 0; i < kColourGridSize; ++i) {
    auto* cell = new ColourSwatch(QSize(14, 14), this);
    cell->setAutoRaise(true);
    cell->setColour(colours[static_cast<size_t>(i)]);
    // The cell is a child of the palette, so the captured pointer stays valid for as long as the
    // connection exists.
    connect(cell, &QToolButton::clicked, this, [this, cell] { setColour(cell->colour()); });
    grid_[static_cast<size_t>(i)] = cell;
    // Two rows of kColourGridSize / 2 cells each. With 16 colours, cell 9 lands in row 1, column
    // 1.
    gridLayout->addWidget(cell, i / (kColourGridSize / 2), i % (kColourGridSize / 2));
  }
  connect(swatch_, &QToolButton::clicked, this, [this] {
    // A cancelled chooser returns nothing and leaves the colour unchanged.
    if (const std::optional<quint32> chosen = chooseColour(settings_.colour)) setColour(*chosen);
  });
  connect(pick_, &QPushButton::clicked, this,
          [this] { pickFromPicture([this](quint32 colour) { setColour(colour); }); });

  blend_bar_->setRange(AirBrushSettings::kMinBlend, AirBrushSettings::kMaxBlend);
  // The value is set before connecting, so the initial position is not passed a second time.
  blend_bar_->setValue(settings_.blendPosition);
  // The label holds the number; keep its column from jumping as the number grows.
  blend_label_->setMinimumWidth(
      blend_label_->fontMetrics().horizontalAdvance(blendCaption(AirBrushSettings::kMaxBlend)));
  auto* form = new QGridLayout;
  form->addWidget(blend_label_, 0, 0);
  form->addWidget(blend_bar_, 0, 1);
  size_ = addBarRow(form, 1, QStringLiteral("Brush Size"), AirBrushSettings::kMinWidth,
                    AirBrushSettings::kMaxWidth, settings_.brushWidth, this);
  form->setColumnStretch(1, 1);

  // Only ellipse_ is connected. The two radio buttons share a parent and exclude each other, so
  // checking rect_ unchecks ellipse_, and that handler then records false.
  ellipse_->setChecked(settings_.ellipse);
  rect_->setChecked(!settings_.ellipse);
  soft_edge_->setChecked(settings_.softEdge);

  connect(blend_bar_, &QSlider::valueChanged, this, [this](int position) {
    settings_.blendPosition = position;
    blend_label_->setText(blendCaption(position));
    passAirBrushItem(settings_, AirBrushItem::kBlend);
  });
  connect(size_.bar, &QSlider::valueChanged, this, [this](int width) {
    settings_.brushWidth = width;
    passAirBrushItem(settings_, AirBrushItem::kWidth);
    // The cursor is told to update because width and shape change it.
    tell(hooks_.cursorChanged);
  });
  connect(ellipse_, &QRadioButton::toggled, this, [this](bool on) {
    settings_.ellipse = on;
    passAirBrushItem(settings_, AirBrushItem::kEllipse);
    tell(hooks_.cursorChanged);
  });
  connect(soft_edge_, &QCheckBox::toggled, this, [this](bool on) {
    settings_.softEdge = on;
    passAirBrushItem(settings_, AirBrushItem::kSoftEdge);
  });

  auto* buttons = new QDialogButtonBox(this);
  blend_button_ = buttons->addButton(QStringLiteral("Blend"), QDialogButtonBox::ActionRole);
  help_ = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
  close_ = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
  // Blend restarts the tool and refreshes the cursor; it passes no setting itself.
  connect(blend_button_, &QPushButton::clicked, this, [this] {
    tell(hooks_.restartTool);
    tell(hooks_.cursorChanged);
  });
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [] { ovplatform::showHelpPage(kHelpPage); });
  connect(buttons, &QDialogButtonBox::rejected, this, &AirBrushPalette::reject);

  auto* colourRow = new QHBoxLayout;
  colourRow->addWidget(swatch_);
  colourRow->addSpacing(6);
  colourRow->addLayout(gridLayout);
  colourRow->addStretch(1);
  colourRow->addWidget(pick_);
  auto* shapeRow = new QHBoxLayout;
  shapeRow->addWidget(ellipse_);
  shapeRow->addWidget(rect_);
  shapeRow->addStretch(1);
  shapeRow->addWidget(soft_edge_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(colourRow);
  layout->addLayout(form);
  layout->addLayout(shapeRow);
  layout->addWidget(buttons);
  // The palette keeps the size of its contents and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  noDefaultButton();
}

AirBrushPalette::~AirBrushPalette() {
  // Settings reach the store only here, when the palette is destroyed.
  settings_.save(store_);
}

void AirBrushPalette::setColour(quint32 colour) {
  // The top byte is dropped, so 0xFF123456 is stored and passed as 0x123456.
  settings_.colour = colour & 0x00FFFFFF;
  swatch_->setColour(settings_.colour);
  passAirBrushItem(settings_, AirBrushItem::kColour);
}

}  // namespace ovtools
