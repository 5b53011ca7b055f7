// The keys the main window sees before its controls, also while a load keeps the event queue
// running: Escape, and Space for the full screen view. Only a key's first delivery counts (to
// the focus widget, or the window when nothing has the focus), not the passes up through the
// parents, nor keys meant for other windows.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace ovshell {

class WindowKeys : public QObject {
 public:
  // `space` is told the focus widget and says whether it used the key.
  WindowKeys(QWidget* window, std::function<void()> escape,
             std::function<bool(const QWidget* focus)> space);
  ~WindowKeys() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::function<void()> escape_;
  std::function<bool(const QWidget*)> space_;
};

}  // namespace ovshell
