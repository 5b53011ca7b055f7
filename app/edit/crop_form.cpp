/*
 * Runs the modal crop dialog. A CropPaintBox shows the picture with a rubber-band tracker, and a
 * side panel shows the rectangle in a chosen unit, the aspect settings and the crop buttons.
 * picked_ holds the rectangle in picture pixels and is what the edits, the buttons and the crop
 * use. layout_ converts it to and from the box's coordinates, where tracker_ works. Tracker moves
 * come in through followTracker and typed values through typed; both end in the same display
 * updates. Settings are read from the store on construction and written back in the destructor;
 * "Crop To Selection" stores result_ and accepts.
 */
#include "edit/crop_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "edit/crop_paint_box.h"

namespace ovedit {
namespace {

// A named aspect offered in the "Aspect Presets" menu; its width and height go to choosePreset.
struct Preset {
  const char* name;
  double width;
  double height;
};

constexpr Preset kPresets[] = {
    {"2 x 3", 2, 3}, {"2.5 x 3.5", 2.5, 3.5}, {"3 x 3", 3, 3}, {"3.5 x 5", 3.5, 5},
    {"4 x 4", 4, 4}, {"4 x 5", 4, 5},         {"4 x 6", 4, 6}, {"4 x 7", 4, 7},
    {"5 x 7", 5, 7}, {"8 x 10", 8, 10},
};

// How an edit shows a length in a unit: enough decimals to tell pixels of a common print
// resolution apart, and a step the arrows can nudge by.
struct UnitFormat {
  int decimals;
  double step;
};

// Any unit not listed, pixels included, shows whole numbers stepping by 1.
UnitFormat formatOf(CropUnit unit) {
  switch (unit) {
    case CropUnit::kInches:
    case CropUnit::kCentimeters:
      return {3, 0.01};
    case CropUnit::kMillimeters:
      return {2, 0.1};
    case CropUnit::kPoints:
      return {2, 1};
    case CropUnit::kPixels:
      break;
  }
  return {0, 1};
}

// The window's buttons do not take Enter: it belongs to the edits.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// relayout is not called here. It runs on the box's resized signal, which is what sets layout_ and
// the tracker's bounds.
TCropForm::TCropForm(OV_IMAGE image, QSize size, int dpiX, int dpiY, const QRect& mainGeometry,
                     ovsettings::RegStore& store, QWidget* parent)
    : QDialog(parent),
      picture_(size),
      dpi_x_(dpiX),
      dpi_y_(dpiY),
      store_(store),
      settings_(loadCropSettings(store)) {
  setObjectName(QStringLiteral("TCropForm"));
  setWindowTitle(QStringLiteral("Orvix Viewer 3"));
  setModal(true);
  setSizeGripEnabled(true);

  if (settings_.fixedAspect) tracker_.setFixedAspect(settings_.aspectWidth, settings_.aspectHeight);
  // Both callbacks go to followTracker, which tells a drag in progress from its end by
  // tracker_.tracking().
  tracker_.changed = [this](int code) { followTracker(code); };
  tracker_.finished = [this](int code) { followTracker(code); };
  c_.box = new CropPaintBox(image, tracker_, this);
  connect(c_.box, &CropPaintBox::resized, this, &TCropForm::relayout);
  connect(c_.box, &CropPaintBox::menuRequested, this, &TCropForm::showMenu);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnl_Controls"));
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* side = new QVBoxLayout(panel);
  side->setContentsMargins(0, 0, 0, 0);
  side->addWidget(buildRectangleGroup());
  side->addWidget(buildAspectGroup());
  c_.fitToWindow = new QCheckBox(QStringLiteral("Fit To Window"), panel);
  c_.fitToWindow->setObjectName(QStringLiteral("cb_FitToWindow"));
  connect(c_.fitToWindow, &QCheckBox::toggled, this, &TCropForm::setFitToWindow);
  side->addWidget(c_.fitToWindow);
  side->addStretch(1);
  c_.crop = button(QStringLiteral("Crop To Selection"), "btn_Crop", panel);
  c_.reset = button(QStringLiteral("Reset"), "btn_Reset", panel);
  c_.close = button(QStringLiteral("Close"), "btn_Close", panel);
  connect(c_.crop, &QPushButton::clicked, this, &TCropForm::cropToSelection);
  connect(c_.reset, &QPushButton::clicked, this, &TCropForm::resetRectangle);
  connect(c_.close, &QPushButton::clicked, this, &QDialog::reject);
  side->addWidget(c_.crop);
  auto* lastRow = new QHBoxLayout;
  lastRow->addWidget(c_.reset);
  lastRow->addWidget(c_.close);
  side->addLayout(lastRow);

  auto* columns = new QHBoxLayout(this);
  columns->addWidget(c_.box, 1);
  columns->addWidget(panel);

  // showChoices sets the unit combo first. showUnit then gives each edit its decimals and range
  // before showEdits fills it, so no value is clipped by an earlier range.
  showChoices();
  showUnit();
  updateEnabling();
  if (mainGeometry.isValid()) {
    setGeometry(mainGeometry);
  } else {
    resize(960, 640);
  }
  // Kept so that finalGeometry has an answer before the dialog is ever shown.
  final_geometry_ = geometry();
}

TCropForm::~TCropForm() {
  // hideEvent calls restoreDisplay too; the settings are saved however the dialog ended.
  c_.box->restoreDisplay();
  saveCropSettings(store_, settings_);
}

QWidget* TCropForm::buildRectangleGroup() {
  auto* group = new QGroupBox(QStringLiteral("Crop Rectangle"), this);
  c_.units = new QComboBox(group);
  c_.units->setObjectName(QStringLiteral("cb_Units"));
  c_.units->addItems(cropUnitNames());
  connect(c_.units, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Ignores -1, which a combo reports when it has no current item.
    if (index < 0 || index >= kCropUnitCount) return;
    settings_.unit = static_cast<CropUnit>(index);
    showUnit();
  });
  c_.top = fieldEdit("TopEdit", Field::kTop);
  c_.left = fieldEdit("LeftEdit", Field::kLeft);
  c_.width = fieldEdit("WidthEdit", Field::kWidth);
  c_.height = fieldEdit("HeightEdit", Field::kHeight);
  // Only the left edge edit is filtered; eventFilter turns its Enter into a focus move.
  c_.left->installEventFilter(this);
  auto* form = new QFormLayout(group);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("&Units"), c_.units);
  form->addRow(QStringLiteral("&Top Edge"), c_.top);
  form->addRow(QStringLiteral("&Left Edge"), c_.left);
  form->addRow(QStringLiteral("&Width"), c_.width);
  form->addRow(QStringLiteral("&Height"), c_.height);
  return group;
}

QWidget* TCropForm::buildAspectGroup() {
  auto* group = new QGroupBox(QStringLiteral("Aspect"), this);
  c_.fixedAspect = new QCheckBox(QStringLiteral("Use Fixed Aspect"), group);
  c_.fixedAspect->setObjectName(QStringLiteral("cb_FixedAspect"));
  connect(c_.fixedAspect, &QCheckBox::toggled, this, &TCropForm::setFixedAspect);
  c_.aspectWidth = aspectEdit("AspectWidthEdit", &settings_.aspectWidth);
  c_.aspectHeight = aspectEdit("AspectHeightEdit", &settings_.aspectHeight);

  c_.presets = button(QStringLiteral("Aspect Presets"), "btn_Presets", group);
  auto* presets = new QMenu(c_.presets);
  for (const Preset& preset : kPresets) {
    QAction* action = presets->addAction(QString::fromLatin1(preset.name));
    connect(action, &QAction::triggered, this,
            [this, preset] { choosePreset(preset.width, preset.height); });
  }
  c_.presets->setMenu(presets);
  c_.bestFit = button(QStringLiteral("Best Fit"), "btn_BestFit", group);
  c_.reverse = button(QStringLiteral("&Reverse"), "btn_Reverse", group);
  connect(c_.bestFit, &QPushButton::clicked, this, &TCropForm::bestFit);
  connect(c_.reverse, &QPushButton::clicked, this, &TCropForm::reverseAspect);
  c_.adjustResolution = new QCheckBox(QStringLiteral("Adjust Image Resolution"), group);
  c_.adjustResolution->setObjectName(QStringLiteral("cb_AdjustResolution"));
  connect(c_.adjustResolution, &QCheckBox::toggled, this,
          [this](bool on) { settings_.adjustResolution = on; });

  auto* values = new QFormLayout;
  values->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  values->addRow(QStringLiteral("Aspect Width"), c_.aspectWidth);
  values->addRow(QStringLiteral("Aspect Height"), c_.aspectHeight);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(c_.bestFit);
  buttons->addWidget(c_.reverse);
  auto* rows = new QVBoxLayout(group);
  rows->addWidget(c_.fixedAspect);
  rows->addLayout(values);
  rows->addWidget(c_.presets);
  rows->addLayout(buttons);
  rows->addWidget(c_.adjustResolution);
  return group;
}

QDoubleSpinBox* TCropForm::fieldEdit(const char* name, Field field) {
  auto* edit = new QDoubleSpinBox(this);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAlignment(Qt::AlignRight);
  edit->setMinimumWidth(110);
  // A value counts when it is complete (Enter, leaving the field, the arrows): the digits
  // on their way to it would each move the rectangle, and the picture's edge would clip it.
  edit->setKeyboardTracking(false);
  connect(edit, &QDoubleSpinBox::valueChanged, this, [this, field] { typed(field); });
  return edit;
}

QDoubleSpinBox* TCropForm::aspectEdit(const char* name, double* value) {
  auto* edit = new QDoubleSpinBox(this);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAlignment(Qt::AlignRight);
  edit->setRange(0, 1000);
  edit->setDecimals(2);
  edit->setSingleStep(0.01);
  // Every application of an aspect shrinks the rectangle: only a finished value is applied.
  edit->setKeyboardTracking(false);
  // The lambda writes straight into the settings_ field it was given, aspectWidth or aspectHeight.
  connect(edit, &QDoubleSpinBox::valueChanged, this, [this, value](double v) {
    *value = v;
    applyAspect();
  });
  return edit;
}

QRect TCropForm::finalGeometry() const {
  return isVisible() ? geometry() : final_geometry_;
}

PictureRect TCropForm::rules() const {
  // The tracker's flag decides, so once clearAspect has run the stored aspect numbers are not
  // used.
  if (!tracker_.fixedAspect()) return PictureRect(picture_, 0, 0);
  return PictureRect(picture_, settings_.aspectWidth, settings_.aspectHeight);
}

void TCropForm::relayout() {
  // Rebuilt from the box's size, the picture and the fit choice. The tracker's rectangle is
  // derived from picked_ again, so the selection in picture pixels survives a resize or a fit
  // change.
  layout_ = CropLayout(c_.box->size(), picture_, settings_.fitToWindow);
  tracker_.setBounds(layout_.shown());
  tracker_.setRect(layout_.toBox(picked_));
  c_.box->setPictureRect(layout_.shown());
  c_.box->update();
}

void TCropForm::followTracker(int hitCode) {
  const QRect box = tracker_.rect();
  if (tracker_.empty()) {
    picked_ = QRect();
  } else if (hitCode == TRectTracker::kInterior && !picked_.isEmpty()) {
    // A move keeps the size; only the place comes from the box.
    const QRect at = layout_.toPicture(box);
    // e.g. a 300-wide selection on a 1000-wide picture dragged to x 850 stops at 700, so a move
    // never changes the size.
    picked_.moveTo(std::clamp(at.x(), 0, picture_.width() - picked_.width()),
                   std::clamp(at.y(), 0, picture_.height() - picked_.height()));
  } else {
    // Edge and corner drags go through the aspect rules with the handle's hit code.
    picked_ = rules().keepAspect(layout_.toPicture(box), hitCode);
  }
  // After the drag the outline shows the exact rectangle.
  if (!tracker_.tracking()) tracker_.setRect(layout_.toBox(picked_));
  showEdits();
  updateEnabling();
  c_.box->update();
}

void TCropForm::typed(Field field) {
  // The edits not typed in may show rounded values of a physical unit: the rectangle has
  // them exact.
  const bool had = !picked_.isEmpty();
  // e.g. at 300 dpi a left edge of 301 pixels shows as 1.003 inches. Only the typed field is read
  // back through unitToPixels, so left keeps 301 when the width is typed.
  const auto pixels = [&](Field f, const QDoubleSpinBox* edit, int exact, int dpi) {
    return had && f != field ? exact : unitToPixels(edit->value(), settings_.unit, dpi);
  };
  const int left = pixels(Field::kLeft, c_.left, picked_.x(), dpi_x_);
  const int top = pixels(Field::kTop, c_.top, picked_.y(), dpi_y_);
  const int width = pixels(Field::kWidth, c_.width, picked_.width(), dpi_x_);
  const int height = pixels(Field::kHeight, c_.height, picked_.height(), dpi_y_);
  const std::optional<QRect> rect = typedCropRect(left, top, width, height, picture_);
  // typedCropRect yields nothing for values it rejects. The rectangle then stays as it was, and
  // the edits keep what was typed.
  if (!rect) return;
  // With a selection, a typed width or height moves only the right or bottom edge, through the
  // aspect rules. Without one, the typed rectangle is taken whole.
  if (had && field == Field::kWidth) {
    setSelection(rules().withRightEdge(picked_, rect->x() + rect->width()));
  } else if (had && field == Field::kHeight) {
    setSelection(rules().withBottomEdge(picked_, rect->y() + rect->height()));
  } else {
    setSelection(*rect);
  }
}

void TCropForm::setSelection(const QRect& picked) {
  // An empty rectangle is stored as the null QRect, so every isEmpty() check treats it as no
  // selection.
  picked_ = picked.isEmpty() ? QRect() : picked;
  tracker_.setRect(layout_.toBox(picked_));
  showEdits();
  updateEnabling();
  c_.box->update();
  c_.box->refreshCursor();
}

void TCropForm::showUnit() {
  // Physical units need both resolutions; without them the edits use the pixel format.
  const bool measured = dpi_x_ >= 1 && dpi_y_ >= 1;
  const UnitFormat format = formatOf(measured ? settings_.unit : CropUnit::kPixels);
  const struct {
    QDoubleSpinBox* edit;
    int extent;
    int dpi;
  } edits[] = {{c_.left, picture_.width(), dpi_x_},
               {c_.top, picture_.height(), dpi_y_},
               {c_.width, picture_.width(), dpi_x_},
               {c_.height, picture_.height(), dpi_y_}};
  for (const auto& e : edits) {
    const QSignalBlocker quiet(e.edit);
    e.edit->setDecimals(format.decimals);
    e.edit->setSingleStep(format.step);
    // Each edit's maximum is the picture's extent in the unit, including the left and top edges.
    e.edit->setRange(0, pixelsToUnit(e.extent, settings_.unit, e.dpi));
  }
  showEdits();
}

void TCropForm::showEdits() {
  // No selection shows zero in all four edits.
  const QRect r = picked_.isEmpty() ? QRect(0, 0, 0, 0) : picked_;
  const struct {
    QDoubleSpinBox* edit;
    int pixels;
    int dpi;
  } edits[] = {{c_.left, r.x(), dpi_x_},
               {c_.top, r.y(), dpi_y_},
               {c_.width, r.width(), dpi_x_},
               {c_.height, r.height(), dpi_y_}};
  for (const auto& e : edits) {
    const QSignalBlocker quiet(e.edit);
    e.edit->setValue(pixelsToUnit(e.pixels, settings_.unit, e.dpi));
  }
}

void TCropForm::showChoices() {
  // Blocked so that loading the settings into the controls does not run setFixedAspect,
  // applyAspect or setFitToWindow.
  const QSignalBlocker units(c_.units), fixed(c_.fixedAspect), width(c_.aspectWidth),
      height(c_.aspectHeight), adjust(c_.adjustResolution), fit(c_.fitToWindow);
  c_.units->setCurrentIndex(static_cast<int>(settings_.unit));
  c_.fixedAspect->setChecked(settings_.fixedAspect);
  c_.aspectWidth->setValue(settings_.aspectWidth);
  c_.aspectHeight->setValue(settings_.aspectHeight);
  c_.adjustResolution->setChecked(settings_.adjustResolution);
  c_.fitToWindow->setChecked(settings_.fitToWindow);
}

void TCropForm::updateEnabling() {
  const bool fixed = settings_.fixedAspect;
  // The aspect controls work only with a fixed aspect; crop and reset need a selection.
  for (QWidget* w : std::initializer_list<QWidget*>{c_.aspectWidth, c_.aspectHeight, c_.bestFit,
                                                    c_.reverse, c_.adjustResolution})
    w->setEnabled(fixed);
  c_.crop->setEnabled(!picked_.isEmpty());
  c_.reset->setEnabled(!picked_.isEmpty());
}

void TCropForm::setFixedAspect(bool on) {
  settings_.fixedAspect = on;
  if (on) {
    applyAspect();
  } else {
    // Turning the aspect off leaves picked_ unchanged.
    tracker_.clearAspect();
  }
  updateEnabling();
  c_.box->update();  // the handles a fixed aspect allows differ
  c_.box->refreshCursor();
}

void TCropForm::applyAspect() {
  // Nothing happens until both numbers are positive, e.g. while one edit still reads 0.
  if (!settings_.fixedAspect || !(settings_.aspectWidth > 0 && settings_.aspectHeight > 0)) return;
  tracker_.setFixedAspect(settings_.aspectWidth, settings_.aspectHeight);
  // An existing selection is reshaped to the aspect at once; with none, only the cursor is
  // refreshed for the next drag.
  if (!picked_.isEmpty()) {
    setSelection(rules().withAspect(picked_));
  } else {
    c_.box->refreshCursor();
  }
}

void TCropForm::choosePreset(double width, double height) {
  settings_.aspectWidth = width;
  settings_.aspectHeight = height;
  // A preset also turns the fixed aspect on.
  settings_.fixedAspect = true;
  showChoices();
  applyAspect();
  updateEnabling();
  c_.box->update();
}

void TCropForm::bestFit() {
  if (!tracker_.fixedAspect()) return;
  const QRect fit = rules().bestFit();
  // An empty result leaves the selection as it was.
  if (!fit.isEmpty()) setSelection(fit);
}

void TCropForm::reverseAspect() {
  // e.g. 4 by 6 becomes 6 by 4, and an existing selection is reshaped to match.
  std::swap(settings_.aspectWidth, settings_.aspectHeight);
  showChoices();
  applyAspect();
}

void TCropForm::setFitToWindow(bool on) {
  settings_.fitToWindow = on;
  relayout();
}

void TCropForm::cropToSelection() {
  if (picked_.isEmpty()) return;
  // Qualified to reach the namespace's function of the same name rather than this member.
  result_ = ovedit::cropToSelection(picked_, settings_);
  accept();
}

void TCropForm::resetRectangle() {
  settings_.fixedAspect = false;
  // Reset drops the fixed aspect and turns resolution adjustment back on; the aspect numbers stay.
  settings_.adjustResolution = true;
  tracker_.reset();  // its notification empties the rectangle and the edits
  showChoices();
  updateEnabling();
  c_.box->update();
  c_.box->refreshCursor();
}

void TCropForm::showMenu(QPoint global) {
  QMenu menu(this);
  // Each entry is enabled by the same test that enables its button.
  const auto add = [&](const QString& text, bool enabled, auto slot) {
    QAction* action = menu.addAction(text);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  const bool some = !picked_.isEmpty();
  add(QStringLiteral("Crop To Selection"), some, [this] { cropToSelection(); });
  add(QStringLiteral("Best Fit"), settings_.fixedAspect, [this] { bestFit(); });
  add(QStringLiteral("&Reverse"), settings_.fixedAspect, [this] { reverseAspect(); });
  add(QStringLiteral("Reset"), some, [this] { resetRectangle(); });
  menu.addSeparator();
  // Toggling the check box, rather than calling setFitToWindow, keeps its check in step through
  // its toggled signal.
  QAction* fit = add(QStringLiteral("Fit To Window"), true,
                     [this] { c_.fitToWindow->toggle(); });
  fit->setCheckable(true);
  fit->setChecked(settings_.fitToWindow);
  menu.addSeparator();
  add(QStringLiteral("Close"), true, [this] { reject(); });
  menu.exec(global);
}

void TCropForm::hideEvent(QHideEvent* event) {
  // Saved here so that finalGeometry still answers after the dialog is hidden.
  final_geometry_ = geometry();
  c_.box->restoreDisplay();
  QDialog::hideEvent(event);
}

bool TCropForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == c_.left && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Swallowed so Enter goes no further. The edits take no value while typing, so the focus move
    // is what commits it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();  // leaving the field takes its value
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ovedit
