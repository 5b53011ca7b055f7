// An image display window: paints one slot's image (slot 0 for the main view) through the
// engine at the engine's device rectangle, keeps the scroll bars in step with the engine's
// scroll state, and reports the image point under the mouse. It follows the slots'
// announcements: a new or edited picture in its slot is shown from them alone.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>

#include "documents/image_slots.h"
#include "documents/slot_loader.h"
#include "ovengine/ov_host.h"

class QPainter;

namespace ovplatform {
class QtHost;
}

namespace ovdocs {

class ImageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit ImageView(ImageSlots& table, QWidget* parent = nullptr);

  // Makes the drawing area a window of `host`, with its backing image, its layer of inverted
  // figures and its own rendering of invalidated parts; returns the window's number.
  OV_HWND attach(ovplatform::QtHost& host);
  OV_HWND windowId() const { return window_; }
  // The slot shown (0 until set); a change shows the other slot's picture.
  int slot() const { return slot_; }
  void setSlot(int slot);
  // The slot in this window, for loads.
  LoadTarget target() const { return {slot_, window_, viewport()->size()}; }
  QImage* backing() { return &backing_; }
  // What is drawn by inverting (a rubber band, a brush outline) goes here rather than onto the
  // picture: white where the screen shows the picture inverted. Rendering the picture again
  // then never disturbs it, and drawing the same figure twice always takes it away.
  QImage* inverted() { return &inverted_; }
  // The background outside the image.
  void setViewColour(const QColor& colour);
  QColor viewColour() const { return colour_; }
  // After the engine changed the device rectangle: scroll bars and a repaint.
  void refresh();
  // The picture under `area` (window pixels; all of it when empty) is rendered again at the
  // next paint. Any other paint shows the backing image as it is, with what was drawn on it
  // (a rubber band, a brush outline).
  void invalidate(const QRect& area = {});
  // Drawn over the picture at every paint (the selection's outline).
  void setOverlay(std::function<void(QPainter&)> overlay) { overlay_ = std::move(overlay); }
  // A picture only to look at until the slot gets one: `picture` stands for a picture of
  // `size`, which is drawn shrunk to fit and centred. The next picture of the slot (or a null
  // image) takes it away.
  void setPlaceholder(const QImage& picture, QSize size = {});

 Q_SIGNALS:
  // The image point under the mouse, or (-1, -1) outside the image.
  void imagePointChanged(QPoint point);
  // The window changed size (after the engine took the new size).
  void resized();
  // The image was painted into the window.
  void imagePainted();
  // The picture moved in the window: zoomed, fitted, scrolled, or the window resized.
  void pictureMoved();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Renders `region` of the backing image from the picture (or the placeholder).
  void render(const QRegion& region);
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void syncScrollBars();
  // The slot holds a new picture: it gets the view's background, then shows.
  void showNewPicture();

  ImageSlots& slots_;
  int slot_ = 0;
  OV_HWND window_ = 0;
  QImage backing_;
  QImage inverted_;
  QRegion stale_;  // parts of the backing image to render again
  QImage placeholder_;
  QSize placeholder_size_;
  QColor colour_{Qt::darkGray};
  std::function<void(QPainter&)> overlay_;
  bool syncing_ = false;
};

}  // namespace ovdocs
