/*
 * Shows one slot's picture in a scroll area by having the engine render stale parts of a backing
 * image, which each paint copies to the viewport, then XORs the inverted layer over it and runs
 * the optional overlay. invalidate only marks rectangles stale, and paintEvent renders just the
 * stale part of what Qt asks to paint, so other paints reuse the backing image as it stands.
 * syncScrollBars copies the engine's scroll state into the scroll bars, and scrollContentsBy sends
 * user scrolls back to the engine. syncing_ keeps the first from triggering the second. Until
 * attach runs, window_ is 0 and is passed to the engine as such.
 */
#include "documents/image_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "ovengine/ovengine.h"
#include "platform/qt_host.h"

namespace ovdocs {

ImageView::ImageView(ImageSlots& table, QWidget* parent)
    : QAbstractScrollArea(parent), slots_(table) {
  setObjectName(QStringLiteral("IMAGE_WINDOW"));
  // Tracking lets mouseMoveEvent fire without a pressed button, so imagePointChanged follows the
  // pointer.
  viewport()->setMouseTracking(true);
  // Qt does not clear the viewport first; paintEvent covers the whole event rectangle from
  // backing_.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(&slots_, &ImageSlots::replaced, this, [this](int slot) {
    // A new picture drops the placeholder and reapplies the background; an edit in the same slot
    // only refreshes.
    if (slot == slot_) showNewPicture();
  });
  connect(&slots_, &ImageSlots::edited, this, [this](int slot) {
    if (slot == slot_) refresh();
  });
}

OV_HWND ImageView::attach(ovplatform::QtHost& host) {
  // The host gets the backing image, the inverted layer and a callback into invalidate, so it can
  // draw on them and ask for re-rendering.
  window_ = host.add(viewport(), &backing_, [this](const QRect& area) { invalidate(area); },
                     &inverted_);
  return window_;
}

void ImageView::setSlot(int slot) {
  // Reselecting the current slot does nothing, not even a repaint.
  if (slot == slot_) return;
  slot_ = slot;
  showNewPicture();
}

void ImageView::showNewPicture() {
  placeholder_ = QImage();
  // Applies the view's current background to the new image.
  setViewColour(colour_);
  refresh();
}

void ImageView::setViewColour(const QColor& colour) {
  colour_ = colour;
  if (const OV_IMAGE image = slots_[slot_].image) {
    // The engine colour is filled in blue, green, red order.
    const OV_RGB c{static_cast<uint8_t>(colour.blue()), static_cast<uint8_t>(colour.green()),
                   static_cast<uint8_t>(colour.red())};
    IG_display_desktop_pattern_set(image, 0, &c, &c, 1);
  }
  invalidate();
}

void ImageView::setPlaceholder(const QImage& picture, QSize size) {
  placeholder_ = picture;
  // An empty size means the picture's own size; for example, a 160x120 thumbnail given 4000x3000
  // is laid out as a 4000x3000 picture.
  placeholder_size_ = size.isEmpty() ? picture.size() : size;
  invalidate();
}

void ImageView::refresh() {
  syncScrollBars();
  invalidate();
  Q_EMIT pictureMoved();
}

void ImageView::invalidate(const QRect& area) {
  const QRect all(QPoint(), viewport()->size());
  // An empty area means the whole viewport; any other area is clipped to it, so (-10,-10,50x50) on
  // 800x600 becomes (0,0,40x40).
  const QRect part = area.isEmpty() ? all : area & all;
  // Stale parts pile up here until paintEvent renders them.
  stale_ += part;
  viewport()->update(part);
}

void ImageView::syncScrollBars() {
  const OV_IMAGE image = slots_[slot_].image;
  // setValue below can call scrollContentsBy; the flag stops that from feeding the value back to
  // the engine.
  syncing_ = true;
  for (int bar : {OV_SB_HORZ, OV_SB_VERT}) {
    QScrollBar* sb = bar == OV_SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
    int32_t position = 0, maximum = 0, page = 0;
    // Without an image all values stay 0, giving a range of 0..0 and no usable bar.
    if (image) OV_display_scroll_get(image, window_, bar, &position, &maximum, &page);
    sb->setRange(0, maximum);
    sb->setPageStep(std::max(1, page));
    // The page step is at least 1 and a single step is a tenth of it: a page of 600 gives 60, and
    // a page of 5 gives 1.
    sb->setSingleStep(std::max(1, page / 10));
    sb->setValue(position);
  }
  syncing_ = false;
}

void ImageView::paintEvent(QPaintEvent* event) {
  const QSize size = viewport()->size();
  // A size change reallocates both images and marks everything stale. The inverted layer is
  // cleared to black, which leaves the picture unchanged under XOR.
  if (backing_.size() != size) {
    backing_ = QImage(size, QImage::Format_RGB32);
    inverted_ = QImage(size, QImage::Format_RGB32);
    inverted_.fill(Qt::black);
    stale_ = QRect(QPoint(), size);
  }
  // Only what is both stale and requested is rendered; the rest of the paint reuses backing_.
  const QRegion due = stale_ & event->region();
  if (!due.isEmpty()) {
    render(due);
    stale_ -= due;
  }
  QPainter painter(viewport());
  painter.drawImage(event->rect(), backing_, event->rect());
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  // White pixels of the inverted layer invert the picture beneath, and black ones leave it as it
  // is.
  painter.drawImage(event->rect(), inverted_, event->rect());
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (overlay_) overlay_(painter);
  if (slots_[slot_].image || !placeholder_.isNull()) Q_EMIT imagePainted();
}

void ImageView::render(const QRegion& region) {
  if (const OV_IMAGE image = slots_[slot_].image) {
    const qsizetype line = backing_.bytesPerLine();
    for (const QRect& r : region) {
      // QRect right() and bottom() are inclusive, while this rectangle ends one past them:
      // (10,20,100x50) becomes {10,20,110,70}.
      const OV_RECT visible{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
      // Points at the rectangle's first pixel, at 4 bytes a pixel in RGB32. The row stride lets
      // the engine write each row in place.
      uchar* at = backing_.bits() + r.top() * line + qsizetype{4} * r.left();
      OV_display_render(image, &visible, reinterpret_cast<uint32_t*>(at), static_cast<int32_t>(line));
    }
    return;
  }
  // The placeholder is cheap to draw: all of it.
  backing_.fill(colour_);
  if (placeholder_.isNull()) return;
  const QSize size = backing_.size();
  // The rectangle is scaled to fit while keeping the aspect ratio, but never beyond
  // placeholder_size_. A 4000x3000 size in an 800x500 view gives 666x500, and 400x300 in 800x600
  // stays 400x300.
  QRect place(QPoint(), placeholder_size_.scaled(size, Qt::KeepAspectRatio).boundedTo(placeholder_size_));
  place.moveCenter(QRect(QPoint(), size).center());
  QPainter painter(&backing_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(place, placeholder_);
}

void ImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The engine takes the new window size before refresh reads its scroll state.
  if (slots_[slot_].image) IG_display_handle_resize(slots_[slot_].image, window_);
  refresh();
  Q_EMIT resized();
}

void ImageView::scrollContentsBy(int, int) {
  if (syncing_ || !slots_[slot_].image) return;
  // dx and dy are ignored; both bars' current values go to the engine as thumb-track positions.
  IG_display_scroll_image(slots_[slot_].image, window_, OV_SB_HORZ, OV_SB_THUMBTRACK,
                          horizontalScrollBar()->value());
  IG_display_scroll_image(slots_[slot_].image, window_, OV_SB_VERT, OV_SB_THUMBTRACK,
                          verticalScrollBar()->value());
  invalidate();
  Q_EMIT pictureMoved();
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
  const OV_IMAGE image = slots_[slot_].image;
  QPoint shown(-1, -1);
  if (image) {
    OV_POINT p{event->position().toPoint().x(), event->position().toPoint().y()};
    // Converts the window point to image coordinates in place.
    IG_display_device_to_image(image, window_, &p, 1);
    // The bounds are exclusive, so x equal to the width (800 on an 800-wide image) reports
    // (-1,-1).
    if (p.x >= 0 && p.y >= 0 && p.x < slots_[slot_].info.width && p.y < slots_[slot_].info.height)
      shown = QPoint(p.x, p.y);
  }
  Q_EMIT imagePointChanged(shown);
  QAbstractScrollArea::mouseMoveEvent(event);
}

}  // namespace ovdocs
