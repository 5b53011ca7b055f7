// The host table's window role over Qt widgets: windows, device contexts and the mouse. A
// window is a number handed out here; its device context draws on the widget's backing image,
// which the widget paints from: what is drawn is put on screen without anything being
// rendered again. Invalidating asks the window to render a part afresh. While the mouse is
// captured, a MouseLoop hands wait_mouse the window's mouse messages in order.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "ovengine/ov_host.h"
#include "platform/mouse_loop.h"

namespace ovplatform {

class HostWindows {
 public:
  HostWindows() = default;
  ~HostWindows();
  HostWindows(const HostWindows&) = delete;
  HostWindows& operator=(const HostWindows&) = delete;

  // Sets this role's entries of `table`, whose context is a HostRoles naming this object.
  static void fillTable(OV_HOST& table);

  // A window for `widget`; `backing` (owned by the widget, may be null) is what its device
  // context draws on. `invalidate` (an empty rectangle: all of it) makes the widget render
  // that part again; without it the widget is simply updated. `inverted` (may be null), when
  // the widget keeps one, takes the inverting figures: white where the widget shows its
  // backing image inverted.
  using Invalidate = std::function<void(const QRect& area)>;
  OV_HWND add(QWidget* widget, QImage* backing, Invalidate invalidate = {},
              QImage* inverted = nullptr);
  void remove(OV_HWND window);
  QWidget* widget(OV_HWND window) const;
  QImage* backing(OV_HWND window) const;
  // Where the inverting figures go: the widget's own image for them, else its backing image.
  QImage* invertedLayer(OV_HWND window) const;

  bool clientRect(OV_HWND window, OV_RECT& rect) const;
  OV_DC* dc(OV_HWND window);
  void invalidate(OV_HWND window, const OV_RECT* rect);
  void update(OV_HWND window);
  void setCapture(OV_HWND window);
  void releaseCapture();
  bool waitMouse(OV_HWND window, OV_MSG& message);

 private:
  struct Window {
    QPointer<QWidget> widget;
    QImage* backing = nullptr;
    QImage* inverted = nullptr;
    Invalidate invalidate;
    OV_DC dc{};
  };
  Window* find(OV_HWND window);
  const Window* find(OV_HWND window) const;

  std::map<OV_HWND, Window> windows_;
  OV_HWND next_ = 1;
  OV_HWND captured_ = 0;
  std::unique_ptr<MouseLoop> loop_;
};

}  // namespace ovplatform
