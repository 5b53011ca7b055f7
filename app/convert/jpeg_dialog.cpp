/*
 * Builds "JPG Save Properties" around a JpegQuality that holds all the state. The slider and the
 * number box each pass their changes to it, and showQuality writes the result back to both. Key
 * presses in the box are filtered through eventFilter. done() hands the final choice to the rules,
 * and AskJpegQuality runs the dialog modally and reads the copy box.
 */
#include "convert/jpeg_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/help_pages.h"

namespace ovconvert {

JpegDialog::JpegDialog(ovsettings::RegStore& store, QWidget* parent, bool offerCopy)
    : QDialog(parent),
      quality_(store),
      bar_(new QSlider(Qt::Horizontal, this)),
      box_(new QLineEdit(this)),
      save_default_(new QCheckBox(QStringLiteral("Save As Default Value"), this)) {
  setObjectName(QStringLiteral("TJPG_Prop"));
  setWindowTitle(QStringLiteral("JPG Save Properties"));
  bar_->setObjectName(QStringLiteral("jpgQuality"));
  bar_->setRange(0, 100);
  bar_->setTickInterval(10);
  bar_->setTickPosition(QSlider::TicksBelow);
  bar_->setMinimumWidth(260);
  bar_->setToolTip(QStringLiteral("0 = Smaller File  100 = Better Image Quality"));
  box_->setObjectName(QStringLiteral("edt_JPEG"));
  box_->setMaxLength(3);
  box_->setAlignment(Qt::AlignRight);
  // The width fits four digit advances plus margin, which is enough for the three characters the
  // box takes.
  box_->setFixedWidth(box_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
  // The filter sees key presses before the line edit does, so refused characters never reach it.
  box_->installEventFilter(this);
  save_default_->setObjectName(QStringLiteral("cb_SaveDefault"));

  auto* group = new QGroupBox(QStringLiteral("Quality"), this);
  auto* grid = new QGridLayout(group);
  grid->addWidget(bar_, 0, 0, 1, 2);
  grid->addWidget(box_, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Smaller file"), group), 1, 0, Qt::AlignLeft);
  grid->addWidget(new QLabel(QStringLiteral("Better image"), group), 1, 1, Qt::AlignRight);

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  buttons->button(QDialogButtonBox::Ok)
      ->setToolTip(QStringLiteral("Save File With Current Settings"));
  buttons->button(QDialogButtonBox::Cancel)->setToolTip(QStringLiteral("Don't Save File"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [] { ovplatform::showHelpPage(QStringLiteral("saving.html")); });

  auto* layout = new QVBoxLayout(this);
  if (offerCopy) {
    keep_original_ =
        new QCheckBox(QStringLiteral("Keep original JPEG data (no recompression)"), this);
    keep_original_->setToolTip(QStringLiteral("Copy the file as it is: no quality is lost"));
    // A copy has no quality of its own.
    connect(keep_original_, &QCheckBox::toggled, group, &QWidget::setDisabled);
    layout->addWidget(keep_original_);
  }
  layout->addWidget(group);
  layout->addWidget(save_default_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The stored default is shown before any connection exists, so setting it fires no handler.
  showQuality(quality_);
  connect(bar_, &QSlider::valueChanged, this, [this](int position) {
    // Returns when the rules already hold this position and this text, so the box is not rewritten
    // for nothing.
    if (position == quality_.bar() && box_->text() == quality_.text()) return;
    quality_.setBar(position);
    showQuality(quality_);
  });
  // textEdited fires only for the user's typing, not for setText in showQuality, so the two
  // handlers do not feed each other.
  connect(box_, &QLineEdit::textEdited, this, [this](const QString& text) {
    quality_.setText(text);
    showQuality(quality_);
  });
  // Runs on Return or loss of focus. Example: "250" becomes "100" and the bar moves to 100.
  connect(box_, &QLineEdit::editingFinished, this, [this] {
    quality_.leaveText();
    showQuality(quality_);
  });
  connect(save_default_, &QCheckBox::toggled, this,
          [this](bool on) { quality_.setSaveAsDefault(on); });
}

void JpegDialog::showQuality(const JpegQuality& quality) {
  // The blocker keeps setValue from re-entering the valueChanged handler. The box is rewritten
  // only when its text differs, so typing is not disturbed.
  const QSignalBlocker quiet(bar_);
  bar_->setValue(quality.bar());
  if (box_->text() != quality.text()) box_->setText(quality.text());
}

bool JpegDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Moving and editing keys pass; of the characters, only digits and "." go in.
    if (!typed.isEmpty() && typed[0].isPrint() &&
        !JpegQuality::acceptsKey(typed[0], key->key() == Qt::Key_Backspace))
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

void JpegDialog::done(int result) {
  // leaveText runs first so that text still in the box, such as "250" typed just before OK, is
  // clamped before close() stores or applies the bar.
  quality_.leaveText();
  quality_.close(result == Accepted);
  QDialog::done(result);
}

bool AskJpegQuality(ovsettings::RegStore& store, QWidget* parent, JpegCopy* copy) {
  JpegDialog dialog(store, parent, copy && copy->offered);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // `chosen` is true only with OK and a ticked copy box; it stays false when no copy box was made.
  if (copy) copy->chosen = ok && dialog.keepOriginalBox() && dialog.keepOriginalBox()->isChecked();
  return ok;
}

}  // namespace ovconvert
