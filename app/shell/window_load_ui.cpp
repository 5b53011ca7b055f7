#include "shell/window_load_ui.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>

#include "convert/modified_prompt.h"
#include "documents/image_view.h"
#include "documents/multi_page_dialog.h"
#include "documents/photo_cd_dialog.h"
#include "files/description_commands.h"
#include "shell/status_panels.h"

namespace ovshell {

int WindowLoadUi::pageToOpen(const QString& file, int count, int proposal, bool& dontShow) {
  return pages_.choosePage(file, count, proposal, dontShow);
}

int WindowLoadUi::photoCdResolution(bool& dontShow) {
  return photo_cd_.chooseResolution(dontShow);
}

void WindowLoadUi::setProgress(int percent) {
  // The bar repaints itself at once on a new value: more often than the screen refreshes is
  // work nobody sees, and a short operation's twenty steps would cost it several milliseconds.
  constexpr qint64 kFrameMs = 16;
  if (percent > 0 && status_.inProgress() && bar_drawn_.isValid() && bar_drawn_.elapsed() < kFrameMs)
    return;
  bar_drawn_.start();
  status_.setProgress(percent);
}

bool WindowLoadUi::progressShown() const { return status_.inProgress(); }

void WindowLoadUi::runQueue(int times) {
  // One run handles everything queued, so a run that found nothing ends the loop: running an
  // empty queue again only polls, a cost that adds up over an operation's hundred steps.
  QAbstractEventDispatcher* queue = QAbstractEventDispatcher::instance();
  for (int i = 0; i < times; ++i)
    if (!queue || !queue->processEvents(QEventLoop::AllEvents)) break;
}

bool WindowLoadUi::takeEscape() {
  return std::exchange(escape_, false);
}

void WindowLoadUi::setBusy(bool busy) {
  busy ? QApplication::setOverrideCursor(Qt::WaitCursor) : QApplication::restoreOverrideCursor();
}

void WindowLoadUi::loadFailed(const QString& file, const QString& reason) {
  const QString name = QFileInfo(file).fileName();
  status_.setText(StatusPanels::kHint,
                  reason.isEmpty()
                      ? QStringLiteral("\"%1\" could not be opened.").arg(name)
                      : QStringLiteral("\"%1\" could not be opened: %2").arg(name, reason));
}

void WindowLoadUi::repaint(OV_HWND) {
  view_.invalidate();
}

bool WindowLoadUi::mayLoseChanges(int slot) {
  return ovconvert::mayLoseChanges(slots_[slot].info.fileName,
                                   [this, slot] { return save_as_ && save_as_(slot); });
}

ovdocs::TImageDescription WindowLoadUi::description(const QString& file) {
  return ovfiles::descriptionOf(file);
}

}  // namespace ovshell
