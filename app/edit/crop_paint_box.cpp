/*
 * A widget that renders the picture through the engine into a cached QImage and draws the
 * tracker's rectangle and handles on top, passing mouse work to the tracker it shares with its
 * owner. Before rendering it overwrites the engine image's device rectangle, image rectangle and
 * desktop pattern, saving the originals the first time and restoring them in the destructor.
 * Rendering is lazy: a new picture rectangle, a resize or a palette change sets stale_, and the
 * next paintEvent renders again. A left press runs a mouse loop that feeds dragTo, a right press
 * on the rectangle emits menuRequested, and resized asks the owner to lay out again.
 */
#include "edit/crop_paint_box.h"

#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "edit/rect_tracker.h"
#include "ovengine/ovengine.h"
#include "platform/mouse_loop.h"

namespace ovedit {
namespace {

// Where the two crop marks of the drawn cursors cross: the pointer's point.
constexpr int kHotSpot = 8;

// Two crossing right angles, as a crop mark, outlined in white so that it shows on any
// picture; `aspect` adds an "A" inside the mark.
QCursor cropCursor(bool aspect) {
  // On a transparent 32×32 pixmap the first mark runs down x 8 and then right along y 24, and the
  // second runs across y 8 and then down x 24, so the two cross at (8, 8), the hot spot.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const QPolygon first({QPoint(kHotSpot, 1), QPoint(kHotSpot, 24), QPoint(31, 24)});
  const QPolygon second({QPoint(1, kHotSpot), QPoint(24, kHotSpot), QPoint(24, 31)});
  // The 3-pixel white stroke is drawn first and the 1-pixel black stroke over it, which leaves a
  // white border round each black line.
  for (const QPen& pen : {QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin),
                          QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)}) {
    painter.setPen(pen);
    painter.drawPolyline(first);
    painter.drawPolyline(second);
  }
  if (aspect) {
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    // The square between the marks runs from (10, 9) and is 13×14 pixels, so the letter stays
    // clear of the line at x 24. The white copy, shifted by one pixel, shows behind the black one.
    const QRect inside(kHotSpot + 2, kHotSpot + 1, 24 - kHotSpot - 3, 24 - kHotSpot - 2);
    painter.setPen(Qt::white);
    painter.drawText(inside.translated(1, 1), Qt::AlignCenter, QStringLiteral("A"));
    painter.setPen(Qt::black);
    painter.drawText(inside, Qt::AlignCenter, QStringLiteral("A"));
  }
  // Painting is finished before the pixmap is passed to the cursor.
  painter.end();
  return QCursor(pixmap, kHotSpot, kHotSpot);
}

// lparam holds x in its low 16 bits and y in the next 16. The signed casts turn positions left of
// or above the widget negative, so 0xFFFF becomes -1.
QPoint pointOf(const OV_MSG& message) {
  return QPoint(static_cast<int16_t>(message.lparam & 0xFFFF),
                static_cast<int16_t>(message.lparam >> 16));
}

}  // namespace

CropPaintBox::CropPaintBox(OV_IMAGE image, TRectTracker& tracker, QWidget* parent)
    : QWidget(parent),
      image_(image),
      tracker_(tracker),
      crop_cursor_(cropCursor(false)),
      aspect_cursor_(cropCursor(true)) {
  setObjectName(QStringLiteral("PaintBox"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(240, 180);
  int32_t width = 0, height = 0;
  // picture_size_ stays empty for an invalid image or a failed size query, and renderPicture then
  // draws only the background.
  if (IG_image_is_valid(image_) && IG_image_dimensions_get(image_, &width, &height, nullptr) == 0)
    picture_size_ = QSize(width, height);
  // The tracker's cursor changes are shown on this widget.
  tracker_.cursorChanged = [this](Qt::CursorShape cursor) { setCursor(cursor); };
}

CropPaintBox::~CropPaintBox() { restoreDisplay(); }

void CropPaintBox::setPictureRect(const QRect& shown) {
  // An unchanged rectangle costs no new render.
  if (shown == shown_) return;
  shown_ = shown;
  stale_ = true;
  update();
}

void CropPaintBox::takeDisplay(const QColor& background) {
  // The originals are saved only once, so later calls do not record the crop window's own settings
  // as the state to restore.
  if (!taken_) {
    IG_device_rect_get(image_, &saved_.device);
    IG_image_rect_get(image_, &saved_.imageRect);
    IG_display_desktop_pattern_get(image_, &saved_.pattern, &saved_.colour1, &saved_.colour2,
                                   &saved_.on);
    taken_ = true;
  }
  // The colour is built blue first, then green, then red.
  const OV_RGB colour{static_cast<uint8_t>(background.blue()),
                      static_cast<uint8_t>(background.green()),
                      static_cast<uint8_t>(background.red())};
  IG_display_desktop_pattern_set(image_, 0, &colour, &colour, 1);
  // The image rectangle's right and bottom are inclusive (1000×500 gives 0,0,999,499), while the
  // device rectangle's right is shown_.x() + width.
  const OV_RECT whole{0, 0, picture_size_.width() - 1, picture_size_.height() - 1};
  IG_image_rect_set(image_, &whole);
  const OV_RECT device{shown_.x(), shown_.y(), shown_.x() + shown_.width(),
                       shown_.y() + shown_.height()};
  IG_device_rect_set(image_, &device);
}

void CropPaintBox::restoreDisplay() {
  if (!taken_) return;
  // taken_ is cleared before the validity check, so a second call does nothing even when the image
  // was invalid.
  taken_ = false;
  if (!IG_image_is_valid(image_)) return;
  IG_device_rect_set(image_, &saved_.device);
  IG_image_rect_set(image_, &saved_.imageRect);
  IG_display_desktop_pattern_set(image_, saved_.pattern, &saved_.colour1, &saved_.colour2,
                                 saved_.on);
  IG_error_clear();
}

void CropPaintBox::renderPicture() {
  stale_ = false;
  const QColor background = palette().color(QPalette::Window);
  // The cache is filled with the background before any check, so a box with nothing to render
  // still paints evenly.
  rendered_ = QImage(size(), QImage::Format_RGB32);
  rendered_.fill(background);
  if (rendered_.isNull() || shown_.isEmpty() || picture_size_.isEmpty() ||
      !IG_image_is_valid(image_))
    return;
  takeDisplay(background);
  const OV_RECT visible{0, 0, width(), height()};
  // A result above 0 counts as failure, so the error is cleared and the partly drawn buffer is
  // wiped.
  if (OV_display_render(image_, &visible, reinterpret_cast<uint32_t*>(rendered_.bits()),
                        static_cast<int32_t>(rendered_.bytesPerLine())) > 0) {
    IG_error_clear();
    rendered_.fill(background);  // no half-drawn picture
  }
}

void CropPaintBox::paintEvent(QPaintEvent*) {
  // A changed widget size also forces a render, since the cache must cover the whole widget.
  if (stale_ || rendered_.size() != size()) renderPicture();
  QPainter painter(this);
  painter.drawImage(0, 0, rendered_);
  paintTracker(painter);
}

void CropPaintBox::paintTracker(QPainter& painter) const {
  const QRect rect = tracker_.rect();
  if (rect.width() <= 0 || rect.height() <= 0) return;
  // White under black dashes: the outline shows on light and dark pictures alike.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  // The right and bottom edges are pulled in one pixel so that the outline, drawn with a cosmetic
  // pen, stays inside the rectangle's x + width.
  const QRect outline = rect.adjusted(0, 0, -1, -1);
  painter.setPen(QPen(Qt::white, 0));
  painter.drawRect(outline);
  QPen dashes(Qt::black, 0, Qt::CustomDashLine);
  dashes.setDashPattern({4, 4});
  painter.setPen(dashes);
  painter.drawRect(outline);
  if (!tracker_.handlesVisible()) return;
  painter.setPen(QPen(Qt::white, 0));
  // Only active handles are drawn, each filled black with a white border.
  for (int code = 0; code < TRectTracker::kHandleCount; ++code) {
    if (!tracker_.handleActive(code)) continue;
    const QRect handle = tracker_.handleRect(code);
    painter.fillRect(handle, Qt::black);
    painter.drawRect(handle.adjusted(0, 0, -1, -1));
  }
}

void CropPaintBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  stale_ = true;
  // The owner is expected to lay out again and pass a new picture rectangle through
  // setPictureRect.
  Q_EMIT resized();
}

void CropPaintBox::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    stale_ = true;
    update();
  }
}

QCursor CropPaintBox::cursorAt(QPoint point) const {
  // The tracker names its empty cursors by shape only; ours are drawn.
  if (tracker_.empty() && tracker_.newRectAllowed())
    return tracker_.fixedAspect() ? aspect_cursor_ : crop_cursor_;
  return QCursor(tracker_.cursorAt(point));
}

void CropPaintBox::refreshCursor() {
  setCursor(cursorAt(mapFromGlobal(QCursor::pos())));
}

void CropPaintBox::mouseMoveEvent(QMouseEvent* event) {
  setCursor(cursorAt(event->position().toPoint()));
}

void CropPaintBox::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    // Right clicks open the menu only on the rectangle or its handles; elsewhere they are ignored.
    if (tracker_.hitTest(at) != TRectTracker::kOutside)
      Q_EMIT menuRequested(event->globalPosition().toPoint());
    return;
  }
  if (event->button() == Qt::LeftButton) track(at);
}

void CropPaintBox::track(QPoint at) {
  // When the press starts no drag, the loop never runs.
  if (!tracker_.press(at)) return;
  update();
  QPoint last = at;
  {
    // Declared before the loop, so that the drag ends after the grab is gone, however the
    // loop is left.
    struct Ending {
      TRectTracker& tracker;
      ~Ending() { tracker.release(); }
    } ending{tracker_};
    ovplatform::MouseLoop loop(this);
    OV_MSG message;
    while (loop.next(message)) {
      // Only moves and the left button's release drive the drag, so the release point is also
      // passed to dragTo.
      if (message.message != OV_WM_MOUSEMOVE && message.message != OV_WM_LBUTTONUP) continue;
      last = pointOf(message);
      tracker_.dragTo(last);
      update();
    }
  }
  // The cursor is chosen again where the drag ended, because the rectangle under the pointer has
  // changed.
  setCursor(cursorAt(last));
  update();
}

}  // namespace ovedit
