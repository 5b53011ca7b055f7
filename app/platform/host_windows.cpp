/*
 * Connects the engine's window entries of the host table to Qt widgets. Each table entry finds
 * this HostWindows through the table context and calls a member. A number from add names a Window
 * record. The record holds the widget, its backing image, an optional layer for inverting figures,
 * an invalidate callback and a device context. The device context's callbacks draw through drawOn,
 * which paints on the image and then asks the widget to update that area. Mouse capture is at most
 * one MouseLoop at a time. setCapture makes it; releaseCapture, remove of the captured window or
 * the destructor ends it.
 */
#include "platform/host_windows.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <functional>

#include "platform/host_roles.h"

namespace ovplatform {
namespace {

// Dereferences the windows role of the HostRoles in the table context with no null check.
HostWindows& windows(void* ctx) {
  return *hostRoles(ctx).windows;
}

QRect qrect(const OV_RECT& r) {
  // OV_RECT excludes its right and bottom edges, while QRect(QPoint, QPoint) includes both
  // corners. So {0, 0, 10, 5} becomes a 10×5 QRect from (0,0) to (9,4).
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The ctx of one window's device context is made in add and deleted in remove or the destructor.
// Callbacks look the window up by number on every call, so a window whose widget is gone draws
// nothing.
struct DcContext {
  HostWindows* windows;
  OV_HWND window;
};

// Draws on `target` (the backing image of the device context's window, or its layer of
// inverting figures) and puts `area` (the drawing's bounds) on screen.
void drawOn(void* ctx, bool inverting, const QRect& area,
            const std::function<void(QPainter&)>& draw) {
  auto* c = static_cast<DcContext*>(ctx);
  QWidget* widget = c->windows->widget(c->window);
  QImage* target =
      inverting ? c->windows->invertedLayer(c->window) : c->windows->backing(c->window);
  // A missing widget, a missing target image or a null image makes the drawing a no-op.
  if (!widget || !target || target->isNull()) return;
  {
    // The inner scope ends the painter before the widget is asked to update.
    QPainter p(target);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
  }
  widget->update(area.adjusted(-1, -1, 1, 1));  // a one-pixel pen may reach past the bounds
}

// Plain drawing goes to the backing image, never to the inverting layer.
void drawOn(void* ctx, const QRect& area, const std::function<void(QPainter&)>& draw) {
  drawOn(ctx, false, area, draw);
}

// Drawing with NOT of the destination: doing it twice restores the image.
void invert(void* ctx, const QRect& area, const std::function<void(QPainter&)>& draw) {
  drawOn(ctx, true, area, [&](QPainter& p) {
    // This mode inverts each destination pixel the pen touches, whatever the pen colour. The
    // width-0 pen is a cosmetic one-pixel pen.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.setPen(QPen(Qt::white, 0));
    p.setBrush(Qt::NoBrush);
    draw(p);
  });
}

}  // namespace

// Each entry is a captureless lambda, so it converts to a plain function pointer. The invalidate
// entry ignores its erase flag.
void HostWindows::fillTable(OV_HOST& table) {
  table.client_rect = [](void* ctx, OV_HWND w, OV_RECT* r) -> OV_BOOL {
    // A null output rectangle answers false without looking at the window.
    return r && windows(ctx).clientRect(w, *r);
  };
  table.get_dc = [](void* ctx, OV_HWND w) { return windows(ctx).dc(w); };
  // Device contexts belong to the window records until remove, so releasing one does nothing.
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
  // Handles the events already pending and returns without waiting for more.
  table.pump = [](void*) { QCoreApplication::processEvents(); };
  table.sleep_ms = [](void*, int32_t ms) {
    // A negative delay becomes 0.
    QThread::msleep(static_cast<unsigned long>(std::max(0, ms)));
  };
}

HostWindows::~HostWindows() {
  // Ending the capture first lets the MouseLoop release its grab and repost held events while the
  // records still exist.
  releaseCapture();
  for (auto& [id, w] : windows_) delete static_cast<DcContext*>(w.dc.ctx);
}

OV_HWND HostWindows::add(QWidget* widget, QImage* backing, Invalidate invalidate,
                         QImage* inverted) {
  // Numbers start at 1 and are never reused, so 0, which captured_ uses for no capture, never
  // names a window.
  const OV_HWND id = next_++;
  Window& w = windows_[id];
  w.widget = widget;
  w.backing = backing;
  w.inverted = inverted;
  w.invalidate = std::move(invalidate);
  w.dc.ctx = new DcContext{this, id};
  w.dc.blit = [](void* ctx, const OV_RECT* r, const uint32_t* pixels, int32_t width, int32_t height,
                 int32_t stride) {
    if (!r || !pixels) return;
    // The QImage reads the caller's pixels in place; stride is in bytes per line. The picture is
    // drawn before the callback returns.
    const QImage source(reinterpret_cast<const uchar*>(pixels), width, height, stride,
                        QImage::Format_RGB32);
    // drawImage with a target rectangle scales the source when its size differs from the
    // rectangle.
    drawOn(ctx, qrect(*r), [&](QPainter& p) { p.drawImage(qrect(*r), source); });
  };
  w.dc.fill = [](void* ctx, const OV_RECT* r, OV_COLORREF colour) {
    if (!r) return;
    // The colour keeps red in its low byte: 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
    const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    drawOn(ctx, qrect(*r), [&](QPainter& p) { p.fillRect(qrect(*r), c); });
  };
  w.dc.invert_line = [](void* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // normalized gives a positive area for lines drawn right to left or bottom to top. Both end
    // points are included, unlike with qrect.
    const QRect area = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
    invert(ctx, area, [&](QPainter& p) { p.drawLine(x1, y1, x2, y2); });
  };
  // A one-pixel pen draws a QRect's outline one pixel past its right and bottom: the figures
  // are drawn one smaller so that they stay inside the exclusive rectangle.
  w.dc.invert_ellipse = [](void* ctx, const OV_RECT* r) {
    if (r) invert(ctx, qrect(*r), [&](QPainter& p) { p.drawEllipse(qrect(*r).adjusted(0, 0, -1, -1)); });
  };
  w.dc.invert_frame = [](void* ctx, const OV_RECT* r, OV_BOOL dotted) {
    if (!r) return;
    invert(ctx, qrect(*r), [&](QPainter& p) {
      // The dotted pen replaces the solid white pen that invert set; it is still one pixel wide.
      if (dotted) p.setPen(QPen(Qt::white, 0, Qt::DotLine));
      p.drawRect(qrect(*r).adjusted(0, 0, -1, -1));
    });
  };
  return id;
}

void HostWindows::remove(OV_HWND window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  // Drops the capture so the loop stops grabbing for a number that no longer exists.
  if (captured_ == window) releaseCapture();
  delete static_cast<DcContext*>(it->second.dc.ctx);
  windows_.erase(it);
}

HostWindows::Window* HostWindows::find(OV_HWND window) {
  auto it = windows_.find(window);
  // A record whose widget has been destroyed counts as absent even before remove, because the
  // QPointer is null.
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

QImage* HostWindows::backing(OV_HWND window) const {
  const Window* w = find(window);
  return w ? w->backing : nullptr;
}

QImage* HostWindows::invertedLayer(OV_HWND window) const {
  const Window* w = find(window);
  if (!w) return nullptr;
  // Uses the backing image when the widget keeps no layer or its layer image is null.
  return w->inverted && !w->inverted->isNull() ? w->inverted : w->backing;
}

bool HostWindows::clientRect(OV_HWND window, OV_RECT& rect) const {
  const QWidget* w = widget(window);
  if (!w) return false;
  // The origin is 0,0 and the right and bottom are exclusive: a 640×480 widget gives {0, 0, 640,
  // 480}.
  rect = OV_RECT{0, 0, w->width(), w->height()};
  return true;
}

OV_DC* HostWindows::dc(OV_HWND window) {
  Window* w = find(window);
  // A window without a backing image has no device context, so get_dc gives null for it.
  return w && w->backing ? &w->dc : nullptr;
}

void HostWindows::invalidate(OV_HWND window, const OV_RECT* rect) {
  Window* w = find(window);
  if (!w) return;
  // A null rectangle becomes an empty QRect, which the invalidate callback takes as the whole
  // window.
  const QRect area = rect ? qrect(*rect) : QRect();
  if (w->invalidate)
    w->invalidate(area);
  else
    rect ? w->widget->update(area) : w->widget->update();
}

void HostWindows::update(OV_HWND window) {
  // Paints at once, unlike invalidate, which only schedules a paint.
  if (QWidget* w = widget(window)) w->repaint();
}

void HostWindows::setCapture(OV_HWND window) {
  QWidget* w = widget(window);
  if (!w) return;
  // The old loop is ended before the new one grabs. Its grab release and its reposted keys come
  // first, and only one loop is alive.
  releaseCapture();
  captured_ = window;
  loop_ = std::make_unique<MouseLoop>(w);
}

void HostWindows::releaseCapture() {
  loop_.reset();
  captured_ = 0;
}

bool HostWindows::waitMouse(OV_HWND window, OV_MSG& message) {
  // Only the captured window gets messages: any other number, or no capture, answers false.
  return loop_ && captured_ == window && loop_->next(message);
}

}  // namespace ovplatform
