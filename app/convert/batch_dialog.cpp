/*
 * Builds the tabbed choice pages and the file list, passes each click to the ovbatch rule
 * functions on `session_.options`, then calls `refresh`, which redraws every derived control from
 * those options. Session signals drive the file marks, labels and progress bar. Changing the depth
 * opens the colour reduction dialog. While a run goes, `setRunning` locks the pages, and both the
 * title bar's close and `done` turn into abort. `RunBatchDialog` keeps the session and the dialog
 * on its stack for one modal opening.
 */
#include "convert/batch_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "batch/choice_rules.h"
#include "convert/save_formats.h"
#include "edit/bar_and_box.h"
#include "edit/reduce_color_dialog.h"
#include "platform/error_texts.h"
#include "platform/message_boxes.h"

namespace ovconvert {
namespace {

using ovbatch::TargetDepth;

// The batch and the edit dialogs list the same dithering methods in the same order.
static_assert(static_cast<int>(ovedit::ReduceMethod::kHalftone) ==
                  static_cast<int>(ovbatch::ReduceMethod::kHalftone) &&
              static_cast<int>(ovedit::ReduceMethod::kPopular) ==
                  static_cast<int>(ovbatch::ReduceMethod::kPopular));

// Red sits in the low byte, green in the next and blue in bits 16 to 23; the top byte is ignored.
// Example: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor fromColourRef(uint32_t c) {
  return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}
// The inverse of `fromColourRef`; alpha is dropped and the top byte is zero.
uint32_t toColourRef(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
         static_cast<uint32_t>(c.blue()) << 16;
}

QIcon swatch(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  QPainter painter(&pixmap);
  painter.setPen(Qt::darkGray);
  // A 16×16 fill with a dark grey outline on its edge pixels, so a colour matching the button's
  // background still shows.
  painter.drawRect(0, 0, 15, 15);
  return QIcon(pixmap);
}

// Any depth other than k1 and k4 gives 8 bits.
int bitsOf(TargetDepth depth) {
  switch (depth) {
    case TargetDepth::k1:
      return 1;
    case TargetDepth::k4:
      return 4;
    default:
      return 8;
  }
}

// The colour reduction dialog of `bits`, showing the reduction chosen last; nothing on Cancel.
std::optional<ovbatch::Reduction> askReductionChoice(int bits, const ovbatch::Reduction& last,
                                                     QWidget* parent) {
  ovedit::ReduceColorDialog dialog(bits, parent);
  const auto wanted = static_cast<ovedit::ReduceMethod>(last.method);
  // Checks each radio in turn until the model reports the wanted method, which relies on each
  // check updating the model.
  for (QRadioButton* item : dialog.items()) {
    item->setChecked(true);
    if (dialog.model().choice().method == wanted) break;
  }
  if (dialog.model().choice().method == wanted) {
    dialog.value()->box()->setValue(last.value);  // the box tells the model
  } else {
    // No radio matched, so the loop left the last one checked; the first method is chosen instead
    // and the stored value is not applied.
    dialog.items().front()->setChecked(true);
  }
  // Cancel or the close button gives nothing, and the caller then cancels the reduction.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const ovedit::ReduceChoice choice = dialog.model().choice();
  return ovbatch::Reduction{static_cast<ovbatch::ReduceMethod>(choice.method), choice.value};
}

QString browseForFolder(const QString& start, QWidget* parent) {
  return QFileDialog::getExistingDirectory(
      parent, QStringLiteral("Select a Folder"), start,
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

std::optional<QColor> chooseColour(const QColor& start, QWidget* parent) {
  const QColor picked = QColorDialog::getColor(start, parent);
  // The colour dialog returns an invalid colour on cancel, which becomes `nullopt` here.
  return picked.isValid() ? std::optional<QColor>(picked) : std::nullopt;
}

}  // namespace

BatchDialog::BatchDialog(BatchSession& session, BatchDialogHooks hooks, QWidget* parent)
    : QDialog(parent),
      session_(session),
      hooks_(std::move(hooks)),
      files_(session.filesToProcess()) {
  setObjectName(QStringLiteral("Tdlg_Batch"));
  setWindowTitle(QStringLiteral("Batch Processing"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // Only missing hooks are filled in, so a caller can supply its own pickers.
  if (!hooks_.pickFolder) hooks_.pickFolder = browseForFolder;
  if (!hooks_.pickColour) hooks_.pickColour = chooseColour;

  c_.pages = new QTabWidget(this);
  c_.pages->addTab(croppingPage(), QStringLiteral("&Cropping"));
  c_.pages->addTab(rotationPage(), QStringLiteral("&Rotation"));
  c_.pages->addTab(resizePage(), QStringLiteral("Resi&ze"));
  c_.pages->addTab(formatPage(), QStringLiteral("Image &Format"));
  // Kept so `process` can return to this page when the optical warning is declined.
  options_page_ = optionsPage();
  c_.pages->addTab(options_page_, QStringLiteral("&Options"));

  auto* top = new QHBoxLayout;
  top->addWidget(c_.pages, 3);
  top->addWidget(filesBox(), 2);

  c_.fileName = new QLabel(this);
  c_.fileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  c_.step = new QLabel(this);
  // Wide enough for a long step text, so the label does not change width during a run.
  c_.step->setMinimumWidth(c_.step->fontMetrics().horizontalAdvance(
      QStringLiteral("Changing Color Depth (000 failed)")));
  c_.step->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* current = new QHBoxLayout;
  current->addWidget(c_.fileName, 1);
  current->addWidget(c_.step);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(current);
  layout->addLayout(buttonRow());
  layout->addWidget(statusBar());

  // `refresh` dereferences controls and labels created by the page builders above, so it must run
  // after them; `setRunning(false)` calls it again.
  connectSession();
  refresh();
  setRunning(false);
}

void BatchDialog::connectSession() {
  connect(&session_, &BatchSession::fileStarted, this, [this](int row) {
    markFile(row, FileMark::kRunning);
    showFile(files_.value(row));
  });
  connect(&session_, &BatchSession::stepShown, this,
          [this](int, const QString& text) { c_.step->setText(text); });
  connect(&session_, &BatchSession::fileFinished, this, [this](int row, bool written) {
    markFile(row, written ? FileMark::kWritten : FileMark::kFailed);
  });
  connect(&session_, &BatchSession::progressChanged, this, [this](int value, int maximum) {
    // A range of 0 to 0 would make the bar show a busy indicator; a maximum of at least 1 keeps it
    // a plain bar.
    c_.progress->setRange(0, std::max(maximum, 1));
    c_.progress->setValue(value);
  });
  connect(&session_, &BatchSession::timesShown, this,
          [this](const QString& remaining, const QString& percent) {
            c_.remaining->setText(remaining);
            c_.percentDone->setText(percent);
          });
  connect(&session_, &BatchSession::finished, this,
          [this](const BatchResult& result) { finished(result); });
}

void BatchDialog::pickFormat(int index) {
  const TargetDepth before = session_.options.format.depth;
  ovbatch::chooseFormat(session_.options.format, index);
  // The reduction dialog appears only when the format change also changed the depth.
  if (session_.options.format.depth != before) askReduction();
  refresh();
}

void BatchDialog::chooseDepth(TargetDepth depth) {
  ovbatch::chooseDepth(session_.options.format, depth);
  // Picking a depth asks for a reduction even when the depth was already chosen.
  askReduction();
  refresh();
}

void BatchDialog::chooseTiffCompression(int compression) {
  const TargetDepth before = session_.options.format.depth;
  ovbatch::chooseTiffCompression(session_.options.format, compression);
  if (session_.options.format.depth != before) askReduction();
  refresh();
}

void BatchDialog::askReduction() {
  ovbatch::FormatOptions& format = session_.options.format;
  ovbatch::Reduction* slot = ovbatch::reductionFor(format, format.depth);
  // A null slot means this depth has no reduction to ask for.
  if (!slot) return;
  refresh();  // the new depth shows under the reduction dialog
  if (const auto chosen = askReductionChoice(bitsOf(format.depth), *slot, this)) {
    *slot = *chosen;
  } else {
    // Cancelling leaves the choice to `cancelReduction` rather than keeping the old reduction.
    ovbatch::cancelReduction(format);
  }
}

void BatchDialog::pickDestination() {
  const QString picked = hooks_.pickFolder(session_.destination(), this);
  // An empty result means the browser was cancelled; nothing changes and nothing is redrawn.
  if (picked.isEmpty()) return;
  // When the session refuses the folder, the error is shown and `refresh` redisplays the
  // destination the session kept.
  if (!session_.setDestination(picked)) ovplatform::ShowErrorText(BatchSession::sameFolderText());
  refresh();
}

void BatchDialog::pickFillColour() {
  ovbatch::ResizeOptions& resize = session_.options.resize;
  // On cancel the fill colour stays as it was.
  if (const auto colour = hooks_.pickColour(fromColourRef(resize.fillColour), this))
    resize.fillColour = toColourRef(*colour);
  refresh();
}

void BatchDialog::additionEdited(const QString& text) {
  if (ovbatch::isAllowedName(text.toStdString())) {
    addition_ = text;
    session_.options.destination.addition = text.toStdString();
    return;
  }
  // Typed or pasted: the text goes back to what it was, the cursor to where the input began.
  const int cursor =
      c_.addition->cursorPosition() - static_cast<int>(text.size() - addition_.size());
  c_.addition->setText(addition_);
  c_.addition->setCursorPosition(std::clamp(cursor, 0, static_cast<int>(addition_.size())));
  ovplatform::ShowProgramError(1002);
}

void BatchDialog::sizeFlagsChanged() {
  // The boxes only count while they are enabled.
  ovbatch::ResizeOptions& resize = session_.options.resize;
  // Only the width-and-height rule uses the two flags; under any other rule both are stored as
  // false, whatever the boxes show.
  const bool counts = resize.rule == ovbatch::SizeRule::kWidthAndHeight;
  resize.fill = counts && c_.fill->isChecked();
  resize.dontExpand = counts && c_.dontExpand->isChecked();
  refresh();
}

void BatchDialog::refresh() {
  const ovbatch::BatchOptions& o = session_.options;
  // `controlState` makes every enabling and caption decision from the options; the lines below
  // only copy them onto the widgets.
  const BatchControlState state = controlState(o);
  crop_top_label_->setEnabled(state.cropTopLeft);
  c_.cropTop->setEnabled(state.cropTopLeft);
  crop_left_label_->setEnabled(state.cropTopLeft);
  c_.cropLeft->setEnabled(state.cropTopLeft);
  c_.cropWidthLabel->setText(state.cropWidthCaption);
  c_.cropHeightLabel->setText(state.cropHeightCaption);

  size_width_label_->setEnabled(state.sizeWidth);
  c_.sizeWidth->setEnabled(state.sizeWidth);
  size_height_label_->setEnabled(state.sizeHeight);
  c_.sizeHeight->setEnabled(state.sizeHeight);
  c_.fill->setEnabled(state.fillAndDontExpand);
  c_.dontExpand->setEnabled(state.fillAndDontExpand);
  c_.fillColour->setEnabled(state.fillColour);
  c_.fillColour->setIcon(swatch(fromColourRef(o.resize.fillColour)));
  c_.methods->setEnabled(state.methods);

  for (size_t i = 0; i < c_.depth.size(); ++i) {
    c_.depth[i]->setEnabled(state.depth);
    // The radio whose index equals the depth's enum value is checked, which relies on the radios
    // following `TargetDepth` order.
    if (static_cast<size_t>(o.format.depth) == i) c_.depth[i]->setChecked(true);
  }
  c_.format->setText(formatPickerItems().value(o.format.formatIndex).trimmed());
  // The JPEG page wins when both flags are set; page 0 shows when neither is.
  format_pages_->setCurrentIndex(state.jpegPage ? 1 : state.tiffPage ? 2 : 0);
  for (size_t i = 0; i < c_.tiff.size(); ++i)
    if (kTiffCompressions[i] == o.format.tiffCompression) c_.tiff[i]->setChecked(true);

  c_.destination->setText(session_.destination());
  c_.destination->setToolTip(session_.destination());
  const bool running = session_.isRunning();
  c_.process->setEnabled(!running && state.process);
  // View Log needs no run in progress, a `showLog` hook and an existing log from an earlier run.
  c_.viewLog->setEnabled(!running && hooks_.showLog && session_.lastLogExists());
}

void BatchDialog::process() {
  using Boxes = ovplatform::MessageBoxes;
  // Any answer other than yes returns to the Options page without starting the run.
  if (session_.needsOpticalWarning() &&
      ovplatform::ask(Boxes::Icon::kWarning, QString::fromLatin1(ovplatform::kErrorCaption),
                      session_.opticalWarningText(),
                      Boxes::Buttons::kOkCancel) != Boxes::Answer::kYes) {
    c_.pages->setCurrentWidget(options_page_);
    return;
  }
  // Every row goes back to waiting and the run labels are cleared before the session starts.
  for (int row = 0; row < c_.files->count(); ++row) markFile(row, FileMark::kWaiting);
  c_.step->clear();
  c_.remaining->clear();
  c_.percentDone->clear();
  showFile({});
  const BatchSession::StartResult result = session_.start();
  if (result == BatchSession::StartResult::kStarted) {
    setRunning(true);
    return;
  }
  const QString problem = BatchSession::startProblemText(result);
  // An empty problem text means the session reported no message for this result.
  if (!problem.isEmpty()) ovplatform::ShowErrorText(problem);
}

void BatchDialog::setRunning(bool on) {
  // The pages are locked so the options cannot change during a run; Abort is the only way out.
  c_.pages->setEnabled(!on);
  c_.help->setEnabled(!on);
  c_.close->setEnabled(!on);
  c_.abort->setEnabled(on);
  if (on) {
    c_.process->setEnabled(false);
    c_.viewLog->setEnabled(false);
    // The hourglass says the window is busy; the arrow over "Abort" says it still listens.
    setCursor(Qt::WaitCursor);
    c_.abort->setCursor(Qt::ArrowCursor);
  } else {
    unsetCursor();
    // The `refresh` call restores Process and View Log, which `setRunning(true)` switched off.
    refresh();
  }
}

void BatchDialog::finished(const BatchResult& result) {
  c_.step->setText(result.failed > 0 ? QStringLiteral("Done (%1 failed)").arg(result.failed)
                                     : QStringLiteral("Done"));
  showFile(QStringLiteral("Freeing Resources!"));
  c_.progress->setValue(0);
  setRunning(false);
  // After one second the total time replaces "Freeing Resources!", unless a new run has started by
  // then.
  QTimer::singleShot(1000, this, [this, total = result.totalTime] {
    if (!session_.isRunning()) showFile(total);
  });
}

void BatchDialog::showFile(const QString& text) {
  file_text_ = text;
  // A label that has not been laid out yet has width 0; the 40-pixel floor still elides the text
  // to something readable.
  const int width = std::max(c_.fileName->width(), 40);
  c_.fileName->setText(c_.fileName->fontMetrics().elidedText(text, Qt::ElideMiddle, width));
  c_.fileName->setToolTip(text);
}

void BatchDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The text is elided again from the full copy, so widening the label brings back the parts that
  // were cut.
  showFile(file_text_);
}

void BatchDialog::closeEvent(QCloseEvent* event) {
  if (session_.isRunning()) {
    // The title bar's close is "Abort" while a run goes.
    session_.abort();
    c_.abort->setEnabled(false);
    // The window stays open until the session reports `finished`.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void BatchDialog::done(int result) {
  // Escape and the Close button also come through here; during a run they abort and leave the
  // dialog open.
  if (session_.isRunning()) {
    session_.abort();
    c_.abort->setEnabled(false);
    return;
  }
  // The session is closed before the dialog's own `done` ends `exec`.
  session_.close();
  QDialog::done(result);
}

void RunBatchDialog(const BatchSourceList& sources, ovsettings::RegStore& store,
                    std::function<void(const QString& logPath, QWidget* parent)> showLog,
                    QWidget* parent) {
  BatchSession session(sources, store);
  BatchDialogHooks hooks;
  hooks.showLog = std::move(showLog);
  // The dialog holds a reference to `session`; being declared later, it is destroyed first.
  BatchDialog dialog(session, std::move(hooks), parent);
  dialog.exec();
}

}  // namespace ovconvert
