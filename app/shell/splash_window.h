// The window shown while the program starts: borderless, centred, above the others, with the
// hourglass; it closes itself after a while and frees itself.
#pragma once

#include <QWidget>

namespace ovshell {

class SplashWindow : public QWidget {
 public:
  explicit SplashWindow(int closeAfterMs);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Shows the splash and paints it at once; it is gone after `closeAfterMs`.
SplashWindow* showSplash(int closeAfterMs);

}  // namespace ovshell
