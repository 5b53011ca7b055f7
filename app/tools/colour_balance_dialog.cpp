/*
 * Runs the colour balance dialog. A bar or number box change goes to ColourBalanceModel, and the
 * caps records it returns go to ColorBal_caps_set through pass. showValues then redraws every
 * control from the model, and updatePreview refreshes the display remap. A show made by the
 * program resets the model and the library to zero and previews; done either applies the
 * correction or removes the preview. Signal loops are avoided by blocking bar signals while
 * redrawing and by listening only to user-driven signals on the check box and the radio group.
 */
#include "tools/colour_balance_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "edit/dialog_parts.h"
#include "rasterfx32/rasterfx32.h"

namespace ovtools {
namespace {

// Array positions follow the enum values, so ranges_, colours_ and the name tables are all indexed
// through index().
constexpr std::array kAxes = {BalanceAxis::kCyanRed, BalanceAxis::kMagentaGreen,
                              BalanceAxis::kYellowBlue};
constexpr std::array kRanges = {BalanceRange::kShadows, BalanceRange::kMidtones,
                                BalanceRange::kHighlights};

int index(BalanceAxis axis) { return static_cast<int>(axis); }
int index(BalanceRange range) { return static_cast<int>(range); }

QSlider* valueBar(int limit, QWidget* parent) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  bar->setRange(-limit, limit);
  bar->setPageStep(10);
  // A tick at each end and one in the middle show where 0 lies.
  bar->setTickInterval(limit);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setMinimumWidth(240);
  return bar;
}

QLabel* rowLabel(const QString& text, Qt::Alignment side, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(side | Qt::AlignVCenter);
  return label;
}

}  // namespace

ColourBalanceDialog::ColourBalanceDialog(OV_IMAGE image, OV_HWND window,
                                         std::optional<OV_RECT> selection,
                                         ovsettings::RegStore* store, QWidget* parent)
    : PlacedDialog(store, ColourBalanceModel::position(), parent), image_(image), window_(window),
      model_(selection) {
  setObjectName(QStringLiteral("ColorBalanceDlg"));
  setWindowTitle(ColourBalanceModel::caption());

  levels_label_ = new QLabel(QStringLiteral("Color Levels:"), this);
  levels_label_->installEventFilter(this);

  auto* rangeRow = new QHBoxLayout;
  auto* rangeGroup = new QButtonGroup(this);
  const QStringList rangeNames = ColourBalanceModel::rangeNames();
  for (const BalanceRange range : kRanges) {
    auto* radio = new QRadioButton(rangeNames[index(range)], this);
    // The button id is the range's enum value, which the idClicked handler casts back to a
    // BalanceRange.
    rangeGroup->addButton(radio, index(range));
    rangeRow->addWidget(radio);
    ranges_[index(range)] = radio;
  }
  rangeRow->addStretch(1);
  // Changing range passes nothing to the library; showValues only shows the bar values the model
  // keeps for the newly chosen range.
  connect(rangeGroup, &QButtonGroup::idClicked, this, [this](int id) {
    model_.selectRange(static_cast<BalanceRange>(id));
    showValues();
  });

  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  grid->addWidget(levels_label_, 0, 0, 1, 4);
  grid->addLayout(rangeRow, 1, 1, 1, 3);
  // Indexed by the axis's enum value, so this order must follow BalanceAxis.
  const char* const ends[3][2] = {{"Cyan", "Red"}, {"Magenta", "Green"}, {"Yellow", "Blue"}};
  for (const BalanceAxis axis : kAxes) {
    const int i = index(axis);
    colours_[i] = {valueBar(ColourBalanceModel::kBalanceLimit, this), numberEdit()};
    grid->addWidget(rowLabel(QString::fromLatin1(ends[i][0]), Qt::AlignRight, this), 2 + i, 0);
    grid->addWidget(colours_[i].bar, 2 + i, 1);
    grid->addWidget(rowLabel(QString::fromLatin1(ends[i][1]), Qt::AlignLeft, this), 2 + i, 2);
    grid->addWidget(colours_[i].edit, 2 + i, 3);
    wireColourRow(axis);
  }
  lock_ = new QCheckBox(QStringLiteral("Lock RGB"), this);
  // clicked, unlike toggled, fires only for the user, so showValues setting the box does not call
  // back into the model; the lock affects the next bar move only.
  connect(lock_, &QCheckBox::clicked, this, [this](bool on) { model_.setLockRgb(on); });
  grid->addWidget(lock_, 5, 1);

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  grid->addWidget(line, 6, 0, 1, 4);
  const char* const toneNames[2] = {"Brightness", "Contrast"};
  for (const int tone : {kBrightness, kContrast}) {
    tone_[tone] = {valueBar(ColourBalanceModel::kToneLimit, this), numberEdit()};
    grid->addWidget(rowLabel(QString::fromLatin1(toneNames[tone]), Qt::AlignRight, this),
                    7 + tone, 0);
    grid->addWidget(tone_[tone].bar, 7 + tone, 1);
    grid->addWidget(tone_[tone].edit, 7 + tone, 3);
    wireToneRow(tone);
  }

  toggle_ = new QPushButton(QStringLiteral("Toggle State"), this);
  default_ = new QPushButton(QStringLiteral("Default"), this);
  // Not auto-default, so Enter in a number box does not press Toggle State or Default.
  for (QPushButton* button : {toggle_, default_}) button->setAutoDefault(false);
  connect(toggle_, &QPushButton::clicked, this, [this] { updatePreview(model_.toggleReset()); });
  connect(default_, &QPushButton::clicked, this, [this] {
    resetAll();
    updatePreview(kShowPreview);
  });
  auto* previewRow = new QHBoxLayout;
  previewRow->addWidget(toggle_);
  previewRow->addWidget(default_);
  previewRow->addStretch(1);

  QDialogButtonBox* buttons = ovedit::okCancelHelp(this, "adjustments.html");
  ok_ = buttons->button(QDialogButtonBox::Ok);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(4);
  layout->addLayout(previewRow);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Gives the library and the controls zero values before the first show; showEvent does the same
  // again.
  resetAll();
}

ColourBalanceDialog::~ColourBalanceDialog() {
  if (model_.previewShown()) updatePreview(kRemovePreview);
}

QRadioButton* ColourBalanceDialog::rangeButton(BalanceRange range) const {
  return ranges_[index(range)];
}
QSlider* ColourBalanceDialog::bar(BalanceAxis axis) const { return colours_[index(axis)].bar; }
QLineEdit* ColourBalanceDialog::edit(BalanceAxis axis) const { return colours_[index(axis)].edit; }

QLineEdit* ColourBalanceDialog::numberEdit() {
  auto* edit = new QLineEdit(this);
  edit->setAlignment(Qt::AlignRight);
  edit->setMaxLength(6);
  // Wide enough for six characters such as "-00000", matching the maximum length, plus a margin.
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) + 16);
  // Keys are sifted and double-clicks caught before the box sees them.
  edit->installEventFilter(this);
  return edit;
}

void ColourBalanceDialog::wireEdit(QLineEdit* edit, int limit, std::function<void(int)> typed) {
  // Text that is no number yet ("-", "") leaves the bar where it is.
  connect(edit, &QLineEdit::textEdited, this, [limit, typed](const QString& text) {
    // A typed value beyond the limit reaches the bar already clamped to the limit by parseValue.
    if (const std::optional<int> value = ColourBalanceModel::parseValue(text, limit)) typed(*value);
  });
  // Leaving the box shows the value as the bar holds it ("007" becomes "7").
  connect(edit, &QLineEdit::editingFinished, this, [this] { showValues(); });
}

void ColourBalanceDialog::wireColourRow(BalanceAxis axis) {
  const Row& row = colours_[index(axis)];
  connect(row.bar, &QSlider::valueChanged, this, [this, axis](int v) { moveBar(axis, v); });
  wireEdit(row.edit, ColourBalanceModel::kBalanceLimit,
           [this, axis, edit = row.edit](int v) { moveBar(axis, v, edit); });
}

void ColourBalanceDialog::wireToneRow(int tone) {
  const Row& row = tone_[tone];
  connect(row.bar, &QSlider::valueChanged, this, [this, tone](int v) { setTone(tone, v); });
  wireEdit(row.edit, ColourBalanceModel::kToneLimit,
           [this, tone, edit = row.edit](int v) { setTone(tone, v, edit); });
}

void ColourBalanceDialog::pass(const std::vector<BalanceCaps>& calls) {
  // Calls go out in the model's order, so a reset's table-building call comes after every value it
  // builds from.
  for (const BalanceCaps& call : calls) ColorBal_caps_set(call.type, call.value());
}

void ColourBalanceDialog::showValues(const QLineEdit* typing) {
  const auto show = [typing](const Row& row, int value) {
    // Blocking the bar's signals keeps setValue from re-entering moveBar or setTone.
    const QSignalBlocker quiet(row.bar);
    row.bar->setValue(value);
    if (row.edit != typing) row.edit->setText(ColourBalanceModel::formatValue(value));
  };
  for (const BalanceAxis axis : kAxes) show(colours_[index(axis)], model_.bar(axis));
  show(tone_[kBrightness], model_.brightness());
  show(tone_[kContrast], model_.contrast());
  // setChecked emits no idClicked, so the range handler does not run again.
  ranges_[index(model_.range())]->setChecked(true);
  lock_->setChecked(model_.lockRgb());
}

void ColourBalanceDialog::moveBar(BalanceAxis axis, int position, const QLineEdit* typing) {
  // With Lock RGB on, the model returns three calls, and showValues then moves all three bars.
  pass(model_.moveBar(axis, position));
  showValues(typing);
  updatePreview(kShowPreview);
}

void ColourBalanceDialog::setTone(int tone, int value, const QLineEdit* typing) {
  pass({tone == kBrightness ? model_.setBrightness(value) : model_.setContrast(value)});
  showValues(typing);
  updatePreview(kShowPreview);
}

void ColourBalanceDialog::resetAll() {
  pass(model_.reset());
  showValues();
}

void ColourBalanceDialog::updatePreview(uint8_t reset) {
  // The display update's result goes to the model, whose previewShown the destructor checks.
  model_.previewUpdated(Color_balance_display_update(image_, window_, reset));
}

void ColourBalanceDialog::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, such as a window being restored, so those
  // keep the user's values; only shows made by the program reset them.
  if (!event->spontaneous()) {
    resetAll();
    updatePreview(kShowPreview);
  }
  PlacedDialog::showEvent(event);
}

void ColourBalanceDialog::done(int result) {
  if (result == QDialog::Accepted) {
    // The correction takes the display remap off itself.
    Color_balance_correct(image_, model_.correctRect(), window_);
    // Records 0 as the display result, since the correction has already taken the remap off.
    model_.previewUpdated(0);
  } else {
    updatePreview(kRemovePreview);
  }
  PlacedDialog::done(result);
}

bool ColourBalanceDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == levels_label_) {
      // Double-clicking the levels label zeros the three bars of the current range whatever Lock
      // RGB says; returning true keeps the event from the label.
      pass(model_.zeroBars());
      showValues();
      updatePreview(kShowPreview);
      return true;
    }
    for (const BalanceAxis axis : kAxes)
      if (watched == colours_[index(axis)].edit) {
        // Zeros this row; with Lock RGB on, this zeros all three colour bars of the range.
        // Returning true keeps the double-click from the box.
        moveBar(axis, 0);
        return true;
      }
    for (const int tone : {kBrightness, kContrast})
      if (watched == tone_[tone].edit) {
        setTone(tone, 0);
        return true;
      }
  } else if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
    // Only printable keys are sifted: Tab, Enter, the arrows and Delete keep their work.
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // A printable character the model rejects, such as a letter, is swallowed; digits, '-' and '.'
    // go on to the base filter and the box.
    if (text.size() == 1 && text[0].isPrint() && !ColourBalanceModel::acceptsKey(text[0], false))
      return true;
  }
  return PlacedDialog::eventFilter(watched, event);
}

}  // namespace ovtools
