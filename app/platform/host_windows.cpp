#include "platform/host_windows.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <functional>

#include "platform/host_roles.h"

namespace ovplatform {
namespace {

HostWindows& windows(void* ctx) {
  return *hostRoles(ctx).windows;
}

QRect qrect(const OV_RECT& r) {
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// Drawing with NOT of the destination: doing it twice restores the image.
void invert(QImage* image, const std::function<void(QPainter&)>& draw) {
  if (!image || image->isNull()) return;
  QPainter p(image);
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.setRenderHint(QPainter::Antialiasing, false);
  draw(p);
}

struct DcContext {
  HostWindows* windows;
  OV_HWND window;
};

}  // namespace

void HostWindows::fillTable(OV_HOST& table) {
  table.client_rect = [](void* ctx, OV_HWND w, OV_RECT* r) -> OV_BOOL {
    return r && windows(ctx).clientRect(w, *r);
  };
  table.get_dc = [](void* ctx, OV_HWND w) { return windows(ctx).dc(w); };
  table.release_dc = [](void*, OV_HWND, OV_DC*) {};
  table.invalidate = [](void* ctx, OV_HWND w, const OV_RECT* r, OV_BOOL) {
    windows(ctx).invalidate(w, r);
  };
  table.update = [](void* ctx, OV_HWND w) { windows(ctx).update(w); };
  table.set_capture = [](void* ctx, OV_HWND w) { windows(ctx).setCapture(w); };
  table.release_capture = [](void* ctx) { windows(ctx).releaseCapture(); };
  table.wait_mouse = [](void* ctx, OV_HWND w, OV_MSG* m) -> OV_BOOL {
    return m && windows(ctx).waitMouse(w, *m);
  };
  table.is_window = [](void* ctx, OV_HWND w) -> OV_BOOL {
    return windows(ctx).widget(w) != nullptr;
  };
  table.pump = [](void*) { QCoreApplication::processEvents(); };
  table.sleep_ms = [](void*, int32_t ms) {
    QThread::msleep(static_cast<unsigned long>(std::max(0, ms)));
  };
}

HostWindows::~HostWindows() {
  releaseCapture();
  for (auto& [id, w] : windows_) delete static_cast<DcContext*>(w.dc.ctx);
}

OV_HWND HostWindows::add(QWidget* widget, QImage* backing) {
  const OV_HWND id = next_++;
  Window& w = windows_[id];
  w.widget = widget;
  w.backing = backing;
  w.dc.ctx = new DcContext{this, id};
  w.dc.blit = [](void* ctx, const OV_RECT* r, const uint32_t* pixels, int32_t width, int32_t height,
                 int32_t stride) {
    auto* c = static_cast<DcContext*>(ctx);
    Window* win = c->windows->find(c->window);
    if (!win || !win->backing || !r || !pixels) return;
    const QImage source(reinterpret_cast<const uchar*>(pixels), width, height, stride,
                        QImage::Format_RGB32);
    QPainter(win->backing).drawImage(qrect(*r), source);
  };
  w.dc.fill = [](void* ctx, const OV_RECT* r, OV_COLORREF colour) {
    auto* c = static_cast<DcContext*>(ctx);
    Window* win = c->windows->find(c->window);
    if (!win || !win->backing || !r) return;
    QPainter(win->backing)
        .fillRect(qrect(*r), QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  };
  w.dc.invert_line = [](void* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    auto* c = static_cast<DcContext*>(ctx);
    if (Window* win = c->windows->find(c->window))
      invert(win->backing, [&](QPainter& p) {
        p.setPen(QPen(Qt::white, 0));
        p.drawLine(x1, y1, x2, y2);
      });
  };
  w.dc.invert_ellipse = [](void* ctx, const OV_RECT* r) {
    auto* c = static_cast<DcContext*>(ctx);
    if (Window* win = c->windows->find(c->window); win && r)
      invert(win->backing, [&](QPainter& p) {
        p.setPen(QPen(Qt::white, 0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(qrect(*r));
      });
  };
  w.dc.invert_frame = [](void* ctx, const OV_RECT* r, OV_BOOL dotted) {
    auto* c = static_cast<DcContext*>(ctx);
    if (Window* win = c->windows->find(c->window); win && r)
      invert(win->backing, [&](QPainter& p) {
        p.setPen(QPen(Qt::white, 0, dotted ? Qt::DotLine : Qt::SolidLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(qrect(*r));
      });
  };
  return id;
}

void HostWindows::remove(OV_HWND window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  if (captured_ == window) releaseCapture();
  delete static_cast<DcContext*>(it->second.dc.ctx);
  windows_.erase(it);
}

HostWindows::Window* HostWindows::find(OV_HWND window) {
  auto it = windows_.find(window);
  return it == windows_.end() || !it->second.widget ? nullptr : &it->second;
}

const HostWindows::Window* HostWindows::find(OV_HWND window) const {
  auto it = windows_.find(window);
  return it == windows_.end() || !it->second.widget ? nullptr : &it->second;
}

QWidget* HostWindows::widget(OV_HWND window) const {
  const Window* w = find(window);
  return w ? w->widget.data() : nullptr;
}

bool HostWindows::clientRect(OV_HWND window, OV_RECT& rect) const {
  const QWidget* w = widget(window);
  if (!w) return false;
  rect = OV_RECT{0, 0, w->width(), w->height()};
  return true;
}

OV_DC* HostWindows::dc(OV_HWND window) {
  Window* w = find(window);
  return w && w->backing ? &w->dc : nullptr;
}

void HostWindows::invalidate(OV_HWND window, const OV_RECT* rect) {
  if (QWidget* w = widget(window)) rect ? w->update(qrect(*rect)) : w->update();
}

void HostWindows::update(OV_HWND window) {
  if (QWidget* w = widget(window)) w->repaint();
}

void HostWindows::setCapture(OV_HWND window) {
  QWidget* w = widget(window);
  if (!w) return;
  releaseCapture();
  captured_ = window;
  queue_.clear();
  w->installEventFilter(this);
  w->grabMouse();
}

void HostWindows::releaseCapture() {
  if (QWidget* w = widget(captured_)) {
    w->removeEventFilter(this);
    w->releaseMouse();
  }
  captured_ = 0;
}

bool HostWindows::eventFilter(QObject* watched, QEvent* event) {
  QWidget* w = widget(captured_);
  if (watched != w) return false;
  uint32_t message = 0;
  switch (event->type()) {
    case QEvent::MouseMove:
      message = OV_WM_MOUSEMOVE;
      break;
    case QEvent::MouseButtonPress:
      message = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? OV_WM_RBUTTONDOWN
                                                                              : OV_WM_LBUTTONDOWN;
      break;
    case QEvent::MouseButtonRelease:
      message = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? OV_WM_RBUTTONUP
                                                                              : OV_WM_LBUTTONUP;
      break;
    default:
      return false;
  }
  const auto* me = static_cast<QMouseEvent*>(event);
  const QPoint p = me->position().toPoint();
  uint32_t buttons = 0;
  if (me->buttons() & Qt::LeftButton) buttons |= OV_MK_LBUTTON;
  if (me->buttons() & Qt::RightButton) buttons |= OV_MK_RBUTTON;
  if (me->modifiers() & Qt::ShiftModifier) buttons |= OV_MK_SHIFT;
  if (me->modifiers() & Qt::ControlModifier) buttons |= OV_MK_CONTROL;
  queue_.push_back(
      OV_MSG{message, buttons,
             (static_cast<uint32_t>(p.y()) << 16) | (static_cast<uint32_t>(p.x()) & 0xFFFF)});
  return true;
}

bool HostWindows::waitMouse(OV_HWND window, OV_MSG& message) {
  while (queue_.empty()) {
    if (!widget(window) || captured_ != window) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  message = queue_.front();
  queue_.pop_front();
  return true;
}

}  // namespace ovplatform
