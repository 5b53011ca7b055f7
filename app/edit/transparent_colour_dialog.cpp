/*
 * Runs a non-modal window over a TransparentColour. The checkbox switches the transparent display,
 * and Pick Color asks the main window to pick. While picking, the main window calls showHovered as
 * the mouse moves and picked once a colour is chosen. refresh and picked set the checkbox under a
 * QSignalBlocker, so showing the state neither calls setOn again nor emits changed twice.
 */
#include "edit/transparent_colour_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/help_pages.h"

namespace ovedit {
namespace {

// The settings section and keys handed to PlacedDialog for the remembered position.
const ovsettings::DialogPosition kPosition{"Location", "TransColorDlg_Top", "TransColorDlg_Left"};

QLabel* makeSwatch(QWidget* parent) {
  auto* swatch = new QLabel(parent);
  swatch->setFixedSize(40, 24);
  swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
  // Needed so the Window colour set by paint fills the label.
  swatch->setAutoFillBackground(true);
  return swatch;
}

void paint(QLabel* swatch, const OV_RGB& colour) {
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, QColor(colour.r, colour.g, colour.b));
  swatch->setPalette(palette);
}

}  // namespace

TransparentColourDialog::TransparentColourDialog(TransparentColour& colour,
                                                 ovsettings::RegStore* store, QWidget* parent)
    : PlacedDialog(store, kPosition, parent),
      colour_(colour),
      on_(new QCheckBox(QStringLiteral("Display Transparently"), this)),
      pick_(new QPushButton(QStringLiteral("Pick Color"), this)),
      swatch_(makeSwatch(this)),
      text_(new QLabel(this)),
      hovered_swatch_(makeSwatch(this)),
      hovered_text_(new QLabel(this)) {
  setObjectName(QStringLiteral("Tdlg_GetTransparentColor"));
  setWindowTitle(QStringLiteral("Transparent Color"));
  setModal(false);
  // Wide enough for the widest text, 255 in every channel, so the labels keep their width as
  // values change under the fixed-size layout.
  const int textWidth = text_->fontMetrics().horizontalAdvance(QStringLiteral("R: 255 G: 255 B: 255"));
  text_->setMinimumWidth(textWidth);
  hovered_text_->setMinimumWidth(textWidth);

  // Reached only by the user's toggling, since refresh and picked block this box's signals.
  connect(on_, &QCheckBox::toggled, this, [this](bool on) {
    colour_.setOn(on);
    Q_EMIT changed();
  });
  connect(pick_, &QPushButton::clicked, this, [this] {
    // Not blocked: if the box was checked, this calls setOn(false) and emits changed, so the
    // picture is shown without transparency while the user picks.
    on_->setChecked(false);
    Q_EMIT pickRequested();
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
  // Close carries the reject role, so it closes the dialog.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [] { ovplatform::showHelpPage(QStringLiteral("image_commands.html")); });

  auto* grid = new QGridLayout;
  grid->addWidget(swatch_, 0, 0);
  grid->addWidget(text_, 0, 1);
  grid->addWidget(hovered_swatch_, 1, 0);
  grid->addWidget(hovered_text_, 1, 1);
  grid->addWidget(pick_, 1, 2);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(on_);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  refresh();
}

void TransparentColourDialog::refresh() {
  // Reads the colour and its state from the picture again before anything is shown.
  colour_.open();
  // Blocked so setChecked does not call setOn, which would write the state back into the picture.
  const QSignalBlocker quiet(on_);
  on_->setChecked(colour_.on());
  paint(swatch_, colour_.colour());
  text_->setText(TransparentColour::text(colour_.colour()));
  // The hovered swatch starts at the current colour.
  showHovered(colour_.colour());
}

void TransparentColourDialog::showHovered(const OV_RGB& colour) {
  paint(hovered_swatch_, colour);
  hovered_text_->setText(TransparentColour::text(colour));
}

void TransparentColourDialog::picked() {
  // pick has already switched transparency on in the picture, so only the box is updated; changed
  // is emitted once here.
  const QSignalBlocker quiet(on_);
  on_->setChecked(colour_.on());
  paint(swatch_, colour_.colour());
  text_->setText(TransparentColour::text(colour_.colour()));
  Q_EMIT changed();
}

}  // namespace ovedit
