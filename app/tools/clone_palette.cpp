/*
 * Builds the clone brush palette from options loaded out of the settings store and hands every
 * option to the library before any control is wired. Each control is then tied to one option, so a
 * change updates settings_ and passes only that item on. Size and shape changes also fire the
 * cursor hook. The destructor writes settings_ back, so changed options reach the store only when
 * the palette is destroyed.
 */
#include "tools/clone_palette.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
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

const QString kHelpPage = QStringLiteral("brush_tools.html");

}  // namespace

// Each item picks its value type: transparency goes as a double, size as a 32-bit integer and the
// three flags as single bytes; the library call's result is returned as it stands.
int32_t passCloneItem(const CloneSettings& settings, CloneItem item) {
  switch (item) {
    case CloneItem::kTransparency:
      return passSetting(Clone_caps_set, item, static_cast<double>(settings.transparency));
    case CloneItem::kSize:
      return passSetting(Clone_caps_set, item, static_cast<int32_t>(settings.size));
    case CloneItem::kLockSource:
      return passSetting(Clone_caps_set, item, static_cast<uint8_t>(settings.lockSource));
    case CloneItem::kEllipse:
      return passSetting(Clone_caps_set, item, static_cast<uint8_t>(settings.ellipse));
    case CloneItem::kSoftEdge:
      return passSetting(Clone_caps_set, item, static_cast<uint8_t>(settings.softEdge));
  }
  // Reached only for a value outside the five enumerators, which returns the same -997 the header
  // gives for a refused option.
  return -997;
}

void passCloneSettings(const CloneSettings& settings) {
  for (CloneItem item : {CloneItem::kTransparency, CloneItem::kSize, CloneItem::kLockSource,
                         CloneItem::kEllipse, CloneItem::kSoftEdge})
    passCloneItem(settings, item);
}

ClonePalette::ClonePalette(ovsettings::RegStore& store, PaletteHooks hooks, QWidget* parent)
    : BrushPalette(store, std::move(hooks), parent),
      settings_(CloneSettings::load(store)),
      lock_(new QCheckBox(QStringLiteral("Lock Source Area"), this)),
      soft_edge_(new QCheckBox(QStringLiteral("Soft Edge"), this)),
      ellipse_(new QRadioButton(QStringLiteral("Ellipse"), this)),
      rectangle_(new QRadioButton(QStringLiteral("Rectangle"), this)) {
  setObjectName(QStringLiteral("ClonePalette"));
  setWindowTitle(QStringLiteral("Cloning"));
  passCloneSettings(settings_);

  auto* form = new QGridLayout;
  // The bar's upper end is the stored largest brush size, so with "MaxBrushSize" at 400 the size
  // runs 1 to 400.
  size_ = addBarRow(form, 0, QStringLiteral("Brush Size"), CloneSettings::kMinSize,
                    settings_.maxSize, settings_.size, this);
  transparency_ =
      addBarRow(form, 1, QStringLiteral("Transparency"), CloneSettings::kMinTransparency,
                CloneSettings::kMaxTransparency, settings_.transparency, this);
  form->setColumnStretch(1, 1);
  // These run before the connect calls below, so the starting states reach no handler and nothing
  // is passed a second time.
  lock_->setChecked(settings_.lockSource);
  soft_edge_->setChecked(settings_.softEdge);
  ellipse_->setChecked(settings_.ellipse);
  rectangle_->setChecked(!settings_.ellipse);

  connect(size_.bar, &QSlider::valueChanged, this, [this](int size) {
    settings_.size = size;
    passCloneItem(settings_, CloneItem::kSize);
    tell(hooks_.cursorChanged);
  });
  connect(transparency_.bar, &QSlider::valueChanged, this, [this](int percent) {
    settings_.transparency = percent;
    passCloneItem(settings_, CloneItem::kTransparency);
  });
  connect(lock_, &QCheckBox::toggled, this, [this](bool on) {
    settings_.lockSource = on;
    passCloneItem(settings_, CloneItem::kLockSource);
  });
  connect(soft_edge_, &QCheckBox::toggled, this, [this](bool on) {
    settings_.softEdge = on;
    passCloneItem(settings_, CloneItem::kSoftEdge);
  });
  // Only the ellipse button is wired: checking the rectangle unchecks it, because radio buttons
  // sharing a parent are exclusive, and that toggle stores false.
  connect(ellipse_, &QRadioButton::toggled, this, [this](bool on) {
    settings_.ellipse = on;
    passCloneItem(settings_, CloneItem::kEllipse);
    tell(hooks_.cursorChanged);
  });

  auto* buttons = new QDialogButtonBox(this);
  help_ = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
  close_ = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [] { ovplatform::showHelpPage(kHelpPage); });
  connect(buttons, &QDialogButtonBox::rejected, this, &ClonePalette::reject);

  auto* shapeRow = new QHBoxLayout;
  shapeRow->addWidget(ellipse_);
  shapeRow->addWidget(rectangle_);
  shapeRow->addStretch(1);
  auto* optionRow = new QHBoxLayout;
  optionRow->addWidget(lock_);
  optionRow->addWidget(soft_edge_);
  optionRow->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(shapeRow);
  layout->addLayout(optionRow);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  noDefaultButton();
}

// Only the five "Cloning" values are written; maxSize is read again from "Advanced" on the next
// load.
ClonePalette::~ClonePalette() {
  settings_.save(store_);
}

}  // namespace ovtools
