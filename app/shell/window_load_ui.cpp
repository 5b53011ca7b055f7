#include "shell/window_load_ui.h"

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
  status_.setProgress(percent);
}

bool WindowLoadUi::progressShown() const { return status_.inProgress(); }

void WindowLoadUi::runQueue(int times) {
  for (int i = 0; i < times; ++i) QCoreApplication::processEvents();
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
  view_.viewport()->update();
}

bool WindowLoadUi::mayLoseChanges(int slot) {
  return ovconvert::mayLoseChanges(slots_[slot].info.fileName,
                                   [this, slot] { return save_as_ && save_as_(slot); });
}

ovdocs::TImageDescription WindowLoadUi::description(const QString& file) {
  return ovfiles::descriptionOf(file);
}

}  // namespace ovshell
