/*
 * Builds the modal frame-delay dialog: a spin box filled with the image's delay, then OK and
 * Cancel, placed at the stored position on its screen. Every close goes through done, which writes
 * the value on OK and saves the position either way. So editAnimationDelay only has to run the
 * dialog and report how it ended.
 */
#include "documents/animation_delay_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "documents/animation_commands.h"
#include "settings/dialog_position.h"

namespace ovdocs {
namespace {

const ovsettings::DialogPosition kPosition{"Location", "AniDelay_Top", "AniDelay_Left"};

// Uses the primary screen when the widget has none yet, and an empty rect when there is no screen
// at all.
QRect screenOf(const QWidget* widget) {
  QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

AnimationDelayDialog::AnimationDelayDialog(OV_IMAGE image, ovsettings::RegStore& store,
                                           QWidget* parent)
    : QDialog(parent), image_(image), store_(store), delay_(new QSpinBox(this)) {
  setWindowTitle("Animation Frame Delay");
  delay_->setRange(0, kMaxFrameDelayMs);
  // Without an image the box shows the default. The range matches the clamp in animationDelayMs,
  // so any value read fits the box.
  delay_->setValue(image ? animationDelayMs(image) : kDefaultFrameDelayMs);

  auto* field = new QHBoxLayout;
  field->addWidget(delay_);
  field->addWidget(new QLabel("ms", this));
  auto* form = new QFormLayout;
  form->addRow("Frame Delay", field);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // Only after adjustSize does size() give the laid-out size that loadDialogTopLeft places on the
  // screen.
  adjustSize();
  move(ovsettings::loadDialogTopLeft(store_, kPosition, screenOf(this), size()));
}

void AnimationDelayDialog::done(int result) {
  // OK, Cancel and the window's close button all end here. The result of setAnimationDelayMs is
  // not checked, and the position is saved on every exit.
  if (result == Accepted) setAnimationDelayMs(image_, delay_->value());
  ovsettings::saveDialogTopLeft(store_, kPosition, pos());
  QDialog::done(result);
}

bool editAnimationDelay(OV_IMAGE image, ovsettings::RegStore& store, QWidget* parent) {
  AnimationDelayDialog dialog(image, store, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace ovdocs
