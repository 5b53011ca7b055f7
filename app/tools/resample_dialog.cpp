/*
 * Builds the resize/resample dialog's widgets around a ResampleModel and keeps them in step with
 * it. Each numeric box is registered in entries_ with a getter and a setter on the model. A
 * finished entry goes through commit(), which hands the value to the model and then either redraws
 * every control through showModel() or shows refuse()'s message. showModel() writes with signals
 * blocked, so redrawing never re-enters commit(). The unit and filter are loaded from the store in
 * the constructor and written back by the destructor.
 */
#include "tools/resample_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "edit/dialog_parts.h"
#include "settings/reg_store.h"

namespace ovtools {
namespace {

// Help topic 48: the page on changing the picture.
constexpr char kHelpPage[] = "image_commands.html";

// Decimals of the width and height boxes: whole pixels, thousandths of an inch, hundredths of a
// centimetre.
int decimalsOf(SizeUnit unit) {
  switch (unit) {
    case SizeUnit::kPixels: return 0;
    case SizeUnit::kInches: return 3;
    case SizeUnit::kCentimeters: return 2;
    default: return 1;  // millimetres and points
  }
}

// A label whose mnemonic letter moves focus to `buddy`.
QLabel* formLabel(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

// The model is built before any widget so every box can read it; with no store it starts from the
// default unit and filter.
ResampleDialog::ResampleDialog(const ResampleSource& source, ovsettings::RegStore* store,
                               QWidget* parent)
    : QDialog(parent),
      model_(source, store ? loadResampleSettings(*store) : ResampleSettings{}),
      store_(store) {
  setObjectName(QStringLiteral("ResizeDlg"));
  setWindowTitle(ResampleModel::caption());

  // Both group boxes register their entries in entries_; the showModel() call at the end walks all
  // six.
  QWidget* sizes = buildSizeBox();
  QWidget* resolution = buildResolutionBox();
  auto* groups = new QHBoxLayout;
  groups->addWidget(sizes, 1);
  groups->addWidget(resolution, 1);

  resample_ = new QCheckBox(QStringLiteral("Resample Pixels"), this);
  // The returned warning flag is not used here: showModel() recomputes the warning's visibility
  // from the model.
  connect(resample_, &QCheckBox::clicked, this, [this](bool on) {
    model_.setResamplePixels(on);
    showModel();
  });
  filter_ = new QComboBox(this);
  filter_->addItems(ResampleModel::filterNames());
  // A filter change alters nothing else shown, so no redraw follows.
  connect(filter_, &QComboBox::activated, this, [this](int index) { model_.setFilter(index); });
  auto* resampleRow = new QHBoxLayout;
  resampleRow->addWidget(resample_);
  resampleRow->addStretch(1);
  resampleRow->addWidget(formLabel(QStringLiteral("&Filter:"), filter_, this));
  resampleRow->addWidget(filter_);

  warning_ = new QLabel(ResampleModel::depthWarning(), this);
  warning_->setWordWrap(true);
  message_ = new QLabel(this);
  message_->setWordWrap(true);
  message_->setObjectName(QStringLiteral("RefusalMessage"));
  // Hidden until a refusal.
  message_->hide();
  // The warning can only come for pictures of 8 bits or less; only they keep room for it.
  if (source.bitsPerPixel <= 8) {
    // Keeping the hidden warning's space stops the fixed-size dialog from growing and shrinking as
    // Resample Pixels is toggled.
    QSizePolicy keep = warning_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    warning_->setSizePolicy(keep);
  }

  QDialogButtonBox* buttons = ovedit::okCancelHelp(this, kHelpPage);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  reset_ = buttons->addButton(QStringLiteral("Reset"), QDialogButtonBox::ResetRole);
  // Not auto-default, so giving Reset focus does not make Enter press it.
  reset_->setAutoDefault(false);
  // Reset drops any refusal message, since the model again holds the picture's own values.
  connect(reset_, &QPushButton::clicked, this, [this] {
    model_.reset();
    message_->hide();
    showModel();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addLayout(resampleRow);
  layout->addWidget(warning_);
  layout->addWidget(message_);
  layout->addWidget(buttons);
  // The dialog takes its layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Fills every control once the model and all widgets exist.
  showModel();
}

// Only the unit and filter are kept; sizes and resolutions are not stored.
ResampleDialog::~ResampleDialog() {
  if (store_) saveResampleSettings(*store_, model_.settings());
}

QWidget* ResampleDialog::buildSizeBox() {
  auto* group = new QGroupBox(QStringLiteral("Image Size"), this);
  auto* grid = new QGridLayout(group);
  grid->setColumnStretch(1, 1);
  // Each box reads and writes the model through lambdas, so commit() and showModel() treat all six
  // boxes alike.
  QDoubleSpinBox* width = entryBox(
      kWidth, [this] { return model_.width(); }, [this](double v) { return model_.setWidth(v); });
  QDoubleSpinBox* height = entryBox(
      kHeight, [this] { return model_.height(); }, [this](double v) { return model_.setHeight(v); });
  QDoubleSpinBox* widthPercent = entryBox(
      kWidthPercent, [this] { return model_.widthPercent(); },
      [this](double v) { return model_.setWidthPercent(v); });
  QDoubleSpinBox* heightPercent = entryBox(
      kHeightPercent, [this] { return model_.heightPercent(); },
      [this](double v) { return model_.setHeightPercent(v); });
  // Percent boxes show one decimal, up to a million percent; the picture limits are left to the
  // model.
  for (QDoubleSpinBox* percent : {widthPercent, heightPercent}) {
    percent->setDecimals(1);
    percent->setRange(0, 1'000'000);
    percent->setSuffix(QStringLiteral(" %"));
  }
  grid->addWidget(formLabel(QStringLiteral("&Width:"), width, group), 0, 0);
  grid->addWidget(width, 0, 1);
  grid->addWidget(widthPercent, 0, 2);
  // percentButton() looks up the percent entry by id, so the percent boxes must already be
  // registered by entryBox() before it is called.
  grid->addWidget(percentButton(false), 0, 3);
  grid->addWidget(formLabel(QStringLiteral("H&eight:"), height, group), 1, 0);
  grid->addWidget(height, 1, 1);
  grid->addWidget(heightPercent, 1, 2);
  grid->addWidget(percentButton(true), 1, 3);

  unit_ = new QComboBox(group);
  unit_->addItems(ResampleModel::unitNames());
  // A new unit changes the size boxes' numbers and decimals but not the pixels, so the whole
  // dialog is redrawn.
  connect(unit_, &QComboBox::activated, this, [this](int index) {
    model_.setUnit(static_cast<SizeUnit>(index));
    showModel();
  });
  // Shows the size in pixels whatever the unit.
  pixels_ = new QLabel(group);
  pixels_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(formLabel(QStringLiteral("&Unit:"), unit_, group), 2, 0);
  grid->addWidget(unit_, 2, 1);
  grid->addWidget(pixels_, 2, 2, 1, 2);

  maintain_aspect_ = new QCheckBox(QStringLiteral("Maintain Aspect"), group);
  // Only the flag changes; the other side follows on the next size entry.
  connect(maintain_aspect_, &QCheckBox::clicked, this,
          [this](bool on) { model_.setMaintainAspect(on); });
  grid->addWidget(maintain_aspect_, 3, 0, 1, 4);
  grid->setRowStretch(4, 1);
  return group;
}

QWidget* ResampleDialog::buildResolutionBox() {
  auto* group = new QGroupBox(QStringLiteral("Resolution"), this);
  auto* grid = new QGridLayout(group);
  grid->setColumnStretch(1, 1);
  // The model keeps whole dots per inch, so the typed value is rounded with qRound before it is
  // set.
  QDoubleSpinBox* x = entryBox(
      kResolutionX, [this] { return double(model_.resolutionX()); },
      [this](double v) { return model_.setResolutionX(qRound(v)); });
  QDoubleSpinBox* y = entryBox(
      kResolutionY, [this] { return double(model_.resolutionY()); },
      [this](double v) { return model_.setResolutionY(qRound(v)); });
  for (QDoubleSpinBox* box : {x, y}) {
    box->setDecimals(0);
    // The box allows 0 while the model refuses anything below 1, so a 0 reaches refuse() and gets
    // the range message.
    box->setRange(0, ResampleModel::kMaxResolution);
    box->setSuffix(QStringLiteral(" dpi"));
  }
  grid->addWidget(formLabel(QStringLiteral("Hori&zontal:"), x, group), 0, 0);
  grid->addWidget(x, 0, 1);
  grid->addWidget(formLabel(QStringLiteral("&Vertical:"), y, group), 1, 0);
  grid->addWidget(y, 1, 1);

  resolution_aspect_ = new QCheckBox(QStringLiteral("Maintain Resolution Aspect"), group);
  connect(resolution_aspect_, &QCheckBox::clicked, this,
          [this](bool on) { model_.setMaintainResolutionAspect(on); });
  pixel_size_ = new QCheckBox(QStringLiteral("Maintain Pixel Size"), group);
  connect(pixel_size_, &QCheckBox::clicked, this,
          [this](bool on) { model_.setMaintainPixelSize(on); });
  grid->addWidget(resolution_aspect_, 2, 0, 1, 2);
  grid->addWidget(pixel_size_, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
  return group;
}

QDoubleSpinBox* ResampleDialog::entryBox(EntryId id, std::function<double()> value,
                                         std::function<bool(double)> apply) {
  // Creates one numeric box, registers it under `id`, and routes its finished values to commit().
  auto* box = new QDoubleSpinBox(this);
  box->setAlignment(Qt::AlignRight);
  // The range lies far beyond the model's limits, so an oversized value is not clamped by the box
  // but reaches the model and is refused with a message.
  box->setRange(0, 1'000'000'000);
  // Only a finished entry is a value: the other boxes must not follow every keystroke.
  box->setKeyboardTracking(false);
  // Wide enough for a five-digit value with three decimals and the dpi suffix, plus 32 pixels.
  box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000.000 dpi")) + 32);
  // shown stays 0 until showModel() fills it.
  entries_[id] = {box, 0.0, std::move(value), std::move(apply)};
  // With keyboard tracking off, valueChanged fires on Enter, on leaving the box and on arrow
  // steps.
  connect(box, &QDoubleSpinBox::valueChanged, this, [this, id] { commit(id); });
  return box;
}

// Builds the drop-down arrow beside a percent box; each action applies its percent directly, as if
// it had been typed and finished.
QWidget* ResampleDialog::percentButton(bool height) {
  auto* button = new QToolButton(this);
  button->setArrowType(Qt::DownArrow);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  auto* menu = new QMenu(button);
  for (const int percent : ResampleModel::percentChoices()) {
    menu->addAction(QStringLiteral("%1 %").arg(percent), this, [this, height, percent] {
      const EntryId id = height ? kHeightPercent : kWidthPercent;
      // The value goes to the model without passing through the box; on success showModel() puts
      // it there. E.g. 50 on a 4000-pixel-wide picture asks for 2000 pixels.
      if (entries_[id].apply(percent)) {
        message_->hide();
        showModel();
      } else {
        refuse(id);
      }
    });
  }
  button->setMenu(menu);
  // Kept so showModel() can enable the arrow buttons, the menus' parents, together with the
  // percent boxes.
  percent_menus_[height ? 1 : 0] = menu;
  // The box itself offers the same choices on a right click.
  QDoubleSpinBox* box = entries_[height ? kHeightPercent : kWidthPercent].box;
  box->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu pops up at the click point, mapped from the box to screen coordinates.
  connect(box, &QWidget::customContextMenuRequested, menu,
          [box, menu](const QPoint& at) { menu->popup(box->mapToGlobal(at)); });
  return button;
}

bool ResampleDialog::commit(EntryId id) {
  Entry& entry = entries_[id];
  const double typed = entry.box->value();
  // A disabled box, or a value equal to what showModel() last wrote, is nothing new; this also
  // keeps an untouched box from being committed again by accept().
  if (!entry.box->isEnabled() || typed == entry.shown) return true;
  // On refusal the typed value stays in the box and the model is unchanged.
  if (!entry.apply(typed)) {
    refuse(id);
    return false;
  }
  // A good entry clears an earlier refusal and redraws everything, since one entry can move the
  // other side, the percentages and the pixel count.
  message_->hide();
  showModel();
  return true;
}

void ResampleDialog::refuse(EntryId id) {
  const QLocale locale;
  QString text;
  if (id == kResolutionX || id == kResolutionY) {
    const int dpi = qRound(entries_[id].box->value());
    // A dpi within 1 to kMaxResolution was refused only because the resulting size failed the
    // limits; anything else, e.g. 0 or 70000, is out of range.
    text = dpi >= 1 && dpi <= ResampleModel::kMaxResolution
               ? QStringLiteral("At %1 dpi the picture would have too few or too many pixels; "
                                "tick Maintain Pixel Size or choose another resolution.")
                     .arg(dpi)
               : QStringLiteral("The resolution must be 1 to %1 dpi.")
                     .arg(ResampleModel::kMaxResolution);
  } else {
    // Size refusals share one message; the limits are formatted with the locale's digit grouping.
    text = QStringLiteral("Each side must be 1 to %1 pixels, and the picture at most %2 pixels.")
               .arg(locale.toString(ResampleModel::kMaxSide),
                    locale.toString(ResampleModel::kMaxPixels));
  }
  message_->setText(text);
  message_->show();
}

void ResampleDialog::showModel() {
  const int decimals = decimalsOf(model_.unit());
  for (Entry& entry : entries_) {
    // Blocking signals keeps setValue from emitting valueChanged and so re-entering commit().
    const QSignalBlocker quiet(entry.box);
    // Only width and height follow the unit's decimals; percent and resolution boxes keep theirs.
    if (entry.box == entries_[kWidth].box || entry.box == entries_[kHeight].box)
      entry.box->setDecimals(decimals);
    entry.box->setValue(entry.value());
    // Read back after setValue so shown matches the box after rounding to its decimals; e.g.
    // 3.14159 inches becomes 3.142.
    entry.shown = entry.box->value();
  }
  {
    const QSignalBlocker quietUnit(unit_), quietFilter(filter_);
    // The indexes match SizeUnit and the filter numbers because the combo lists come from
    // unitNames() and filterNames() in that order.
    unit_->setCurrentIndex(static_cast<int>(model_.unit()));
    filter_->setCurrentIndex(static_cast<int>(model_.filter()));
  }
  const bool sizes = model_.sizesEnabled();
  // A print size needs a resolution to convert from.
  const bool printable = model_.unit() == SizeUnit::kPixels ||
                         (model_.resolutionX() >= 1 && model_.resolutionY() >= 1);
  // E.g. in inches with no resolution, width and height are disabled while the percent boxes still
  // follow sizesEnabled().
  entries_[kWidth].box->setEnabled(sizes && printable);
  entries_[kHeight].box->setEnabled(sizes && printable);
  entries_[kWidthPercent].box->setEnabled(sizes);
  entries_[kHeightPercent].box->setEnabled(sizes);
  // Each menu's parent is its tool button, so this enables or disables the arrow beside each
  // percent box.
  for (QMenu* menu : percent_menus_) menu->parentWidget()->setEnabled(sizes);
  maintain_aspect_->setChecked(model_.maintainAspect());
  resolution_aspect_->setChecked(model_.maintainResolutionAspect());
  pixel_size_->setChecked(model_.maintainPixelSize());
  resample_->setChecked(model_.resamplePixels());
  filter_->setEnabled(model_.resamplePixels());
  // The depth warning shows only while resampling a picture of 8 bits or less.
  warning_->setVisible(model_.resamplePixels() && model_.source().bitsPerPixel <= 8);
  pixels_->setText(QStringLiteral("%1 × %2 pixels").arg(model_.pixelWidth()).arg(model_.pixelHeight()));
}

void ResampleDialog::accept() {
  // An entry still being typed counts as finished.
  for (Entry& entry : entries_)
    if (entry.box->hasFocus()) entry.box->interpretText();
  // Entries are committed in EntryId order; the first refusal focuses and selects that box and
  // keeps the dialog open, with refuse()'s message already showing.
  for (int i = 0; i < kEntries; ++i) {
    if (!commit(static_cast<EntryId>(i))) {
      entries_[i].box->setFocus();
      entries_[i].box->selectAll();
      return;
    }
  }
  // Reached only when every entry was accepted.
  QDialog::accept();
}

void ResampleDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    const QWidget* focus = focusWidget();
    for (int i = 0; i < kEntries; ++i) {
      QDoubleSpinBox* box = entries_[i].box;
      // isAncestorOf also catches focus held by a child of the box, such as its line edit.
      if (focus == box || box->isAncestorOf(focus)) {
        commit(static_cast<EntryId>(i));
        box->selectAll();
        // Accepting the event keeps QDialog from treating Enter as a press of the default button.
        event->accept();
        return;
      }
    }
  }
  // Other keys, and Enter outside the numeric boxes, keep QDialog's handling.
  QDialog::keyPressEvent(event);
}

}  // namespace ovtools
