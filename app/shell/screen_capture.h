// "&Screen Capture": the program steps aside, minimised, with an empty clipboard; the first
// picture that reaches the clipboard (from any program's screenshot) is taken into the active
// slot and the program comes back. Using the command again while waiting comes back without
// a picture.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ovshell {

class ScreenCapture : public QObject {
  Q_OBJECT

 public:
  // `take` takes the clipboard's picture into the active slot.
  ScreenCapture(QWidget* window, std::function<void()> take, QObject* parent = nullptr);

  void toggle();
  bool active() const { return active_; }

 Q_SIGNALS:
  void activeChanged(bool active);

 private:
  void onClipboardChanged();
  void setActive(bool active);
  void restoreWindow();

  QPointer<QWidget> window_;
  std::function<void()> take_;
  bool active_ = false;
};

}  // namespace ovshell
