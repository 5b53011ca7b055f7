// One mode of the image display window's mouse: a tool is set on the view for as long as its
// mode lasts and gets the view's mouse events in window pixels. Entering and leaving the mode
// are the tool's own construction and destruction.
#pragma once

#include <QCursor>
#include <QPoint>

namespace ovtools {

class MouseTool {
 public:
  virtual ~MouseTool() = default;
  // The program-wide mode number this tool stands for.
  virtual int mode() const = 0;
  virtual QCursor cursor() const { return Qt::CrossCursor; }
  virtual void press(QPoint point, Qt::MouseButton button) { (void)point, (void)button; }
  virtual void move(QPoint point) { (void)point; }
  virtual void release(QPoint point, Qt::MouseButton button) { (void)point, (void)button; }
  // A tool that has done its work asks to be ended; the view then returns to normal.
  bool finished() const { return finished_; }
  // The keys and buttons held at the event being handled.
  void setHeld(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons) {
    keys_ = keys;
    buttons_ = buttons;
  }

 protected:
  void finish() { finished_ = true; }
  Qt::KeyboardModifiers keys() const { return keys_; }
  Qt::MouseButtons buttons() const { return buttons_; }

 private:
  bool finished_ = false;
  Qt::KeyboardModifiers keys_;
  Qt::MouseButtons buttons_;
};

// A mode that only marks what the program is doing (a name being edited in the file list):
// the view's mouse works as in normal viewing.
class ModeOnlyTool : public MouseTool {
 public:
  explicit ModeOnlyTool(int mode) : mode_(mode) {}
  int mode() const override { return mode_; }
  QCursor cursor() const override { return Qt::ArrowCursor; }

 private:
  int mode_;
};

}  // namespace ovtools
