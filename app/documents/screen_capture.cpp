/*
 * Waits for a screenshot on the clipboard. toggle() empties the clipboard, starts waiting and
 * minimises the window, or, while already waiting, brings the window back and stops. The first
 * clipboard change that offers something to paste ends the wait the same way and then runs the
 * take callback.
 */
#include "documents/screen_capture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "ovengine/ovengine.h"

namespace ovdocs {

ScreenCapture::ScreenCapture(QWidget* window, std::function<void()> take, QObject* parent)
    : QObject(parent), window_(window), take_(std::move(take)) {
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          &ScreenCapture::onClipboardChanged);
}

void ScreenCapture::bindTo(ovcommands::CommandSet& commands) {
  QAction* action =
      commands.bind(ovcommands::CommandId::act_tools_screen_capture, [this] { toggle(); });
  action->setCheckable(true);
  connect(this, &ScreenCapture::activeChanged, action, &QAction::setChecked);
}

void ScreenCapture::toggle() {
  if (active_) {
    restoreWindow();
    setActive(false);
    return;
  }
  // Emptied first, so that only a picture taken from now on counts.
  QGuiApplication::clipboard()->clear();
  setActive(true);
  if (window_) window_->showMinimized();
}

void ScreenCapture::onClipboardChanged() {
  if (!active_ || !IG_clipboard_paste_available()) return;
  restoreWindow();
  // The wait ends before take_ runs, so the clear below and any clipboard change made while taking
  // are ignored.
  setActive(false);
  take_();
  QGuiApplication::clipboard()->clear();
}

void ScreenCapture::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  Q_EMIT activeChanged(active);
}

void ScreenCapture::restoreWindow() {
  if (!window_) return;
  // Only the minimised flag is cleared, so a maximised state stays.
  window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

}  // namespace ovdocs
