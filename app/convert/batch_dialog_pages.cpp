// The window's pages, its list of files and its buttons, built from the session's options.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "convert/batch_dialog.h"
#include "convert/save_format_dialog.h"
#include "platform/help_pages.h"

namespace ovconvert {
namespace {

using ovbatch::TargetDepth;

// Upper bound of every pixel spin box built by spinBox, unless the caller passes its own maximum,
// as the percent box does with 10000.
constexpr int kMaxPixels = 65535;

// Looks the icon up by name in the desktop icon theme and falls back to the widget style's
// standard icon when the theme has none, so each button and file mark still gets an icon.
QIcon themed(const QWidget* widget, const char* name, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QString::fromLatin1(name), widget->style()->standardIcon(fallback));
}

// Radio buttons added to `grid` from `row` on, `columns` across; `chosen` hears the position
// of the one the user clicks.
template <size_t N>
std::array<QRadioButton*, N> addRadios(QGridLayout* grid, int row, int columns,
                                       const std::array<const char*, N>& names, QWidget* parent,
                                       std::function<void(int)> chosen) {
  // The group is parented to `parent`, so it lives as long as the page. It makes the buttons
  // exclusive and gives each one its position as its id, which is the value idClicked reports.
  auto* group = new QButtonGroup(parent);
  std::array<QRadioButton*, N> items{};
  for (size_t i = 0; i < N; ++i) {
    const int at = static_cast<int>(i);
    items[i] = new QRadioButton(QString::fromUtf8(names[i]), parent);
    group->addButton(items[i], at);
    // Buttons fill rows left to right. With 6 names and 3 columns, position 4 lands at row + 1,
    // column 1; with 1 column, each button takes a row of its own.
    grid->addWidget(items[i], row + at / columns, at % columns);
  }
  // Only user clicks reach `chosen`. setChecked does not emit idClicked, so when a caller checks
  // the stored choice afterwards, the callback does not run.
  QObject::connect(group, &QButtonGroup::idClicked, parent, std::move(chosen));
  return items;
}

// The range is set before the value, so a stored value outside it is shown clamped. An expected
// width of 0 shows as 1, while the option keeps 0 until the user edits the box.
QSpinBox* spinBox(int minimum, int value, QWidget* parent, std::function<void(int)> changed,
                  int maximum = kMaxPixels) {
  auto* box = new QSpinBox(parent);
  box->setRange(minimum, maximum);
  box->setValue(value);
  box->setAlignment(Qt::AlignRight);
  // Connected after setValue, so building the box writes nothing back into the options.
  QObject::connect(box, &QSpinBox::valueChanged, parent, std::move(changed));
  return box;
}

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // With a buddy, the label's mnemonic moves focus to that field.
  label->setBuddy(buddy);
  return label;
}

// Read-only boxes are drawn in the hint colour, so they do not look like entry fields.
QLineEdit* readOnlyBox(QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setReadOnly(true);
  QPalette hint = box->palette();
  // The colours come from the box's own palette, so they follow the current style.
  hint.setColor(QPalette::Base, hint.color(QPalette::ToolTipBase));
  hint.setColor(QPalette::Text, hint.color(QPalette::ToolTipText));
  box->setPalette(hint);
  return box;
}

}  // namespace

// Each control writes straight into session_.options.crop through the captured reference, so the
// options always match the page and no separate apply step is needed. The reference stays valid
// only while session_ lives.
QWidget* BatchDialog::croppingPage() {
  ovbatch::CropOptions& crop = session_.options.crop;
  auto* page = new QWidget;

  auto* by = new QGroupBox(QStringLiteral(" Crop Imag By "), page);
  c_.cropBy = addRadios<3>(new QGridLayout(by), 0, 1,
                           {"No Cropping", "Location and Size", "Specified Dimensions"}, by,
                           [this, &crop](int i) {
                             // The button's position is cast to CropMode, so the label order must
                             // match that enum's order.
                             crop.mode = static_cast<ovbatch::CropMode>(i);
                             refresh();
                           });
  // The stored mode chooses which button is checked, so it must be one of the first three values
  // of the enum to index the array.
  c_.cropBy[static_cast<size_t>(crop.mode)]->setChecked(true);

  auto* location = new QGroupBox(QStringLiteral(" Crop Location and Size "), page);
  // Number edits only store their value. Mode and centre changes also call refresh().
  c_.cropTop = spinBox(0, crop.top, location, [&crop](int v) { crop.top = v; });
  c_.cropLeft = spinBox(0, crop.left, location, [&crop](int v) { crop.left = v; });
  c_.cropWidth = spinBox(0, crop.width, location, [&crop](int v) { crop.width = v; });
  c_.cropHeight = spinBox(0, crop.height, location, [&crop](int v) { crop.height = v; });
  c_.cropWidthLabel = buddyLabel({}, c_.cropWidth, location);
  c_.cropHeightLabel = buddyLabel({}, c_.cropHeight, location);
  crop_top_label_ = buddyLabel(QStringLiteral("Top"), c_.cropTop, location);
  crop_left_label_ = buddyLabel(QStringLiteral("Left"), c_.cropLeft, location);
  c_.centerCrop = new QCheckBox(QStringLiteral("Center Crop"), location);
  c_.centerCrop->setChecked(crop.center);
  // The box is checked before it is connected, so its starting state causes no write and no
  // refresh.
  connect(c_.centerCrop, &QCheckBox::toggled, this, [this, &crop](bool on) {
    crop.center = on;
    refresh();
  });
  auto* grid = new QGridLayout(location);
  grid->addWidget(crop_top_label_, 0, 0);
  grid->addWidget(c_.cropTop, 0, 1);
  grid->addWidget(crop_left_label_, 0, 2);
  grid->addWidget(c_.cropLeft, 0, 3);
  grid->addWidget(c_.cropWidthLabel, 1, 0);
  grid->addWidget(c_.cropWidth, 1, 1);
  grid->addWidget(c_.cropHeightLabel, 1, 2);
  grid->addWidget(c_.cropHeight, 1, 3);
  grid->addWidget(c_.centerCrop, 2, 0, 1, 4);

  auto* expected = new QGroupBox(QStringLiteral(" Expected Image Size "), page);
  // The expected-size boxes start at 1, while the crop boxes allow 0.
  c_.expectedWidth =
      spinBox(1, crop.expectedWidth, expected, [&crop](int v) { crop.expectedWidth = v; });
  c_.expectedHeight =
      spinBox(1, crop.expectedHeight, expected, [&crop](int v) { crop.expectedHeight = v; });
  auto* sizes = new QGridLayout(expected);
  sizes->addWidget(buddyLabel(QStringLiteral("Width"), c_.expectedWidth, expected), 0, 0);
  sizes->addWidget(c_.expectedWidth, 0, 1);
  sizes->addWidget(buddyLabel(QStringLiteral("Height"), c_.expectedHeight, expected), 0, 2);
  sizes->addWidget(c_.expectedHeight, 0, 3);
  auto* when = new QGridLayout;
  // Three buttons in one row. The choice is stored without a call to refresh().
  c_.cropIf = addRadios<3>(when, 0, 3, {"Minimum", "Maximum", "Crop All"}, expected,
                           [&crop](int i) { crop.cropIf = static_cast<ovbatch::CropIf>(i); });
  c_.cropIf[static_cast<size_t>(crop.cropIf)]->setChecked(true);
  sizes->addLayout(when, 1, 0, 1, 4);

  auto* layout = new QGridLayout(page);
  layout->addWidget(by, 0, 0);
  layout->addWidget(location, 0, 1);
  layout->addWidget(expected, 1, 0, 1, 2);
  // The stretch on the empty third row takes the spare height, so the group boxes keep their
  // natural height at the top.
  layout->setRowStretch(2, 1);
  return page;
}

QWidget* BatchDialog::rotationPage() {
  auto* page = new QWidget;
  auto* by = new QGroupBox(QStringLiteral(" Rotate By "), page);
  c_.rotateBy = addRadios<6>(new QGridLayout(by), 0, 1,
                             {"&No Rotation", "&Rotate 90°", "Rotate 90° &Counterclockwise",
                              "R&otate 180°", "&Horzontal Mirror", "&Vertical Mirror"},
                             by, [this](int i) {
                               // The position is cast to Rotation, so the six labels must stay in
                               // that enum's order.
                               session_.options.rotation = static_cast<ovbatch::Rotation>(i);
                               refresh();
                             });
  c_.rotateBy[static_cast<size_t>(session_.options.rotation)]->setChecked(true);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(by);
  layout->addStretch(1);
  return page;
}

QWidget* BatchDialog::resizePage() {
  ovbatch::ResizeOptions& resize = session_.options.resize;
  auto* page = new QWidget;

  auto* by = new QGroupBox(QStringLiteral(" Resize By "), page);
  c_.resizeBy =
      addRadios<3>(new QGridLayout(by), 0, 3, {"&No Resizing", "&Defined Size", "Per&cent"}, by,
                   [this, &resize](int i) {
                     // The position is cast to ResizeMode; the three buttons share one row because
                     // of the 3 columns.
                     resize.mode = static_cast<ovbatch::ResizeMode>(i);
                     refresh();
                   });
  c_.resizeBy[static_cast<size_t>(resize.mode)]->setChecked(true);

  auto* defined = new QGroupBox(QStringLiteral(" Defined Size (Pixels)"), page);
  auto* grid = new QGridLayout(defined);
  c_.sizeWidth = spinBox(1, resize.width, defined, [&resize](int v) { resize.width = v; });
  c_.sizeHeight = spinBox(1, resize.height, defined, [&resize](int v) { resize.height = v; });
  size_width_label_ = buddyLabel(QStringLiteral("&Width"), c_.sizeWidth, defined);
  size_height_label_ = buddyLabel(QStringLiteral("&Height"), c_.sizeHeight, defined);
  grid->addWidget(size_width_label_, 0, 0);
  grid->addWidget(c_.sizeWidth, 0, 1);
  grid->addWidget(size_height_label_, 0, 2);
  grid->addWidget(c_.sizeHeight, 0, 3);
  auto* rules = new QGridLayout;
  c_.sizeRule =
      addRadios<3>(rules, 0, 3, {"&Use Width && Height", "Maintain W&idth", "Maintain Heigh&t"},
                   defined, [this, &resize](int i) {
                     resize.rule = static_cast<ovbatch::SizeRule>(i);
                     // The size rule, Fill and Don't Expand all go to sizeFlagsChanged() instead
                     // of refresh().
                     sizeFlagsChanged();
                   });
  c_.sizeRule[static_cast<size_t>(resize.rule)]->setChecked(true);
  grid->addLayout(rules, 1, 0, 1, 4);
  c_.fill = new QCheckBox(QStringLiteral("&Fill Unused Area"), defined);
  c_.fill->setChecked(resize.fill);
  c_.fillColour = new QPushButton(QStringLiteral("&Select Color"), defined);
  // With auto-default off, pressing Enter on the page does not open the colour picker.
  c_.fillColour->setAutoDefault(false);
  c_.dontExpand = new QCheckBox(QStringLiteral("Don't Expand &Smaller Images"), defined);
  c_.dontExpand->setChecked(resize.dontExpand);
  // These handlers take no argument, so the checked state is not stored by this lambda.
  connect(c_.fill, &QCheckBox::toggled, this, [this] { sizeFlagsChanged(); });
  connect(c_.dontExpand, &QCheckBox::toggled, this, [this] { sizeFlagsChanged(); });
  connect(c_.fillColour, &QPushButton::clicked, this, [this] { pickFillColour(); });
  auto* fillRow = new QHBoxLayout;
  fillRow->addWidget(c_.fill);
  fillRow->addWidget(c_.fillColour);
  fillRow->addStretch(1);
  grid->addLayout(fillRow, 2, 0, 1, 4);
  grid->addWidget(c_.dontExpand, 3, 0, 1, 4);

  auto* percent = new QGroupBox(QStringLiteral(" Percent "), page);
  // Percent runs from 0 to 10000 instead of the pixel limit.
  c_.percent = spinBox(
      0, resize.percent, percent, [&resize](int v) { resize.percent = v; }, 10000);
  c_.percent->setSuffix(QStringLiteral(" %"));
  auto* percentRow = new QHBoxLayout(percent);
  percentRow->addWidget(c_.percent);
  percentRow->addStretch(1);

  c_.resample = new QCheckBox(QStringLiteral("&Resample Pixels"), page);
  c_.resample->setChecked(resize.resample);
  connect(c_.resample, &QCheckBox::toggled, this, [this, &resize](bool on) {
    resize.resample = on;
    refresh();
  });
  c_.methods = new QListWidget(page);
  c_.methods->addItems({"Nearest Neighbour", "Bilinear", "Hermite (Cubic)", "Bell Filter",
                        "Bi Cubic", "Lanczos 3", "Mitchell Filter"});
  // The filter is stored as a row index, so the seven names must stay in the order the filter
  // numbers expect. The row is set before the connect, so it does not write back.
  c_.methods->setCurrentRow(resize.filter);
  // The width fits the longest name plus both frame edges and an 8-pixel margin.
  c_.methods->setMinimumWidth(c_.methods->sizeHintForColumn(0) + 2 * c_.methods->frameWidth() + 8);
  // The height fits seven rows, one for each filter, so the whole list shows without scrolling.
  c_.methods->setMinimumHeight(7 * c_.methods->sizeHintForRow(0) + 2 * c_.methods->frameWidth());
  connect(c_.methods, &QListWidget::currentRowChanged, this, [&resize](int row) {
    // currentRowChanged reports -1 when no row is current; the guard keeps resize.filter a valid
    // row.
    if (row >= 0) resize.filter = row;
  });

  auto* resample = new QVBoxLayout;
  resample->addWidget(c_.resample);
  resample->addWidget(c_.methods, 1);
  auto* layout = new QGridLayout(page);
  layout->addWidget(by, 0, 0);
  layout->addWidget(defined, 1, 0);
  layout->addWidget(percent, 2, 0);
  layout->addLayout(resample, 0, 1, 3, 1);
  layout->setRowStretch(3, 1);
  return page;
}

QWidget* BatchDialog::formatPage() {
  ovbatch::FormatOptions& format = session_.options.format;
  auto* page = new QWidget;

  auto* depth = new QGroupBox(QStringLiteral(" Color Depth "), page);
  c_.depth = addRadios<5>(
      new QGridLayout(depth), 0, 1,
      {"No Color Depth Change", "1 Bit Per Pixel ( B && W )", "4 Bits Per Pixel  ( 16 Colors )",
       "8 Bits Per Pixel ( 256 Colors )", "24 Bits Per Pixel ( True Color )"},
      depth, [this](int i) { chooseDepth(static_cast<TargetDepth>(i)); });

  auto* options = new QGroupBox(QStringLiteral(" Options "), page);
  c_.format = readOnlyBox(options);
  // The minimum width fits the sample format name plus 16 pixels.
  c_.format->setMinimumWidth(
      c_.format->fontMetrics().horizontalAdvance(QStringLiteral("Windows Meta File Format")) + 16);
  c_.formatButton = new QToolButton(options);
  c_.formatButton->setText(QStringLiteral("..."));
  c_.formatButton->setToolTip(QStringLiteral("Choose the format to convert to"));
  connect(c_.formatButton, &QToolButton::clicked, this, [this] {
    // The picker opens on the current format index, and pickFormat() runs only when the user makes
    // a choice.
    if (const auto picked = AskSaveFormat(session_.options.format.formatIndex, this))
      pickFormat(picked->index);
  });
  c_.grayscale = new QCheckBox(QStringLiteral("Convert Image To Grayscale"), options);
  c_.grayscale->setChecked(format.grayscale);
  connect(c_.grayscale, &QCheckBox::toggled, this, [this, &format](bool on) {
    format.grayscale = on;
    refresh();
  });
  c_.keepLowerDepths = new QCheckBox(QStringLiteral("Don't Increase Lower Bit Depths"), options);
  c_.keepLowerDepths->setChecked(format.keepLowerDepths);
  connect(c_.keepLowerDepths, &QCheckBox::toggled, this,
          [&format](bool on) { format.keepLowerDepths = on; });
  auto* formatRow = new QHBoxLayout;
  formatRow->addWidget(c_.format, 1);
  formatRow->addWidget(c_.formatButton);
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(
      buddyLabel(QStringLiteral("Conversion Format"), c_.formatButton, options));
  optionsLayout->addLayout(formatRow);
  optionsLayout->addWidget(c_.grayscale);
  optionsLayout->addWidget(c_.keepLowerDepths);
  optionsLayout->addStretch(1);

  // Created without a parent; adding it to the stack below reparents it.
  c_.jpegPage = new QGroupBox(QStringLiteral("JPG Compression "));
  c_.quality = new QSlider(Qt::Horizontal, c_.jpegPage);
  c_.quality->setRange(1, 100);
  c_.quality->setValue(format.jpegQuality);
  c_.quality->setTickPosition(QSlider::TicksBelow);
  c_.quality->setTickInterval(10);
  c_.qualityValue = readOnlyBox(c_.jpegPage);
  // The number is set here once, because valueChanged fires only on later moves of the slider.
  c_.qualityValue->setText(QString::number(format.jpegQuality));
  c_.qualityValue->setAlignment(Qt::AlignRight);
  c_.qualityValue->setFixedWidth(
      c_.qualityValue->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
  connect(c_.quality, &QSlider::valueChanged, this, [this, &format](int value) {
    format.jpegQuality = value;
    c_.qualityValue->setText(QString::number(value));
  });
  auto* jpeg = new QHBoxLayout(c_.jpegPage);
  jpeg->addWidget(c_.quality, 1);
  jpeg->addWidget(c_.qualityValue);

  c_.tiffPage = new QGroupBox(QStringLiteral("  TIFF Save Compression  "));
  c_.tiff = addRadios<6>(
      new QGridLayout(c_.tiffPage), 0, 3,
      {"&None", "&LZW", "&Packbits", "&CCITT 3", "CCITT 3  2&D", "CCITT &4"}, c_.tiffPage,
      [this](int i) { chooseTiffCompression(kTiffCompressions[static_cast<size_t>(i)]); });

  // Only one of the two shows; the stack keeps the page's layout still as they change.
  format_pages_ = new QStackedWidget(page);
  // Stack indices are 0 for an empty page, 1 for JPEG and 2 for TIFF; code that switches the stack
  // must use this order.
  format_pages_->addWidget(new QWidget);
  format_pages_->addWidget(c_.jpegPage);
  format_pages_->addWidget(c_.tiffPage);

  auto* layout = new QGridLayout(page);
  layout->addWidget(depth, 0, 0);
  layout->addWidget(options, 0, 1);
  layout->addWidget(format_pages_, 1, 0, 1, 2);
  layout->setRowStretch(2, 1);
  return page;
}

QWidget* BatchDialog::optionsPage() {
  ovbatch::DestinationOptions& destination = session_.options.destination;
  auto* page = new QWidget;

  // The source folder comes from the session; the tooltip repeats it.
  c_.source = new QLabel(session_.sourceFolder(), page);
  c_.source->setTextInteractionFlags(Qt::TextSelectableByMouse);
  c_.source->setToolTip(session_.sourceFolder());
  auto* sourceIcon = new QLabel(page);
  sourceIcon->setPixmap(themed(this, "folder", QStyle::SP_DirIcon).pixmap(16, 16));
  auto* sourceRow = new QHBoxLayout;
  sourceRow->addWidget(new QLabel(QStringLiteral("Source"), page));
  sourceRow->addSpacing(6);
  sourceRow->addWidget(sourceIcon);
  sourceRow->addWidget(c_.source, 1);

  auto* group = new QGroupBox(QStringLiteral(" Destination Options"), page);
  c_.destination = readOnlyBox(group);
  c_.destination->setMinimumWidth(280);
  c_.destinationButton = new QToolButton(group);
  c_.destinationButton->setText(QStringLiteral("..."));
  c_.destinationButton->setIcon(themed(this, "folder-open", QStyle::SP_DirOpenIcon));
  c_.destinationButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  c_.destinationButton->setToolTip(QStringLiteral("Choose the destination folder"));
  connect(c_.destinationButton, &QToolButton::clicked, this, [this] { pickDestination(); });
  c_.addition = new QLineEdit(QString::fromStdString(destination.addition), group);
  // addition_ keeps the starting text. textEdited fires only when the user types, so setText calls
  // never reach additionEdited().
  addition_ = c_.addition->text();
  connect(c_.addition, &QLineEdit::textEdited, this,
          [this](const QString& t) { additionEdited(t); });
  c_.additionBefore = new QCheckBox(QStringLiteral("Add Before Name"), group);
  c_.additionBefore->setChecked(destination.additionBefore);
  connect(c_.additionBefore, &QCheckBox::toggled, this,
          [&destination](bool on) { destination.additionBefore = on; });
  c_.overwrite = new QCheckBox(QStringLiteral("Overwrite if file exists"), group);
  c_.overwrite->setChecked(destination.overwrite);
  connect(c_.overwrite, &QCheckBox::toggled, this,
          [&destination](bool on) { destination.overwrite = on; });
  auto* destinationRow = new QHBoxLayout;
  destinationRow->addWidget(c_.destination, 1);
  destinationRow->addWidget(c_.destinationButton);
  auto* grid = new QVBoxLayout(group);
  grid->addWidget(buddyLabel(QStringLiteral("Destination"), c_.destinationButton, group));
  grid->addLayout(destinationRow);
  grid->addWidget(buddyLabel(QStringLiteral("Add to destination filename"), c_.addition, group));
  grid->addWidget(c_.addition);
  grid->addWidget(c_.additionBefore);
  grid->addWidget(c_.overwrite);

  c_.includeLog = new QCheckBox(QStringLiteral("Include Log File"), page);
  // Starts from the session's flag, which the session read from settings with a default of true.
  c_.includeLog->setChecked(session_.includeLog());
  connect(c_.includeLog, &QCheckBox::toggled, this,
          [this](bool on) { session_.setIncludeLog(on); });

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(sourceRow);
  layout->addWidget(group);
  layout->addWidget(c_.includeLog);
  layout->addStretch(1);
  return page;
}

QWidget* BatchDialog::filesBox() {
  // The count in the title is the size of files_ when the box is built.
  auto* box = new QGroupBox(QStringLiteral(" Files to Process (%1) ").arg(files_.size()), this);
  c_.files = new QListWidget(box);
  c_.files->setSelectionMode(QAbstractItemView::NoSelection);
  c_.files->setMinimumWidth(220);
  const QDir folder(session_.sourceFolder());
  for (const QString& file : std::as_const(files_)) {
    // Items show paths relative to the source folder, so "/pics/a/b.png" under "/pics" shows as
    // "a/b.png"; the tooltip keeps the full path.
    auto* item = new QListWidgetItem(folder.relativeFilePath(file), c_.files);
    item->setToolTip(file);
  }
  // Each row gets a stored kWaiting mark, so fileMark() reads a real value from the start.
  for (int row = 0; row < c_.files->count(); ++row) markFile(row, FileMark::kWaiting);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(c_.files);
  return box;
}

QLayout* BatchDialog::buttonRow() {
  // Buttons get auto-default off, so only Process, made the default below, answers Enter.
  auto button = [this](const QString& text, const char* icon, QStyle::StandardPixmap fallback) {
    auto* b = new QPushButton(themed(this, icon, fallback), text, this);
    b->setAutoDefault(false);
    return b;
  };
  c_.process = button(QStringLiteral("Process"), "system-run", QStyle::SP_MediaPlay);
  c_.process->setDefault(true);
  c_.abort = button(QStringLiteral("Abort"), "process-stop", QStyle::SP_BrowserStop);
  c_.viewLog =
      button(QStringLiteral("View Log"), "text-x-generic", QStyle::SP_FileDialogDetailedView);
  c_.close = button(QStringLiteral("&Close"), "window-close", QStyle::SP_DialogCloseButton);
  c_.help = button(QStringLiteral("Help"), "help-contents", QStyle::SP_DialogHelpButton);
  connect(c_.process, &QPushButton::clicked, this, [this] { process(); });
  connect(c_.abort, &QPushButton::clicked, this, [this] {
    session_.abort();
    // Abort disables itself after one press; session_.abort() acts only while a run is going.
    c_.abort->setEnabled(false);
  });
  connect(c_.viewLog, &QPushButton::clicked, this, [this] {
    // Does nothing unless the showLog hook is set and the last log file still exists.
    if (hooks_.showLog && session_.lastLogExists()) hooks_.showLog(session_.lastLogPath(), this);
  });
  // Close ends the dialog with Accepted.
  connect(c_.close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(c_.help, &QPushButton::clicked, this, [this] { ovplatform::showHelpPage(helpPage()); });
  auto* row = new QHBoxLayout;
  row->addWidget(c_.process);
  row->addWidget(c_.abort);
  row->addWidget(c_.viewLog);
  row->addStretch(1);
  row->addWidget(c_.close);
  row->addWidget(c_.help);
  return row;
}

QWidget* BatchDialog::statusBar() {
  auto* bar = new QStatusBar(this);
  bar->setSizeGripEnabled(false);
  c_.remaining = new QLabel(bar);
  // The minimum widths come from sample text of the widest expected size, so the status texts fit
  // without the bar changing layout.
  c_.remaining->setMinimumWidth(c_.remaining->fontMetrics().horizontalAdvance(
      QStringLiteral("Estimated Time Remaining 000 Min. 00 Sec.")));
  c_.percentDone = new QLabel(bar);
  c_.percentDone->setMinimumWidth(
      c_.percentDone->fontMetrics().horizontalAdvance(QStringLiteral("000 %")) + 8);
  c_.percentDone->setAlignment(Qt::AlignCenter);
  c_.progress = new QProgressBar(bar);
  c_.progress->setTextVisible(false);
  // A range of 0..1 with a value of 0 shows an empty bar with no busy animation.
  c_.progress->setRange(0, 1);
  c_.progress->setValue(0);
  // Stretch factors 2 and 3 split the spare width between the time label and the bar.
  bar->addWidget(c_.remaining, 2);
  bar->addWidget(c_.percentDone);
  bar->addWidget(c_.progress, 3);
  return bar;
}

// One help file per tab, in tab order. The clamp keeps the index inside the five entries: -1 with
// no current tab gives the cropping page, and any index above 4 gives the options page.
QString BatchDialog::helpPage() const {
  static const char* const kPages[] = {"batch_cropping.html", "batch_rotation.html",
                                       "batch_resize.html", "batch_format.html",
                                       "batch_options.html"};
  const int page = std::clamp(c_.pages->currentIndex(), 0, 4);
  return QString::fromLatin1(kPages[page]);
}

// The mark is stored in the item's UserRole so fileMark() can read it back, and the icon shows it.
// A row with no item is ignored.
void BatchDialog::markFile(int row, FileMark mark) {
  QListWidgetItem* item = c_.files->item(row);
  if (!item) return;
  item->setData(Qt::UserRole, static_cast<int>(mark));
  switch (mark) {
    case FileMark::kWaiting:
      item->setIcon(themed(this, "image-x-generic", QStyle::SP_FileIcon));
      break;
    case FileMark::kRunning:
      item->setIcon(themed(this, "media-playback-start", QStyle::SP_ArrowRight));
      // Only the running file is scrolled into view, so the list follows the run.
      c_.files->scrollToItem(item);
      break;
    case FileMark::kWritten:
      item->setIcon(themed(this, "emblem-ok", QStyle::SP_DialogApplyButton));
      break;
    case FileMark::kFailed:
      item->setIcon(themed(this, "dialog-error", QStyle::SP_MessageBoxCritical));
      break;
  }
}

// A row that does not exist reads as kWaiting.
BatchDialog::FileMark BatchDialog::fileMark(int row) const {
  const QListWidgetItem* item = c_.files->item(row);
  return item ? static_cast<FileMark>(item->data(Qt::UserRole).toInt()) : FileMark::kWaiting;
}
}  // namespace ovconvert
