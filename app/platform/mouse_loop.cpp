/*
 * A MouseLoop installs an application-wide event filter and grabs the mouse for one window. The
 * filter turns that window's mouse events into OV_MSG records on a queue. It also keeps clones of
 * key and wheel events sent to any object. next runs the Qt event loop until the queue has a
 * message. A release, real or made up by endAsReleased, marks the drag as ended. The destructor
 * removes the filter, drops the grab and reposts the held events in their order. A file-level
 * counter of live loops answers running.
 */
#include "platform/mouse_loop.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>

namespace ovplatform {
namespace {

// A count rather than a flag: while any loop is alive, running stays true.
int g_running = 0;

uint32_t messageOf(const QMouseEvent& event) {
  // Any button other than the right one gives the left-button messages.
  const bool right = event.button() == Qt::RightButton;
  switch (event.type()) {
    case QEvent::MouseMove:
      return OV_WM_MOUSEMOVE;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // A double click counts as another press.
      return right ? OV_WM_RBUTTONDOWN : OV_WM_LBUTTONDOWN;
    case QEvent::MouseButtonRelease:
      return right ? OV_WM_RBUTTONUP : OV_WM_LBUTTONUP;
    default:
      return 0;
  }
}

OV_MSG mouseMessage(uint32_t message, const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  uint32_t keys = 0;
  if (event.buttons() & Qt::LeftButton) keys |= OV_MK_LBUTTON;
  if (event.buttons() & Qt::RightButton) keys |= OV_MK_RBUTTON;
  if (event.modifiers() & Qt::ShiftModifier) keys |= OV_MK_SHIFT;
  if (event.modifiers() & Qt::ControlModifier) keys |= OV_MK_CONTROL;
  // lparam packs y into the high 16 bits and x into the low 16: (300, 20) gives 0x0014012C.
  return OV_MSG{message, keys,
                (static_cast<uint32_t>(p.y()) << 16) | (static_cast<uint32_t>(p.x()) & 0xFFFF)};
}

bool waitsForTheDrag(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

}  // namespace

MouseLoop::MouseLoop(QWidget* window) : window_(window) {
  ++g_running;
  qApp->installEventFilter(this);
  // The grab keeps mouse events at this window even when the pointer leaves it.
  if (window_) window_->grabMouse();
}

MouseLoop::~MouseLoop() {
  qApp->removeEventFilter(this);
  // Releases only when this window still holds the grab, so a grab taken since by another widget
  // stays.
  if (window_ && QWidget::mouseGrabber() == window_) window_->releaseMouse();
  --g_running;
  for (auto& [receiver, event] : waiting_)
    if (receiver) QCoreApplication::postEvent(receiver, event.release());
}

bool MouseLoop::running() { return g_running > 0; }

void MouseLoop::endAsReleased() {
  if (ended_) return;
  ended_ = true;
  // A right release only when the right button was held without the left; otherwise a left
  // release.
  const bool right = (last_.wparam & OV_MK_RBUTTON) && !(last_.wparam & OV_MK_LBUTTON);
  queue_.push_back(OV_MSG{right ? OV_WM_RBUTTONUP : OV_WM_LBUTTONUP,
                          last_.wparam & ~(OV_MK_LBUTTON | OV_MK_RBUTTON), last_.lparam});
}

bool MouseLoop::next(OV_MSG& message) {
  while (queue_.empty()) {
    if (ended_) return false;
    if (!window_ || !window_->isVisible() || QWidget::mouseGrabber() != window_) {
      endAsReleased();
      // Leaves the loop with the made-up release queued, so this call returns it.
      break;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  message = queue_.front();
  queue_.pop_front();
  // Messages already queued behind the release still come out; only an empty queue then answers
  // false.
  if (message.message == OV_WM_LBUTTONUP || message.message == OV_WM_RBUTTONUP) ended_ = true;
  return true;
}

bool MouseLoop::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();  // no shortcut fires in the middle of a drag; the key itself waits
    return true;
  }
  if (event->type() == QEvent::ApplicationStateChange &&
      QGuiApplication::applicationState() != Qt::ApplicationActive) {
    endAsReleased();  // another program took the focus
    // Passes the event on, so the rest of the program still sees the state change.
    return false;
  }
  if (waitsForTheDrag(event->type())) {
    // Keys and the wheel are held for every object, not only the window, and are filtered out for
    // now.
    waiting_.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
    return true;
  }
  // Events for other objects, paints among them, go through untouched.
  if (watched != window_.data()) return false;
  if (event->type() == QEvent::Hide) {
    endAsReleased();
    return false;
  }
  // Other events that reach the window, such as enter and leave, are not mouse messages and pass
  // on.
  auto* mouse = dynamic_cast<QMouseEvent*>(event);
  const uint32_t message = mouse ? messageOf(*mouse) : 0;
  if (!message) return false;
  last_ = mouseMessage(message, *mouse);
  queue_.push_back(last_);
  return true;
}

}  // namespace ovplatform
