// "&Screen Capture": the program steps aside, minimised, with an empty clipboard; the first
// picture that reaches the clipboard (from any program's screenshot) is taken into the active
// slot and the program comes back. Using the command again while waiting comes back without
// a picture.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "commands/command_group.h"

namespace ovdocs {

class ScreenCapture : public QObject, public ovcommands::CommandGroup {
  Q_OBJECT

 public:
  // `take` takes the clipboard's picture into the active slot.
  ScreenCapture(QWidget* window, std::function<void()> take, QObject* parent = nullptr);

  // Binds act_tools_screen_capture, checked while waiting.
  void bindTo(ovcommands::CommandSet& commands) override;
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

}  // namespace ovdocs
