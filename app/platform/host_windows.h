// The host table's window role over Qt widgets: windows, device contexts and the mouse. A
// window is a number handed out here; its device context draws on the widget's backing image,
// which the widget paints from. While the mouse is captured, the window's mouse events are
// queued as mouse messages and taken in order by wait_mouse, which runs a nested event loop;
// a window that goes away ends the wait.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <map>

#include "ovengine/ov_host.h"

namespace ovplatform {

class HostWindows : public QObject {
 public:
  HostWindows() = default;
  ~HostWindows() override;
  HostWindows(const HostWindows&) = delete;
  HostWindows& operator=(const HostWindows&) = delete;

  // Sets this role's entries of `table`, whose context is a HostRoles naming this object.
  static void fillTable(OV_HOST& table);

  // A window for `widget`; `backing` (owned by the widget, may be null) is what its device
  // context draws on.
  OV_HWND add(QWidget* widget, QImage* backing);
  void remove(OV_HWND window);
  QWidget* widget(OV_HWND window) const;

  bool clientRect(OV_HWND window, OV_RECT& rect) const;
  OV_DC* dc(OV_HWND window);
  void invalidate(OV_HWND window, const OV_RECT* rect);
  void update(OV_HWND window);
  void setCapture(OV_HWND window);
  void releaseCapture();
  bool waitMouse(OV_HWND window, OV_MSG& message);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Window {
    QPointer<QWidget> widget;
    QImage* backing = nullptr;
    OV_DC dc{};
  };
  Window* find(OV_HWND window);
  const Window* find(OV_HWND window) const;

  std::map<OV_HWND, Window> windows_;
  OV_HWND next_ = 1;
  OV_HWND captured_ = 0;
  std::deque<OV_MSG> queue_;
};

}  // namespace ovplatform
