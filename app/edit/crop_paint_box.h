// The crop window's picture box: the picture drawn by the engine where the window's layout puts
// it, on the window's background colour, with the tracker's rectangle and handles painted over
// it. The mouse drives the tracker: a move shows its cursor, a left press runs its drag in one
// mouse loop, a right press on the rectangle asks for the window's menu.
#pragma once

#include <QCursor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include "ovengine/ov_types.h"

namespace ovedit {

class TRectTracker;

class CropPaintBox : public QWidget {
  Q_OBJECT

 public:
  // Takes the tracker's cursor notification; the tracker must outlive the box.
  CropPaintBox(OV_IMAGE image, TRectTracker& tracker, QWidget* parent = nullptr);
  ~CropPaintBox() override;

  // Where the picture is drawn, in box pixels: the layout's rectangle, set after every layout.
  void setPictureRect(const QRect& shown);
  QRect pictureRect() const { return shown_; }

  // Drawing the picture changes its device rectangle, background and image rectangle; this
  // gives them back as they were before the first paint. A later paint takes them again.
  void restoreDisplay();

  // The cursor for `point`: the tracker's, and a drawn crop mark while a press would start a
  // new rectangle (with an "A" when the aspect is fixed).
  QCursor cursorAt(QPoint point) const;
  // Shows the cursor for where the pointer is now, after the tracker changed without a move.
  void refreshCursor();

 Q_SIGNALS:
  void resized();
  // A right press on the rectangle; `global` is where the menu opens.
  void menuRequested(QPoint global);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  struct DisplayState {
    OV_RECT device{};
    OV_RECT imageRect{};
    int32_t pattern = 0;
    OV_RGB colour1{};
    OV_RGB colour2{};
    OV_BOOL on = 0;
  };

  void takeDisplay(const QColor& background);
  void renderPicture();
  void paintTracker(QPainter& painter) const;
  void track(QPoint at);

  OV_IMAGE image_;
  TRectTracker& tracker_;
  QSize picture_size_;
  QRect shown_;
  QImage rendered_;  // the box without the tracker, drawn again only when the layout changes
  bool stale_ = true;
  DisplayState saved_;
  bool taken_ = false;
  QCursor crop_cursor_;
  QCursor aspect_cursor_;
};

}  // namespace ovedit
