/*
 * Filters every key press in the application down to the main window's Escape and Space handlers.
 */
#include "shell/window_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ovshell {

WindowKeys::WindowKeys(QWidget* window, std::function<void()> escape,
                       std::function<bool(const QWidget*)> space)
    : QObject(window), window_(window), escape_(std::move(escape)), space_(std::move(space)) {
  qApp->installEventFilter(this);
}

WindowKeys::~WindowKeys() {
  qApp->removeEventFilter(this);
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  auto* widget = qobject_cast<QWidget*>(watched);
  QWidget* focus = QApplication::focusWidget();
  // Propagation redelivers a key to each parent; counting only the focus widget, or the window
  // when nothing has focus, makes one press act once.
  const bool first =
      widget && widget->window() == window_ && (focus ? widget == focus : widget == window_);
  if (first && key == Qt::Key_Escape) escape_();
  // Escape is always passed on; Space is swallowed only when `space_` used it.
  return first && key == Qt::Key_Space && space_(focus);
}

}  // namespace ovshell
