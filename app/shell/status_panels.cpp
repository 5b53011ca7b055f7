/*
 * Creates the five labels and the progress bar once and keeps raw pointers to them, while the
 * status bar owns them once they are added.
 */
#include "shell/status_panels.h"

namespace ovshell {

StatusPanels::StatusPanels(QStatusBar* bar) {
  bar->setObjectName(QStringLiteral("StatusBar1"));
  const int widths[5] = {0, 90, 90, 100, 150};
  for (int i = 0; i < 5; ++i) {
    panels_[i] = new QLabel;
    if (widths[i] > 0) panels_[i]->setFixedWidth(widths[i]);
    // Stretch 1 on the zero-width panel makes it take the space the fixed panels leave.
    bar->addWidget(panels_[i], widths[i] > 0 ? 0 : 1);
  }
  progress_ = new QProgressBar;
  progress_->setFixedWidth(140);
  progress_->setRange(0, 100);
  progress_->hide();
  bar->addPermanentWidget(progress_);
}

QString StatusPanels::text(int panel) const {
  // An index outside 0 to 4 gives an empty string.
  return panel >= 0 && panel < 5 ? panels_[panel]->text() : QString();
}

void StatusPanels::setProgress(int percent) {
  progress_->setVisible(percent > 0);
  progress_->setValue(percent);
}

bool StatusPanels::inProgress() const { return !progress_->isHidden() && progress_->value() > 0; }

}  // namespace ovshell
