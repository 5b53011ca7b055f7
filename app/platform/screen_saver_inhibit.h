// Keeps the desktop's screen saver and power saving off while a full-screen show runs,
// through the session bus's org.freedesktop.ScreenSaver service. The request lives with the
// program's bus connection: the desktop drops it when the program ends or crashes, so no
// setting of the desktop is ever changed.
#pragma once

#include <QString>

namespace ovplatform {

class ScreenSaverInhibit {
 public:
  ScreenSaverInhibit() = default;
  ScreenSaverInhibit(const ScreenSaverInhibit&) = delete;
  ScreenSaverInhibit& operator=(const ScreenSaverInhibit&) = delete;
  ~ScreenSaverInhibit() { release(); }

  // Asks for the screen saver to stay off; false (and nothing changes) without a session bus
  // or a screen saver service. A second call while active does nothing more.
  bool inhibit(const QString& reason);
  // Gives the request back; nothing when none is held.
  void release();
  bool active() const { return active_; }

 private:
  bool active_ = false;
  quint32 cookie_ = 0;
};

}  // namespace ovplatform
