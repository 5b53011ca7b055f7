/*
 * Builds the Oil Paint dialog around a reduced copy of the picture, made once in the constructor.
 * Each preview paints a fresh duplicate of that copy with the library's oil paint filter. The
 * library's progress callback carries no context, so a file-level pointer names the previewing
 * dialog. Its reportProgress pumps events, which lets Escape or a click on the bar set cancel_.
 * reduced_ stays unpainted, shown_ is what the panel displays, and the destructor frees both.
 */
#include "tools/oil_paint_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "edit/bar_and_box.h"
#include "edit/dialog_parts.h"
#include "edit/preview_copy.h"
#include "edit/preview_panel.h"
#include "ovengine/ovengine.h"
#include "rasterfx32/rasterfx32.h"

namespace ovtools {
namespace {

constexpr QSize kPanelSize{300, 225};

// The library's progress routine carries no context: the dialog whose preview runs.
OilPaintDialog* g_previewing = nullptr;

// Returns 1 to let the library go on and 0 to stop it; with no previewing dialog it always goes
// on.
int32_t previewProgress(int32_t percent) {
  return !g_previewing || g_previewing->reportProgress(percent) ? 1 : 0;
}

// Zeroes the handle after deleting, so a second call, or a call on a handle never set, does
// nothing.
void deleteImage(OV_IMAGE& image) {
  if (image) IG_image_delete(image);
  image = 0;
}

}  // namespace

OilPaintDialog::OilPaintDialog(OV_IMAGE image, QWidget* parent)
    : QDialog(parent), panel_(new ovedit::PreviewPanel(kPanelSize, this)) {
  setObjectName(QStringLiteral("OilPaintDlg"));
  setWindowTitle(OilPaintModel::caption());

  level_ = new ovedit::BarAndBox(OilPaintModel::kMinLevel, OilPaintModel::kMaxLevel, 1, 0, this);
  level_->setNames(QStringLiteral("Level_Bar"), QStringLiteral("Level_Edit"));
  level_->setTick(10);
  level_->setValue(model_.level());
  connect(level_, &ovedit::BarAndBox::valueChanged, this,
          [this] { model_.setLevel(level_->intValue()); });
  auto* levelLabel = new QLabel(QStringLiteral("Paint &Level"), this);
  levelLabel->setBuddy(level_->box());

  preview_button_ = new QPushButton(QStringLiteral("&Preview"), this);
  preview_button_->setAutoDefault(false);
  connect(preview_button_, &QPushButton::clicked, this, [this] { preview(); });

  hint_ = new QLabel(this);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setTextVisible(false);
  progress_->setCursor(Qt::PointingHandCursor);
  progress_->installEventFilter(this);
  // The dialog keeps its size while the bar comes and goes.
  QSizePolicy keep = progress_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  progress_->setSizePolicy(keep);
  progress_->hide();
  hint_->setMinimumHeight(hint_->fontMetrics().height());

  auto* previewRow = new QHBoxLayout;
  previewRow->addWidget(preview_button_);
  previewRow->addStretch(1);
  auto* values = new QVBoxLayout;
  values->addWidget(levelLabel);
  values->addWidget(level_);
  values->addLayout(previewRow);
  values->addStretch(1);
  values->addWidget(hint_);
  values->addWidget(progress_);

  buttons_ = ovedit::okCancelHelp(this, "effects.html");

  auto* top = new QHBoxLayout;
  top->addWidget(panel_, 0, Qt::AlignTop);
  top->addSpacing(6);
  top->addLayout(values, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons_);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  int32_t width = 0, height = 0;
  if (IG_image_is_valid(image) && IG_image_dimensions_get(image, &width, &height, nullptr) == 0 &&
      IG_image_duplicate(image, &reduced_) == 0 && reduced_) {
    fit_ = OilPaintModel::fitPreview(QSize(width, height), panel_->room());
    // Reduced without interpolation, so the copy keeps the picture's hard edges to paint.
    const bool resized = fit_.size != QSize(width, height);
    // A failed resize or second copy drops both images, so the dialog falls back to no preview at
    // all rather than a half-built one.
    if ((resized && IG_IP_resize(reduced_, fit_.size.width(), fit_.size.height(), 0) != 0) ||
        IG_image_duplicate(reduced_, &shown_) != 0) {
      deleteImage(reduced_);
      deleteImage(shown_);
    }
  }
  // Whichever step failed, its library error is cleared and the fit emptied; the Preview button
  // then stays disabled.
  if (!reduced_) {
    IG_error_clear();
    fit_ = {};
  }
  preview_button_->setEnabled(reduced_ != 0);
  showPreviewImage();
}

OilPaintDialog::~OilPaintDialog() {
  deleteImage(shown_);
  deleteImage(reduced_);
}

void OilPaintDialog::showPreviewImage() {
  panel_->setImage(shown_ ? ovedit::PreviewCopy::render(shown_) : QImage());
}

void OilPaintDialog::setControlsEnabled(bool on) {
  level_->setEnabled(on);
  preview_button_->setEnabled(on);
  buttons_->setEnabled(on);
}

bool OilPaintDialog::preview() {
  if (previewing_ || !reduced_) return false;
  // The brush is read from the level at the moment of the click, before the controls are disabled.
  const uint32_t brush = previewBrush();
  previewing_ = true;
  cancel_ = false;
  hint_->setText(OilPaintModel::cancelHint());
  progress_->setValue(0);
  progress_->show();
  setControlsEnabled(false);
  QApplication::setOverrideCursor(Qt::BusyCursor);  // the bar still takes a click

  OV_IMAGE fresh = 0;
  bool painted = false;
  if (IG_image_duplicate(reduced_, &fresh) == 0 && fresh) {
    // The previous dialog pointer and progress routine are saved and put back afterwards, so
    // whatever was registered before gets its place again.
    OilPaintDialog* const outer = std::exchange(g_previewing, this);
    const RFX_PROGRESS_CB before = PCB_register(previewProgress);
    const int32_t result = OilPaintImage(fresh, nullptr, brush);
    PCB_register(before);
    g_previewing = outer;
    // A cancel set by events pumped in the last progress report still discards the result, even
    // when the library finished.
    painted = result == 0 && !cancel_;
  }
  if (painted) {
    deleteImage(shown_);
    shown_ = fresh;
    showPreviewImage();
  } else {
    deleteImage(fresh);
    IG_error_clear();  // a stopped preview is no error to report later
  }

  progress_->hide();
  hint_->clear();
  QApplication::restoreOverrideCursor();
  setControlsEnabled(true);
  previewing_ = false;
  return painted;
}

bool OilPaintDialog::reportProgress(int percent) {
  // A zero report leaves the bar where it was. processEvents lets Escape and clicks on the bar
  // reach reject and eventFilter while the library runs.
  if (percent > 0) progress_->setValue(percent);
  QApplication::processEvents();
  return !cancel_;
}

void OilPaintDialog::reject() {
  // Mid-preview the dialog stays open; the flag stops the library at its next progress report.
  if (previewing_) {
    cancel_ = true;
    return;
  }
  QDialog::reject();
}

bool OilPaintDialog::eventFilter(QObject* watched, QEvent* event) {
  // A press on the bar during a preview cancels it and is consumed; at other times the bar's
  // events pass on.
  if (watched == progress_ && event->type() == QEvent::MouseButtonPress && previewing_) {
    cancel_ = true;
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ovtools
