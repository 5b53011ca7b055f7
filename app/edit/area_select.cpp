/*
 * Tracks a rectangular selection on slot 0's picture, kept both as inclusive image pixels (image_)
 * for the edit commands and as window pixels (device_) for the outline. set() maps a dragged
 * window rectangle into the picture, resync() re-maps it after the view changes, and clear() drops
 * it; each reports the area to repaint. A timer flips phase_ so paint() shifts the dashes. Slot
 * signals end the selection when slot 0 gets a new picture or changes size.
 */
#include "edit/area_select.h"

#include <QPainter>
#include <algorithm>

#include "ovengine/ovengine.h"
#include "platform/mouse_loop.h"

namespace ovedit {

TAreaSelect::TAreaSelect(ovdocs::ImageSlots& slots, OV_HWND window, QObject* parent)
    : QObject(parent), slots_(slots), window_(window) {
  timer_.setInterval(kBlinkMs);
  connect(&timer_, &QTimer::timeout, this, &TAreaSelect::blink);
  connect(&slots_, &ovdocs::ImageSlots::replaced, this, [this](int slot) {
    // Any new picture in slot 0 ends the selection.
    if (slot == 0) clear();
  });
  // An edit that changed the picture's size (a crop, a resample, their undo) ends it.
  connect(&slots_, &ovdocs::ImageSlots::edited, this, [this](int slot) {
    if (slot == 0 && exists() && picture_ != QSize(slots_[0].info.width, slots_[0].info.height))
      clear();
  });
}

bool TAreaSelect::exists() const {
  // The all-zero rectangle that clear() leaves fails these tests, so it means no selection.
  return image_.right >= 1 && image_.bottom >= 1 && image_.right != image_.left &&
         image_.bottom != image_.top;
}

QRect TAreaSelect::deviceOf(const OV_RECT& image) const {
  // The far corner is taken one past the last pixel so the mapped rectangle covers that pixel
  // whole. One is taken off again for QRect's inclusive corner.
  OV_POINT corners[2] = {{image.left, image.top}, {image.right + 1, image.bottom + 1}};
  if (IG_display_image_to_device(slots_[0].image, window_, corners, 2) != 0) return {};
  return QRect(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x - 1, corners[1].y - 1));
}

void TAreaSelect::set(const OV_RECT& device) {
  const OV_IMAGE image = slots_[0].image;
  if (!IG_image_is_valid(image)) return;
  const int32_t width = slots_[0].info.width, height = slots_[0].info.height;
  // The rectangle the whole picture takes in the view, and the part of `device` inside it.
  OV_POINT shown[2] = {{0, 0}, {width, height}};
  if (IG_display_image_to_device(image, window_, shown, 2) != 0) return;
  // min and max accept a drag in any direction before the corners are clamped to the shown
  // picture.
  OV_POINT corners[2] = {{std::clamp(std::min(device.left, device.right), shown[0].x, shown[1].x),
                          std::clamp(std::min(device.top, device.bottom), shown[0].y, shown[1].y)},
                         {std::clamp(std::max(device.left, device.right), shown[0].x, shown[1].x),
                          std::clamp(std::max(device.top, device.bottom), shown[0].y, shown[1].y)}};
  if (IG_display_device_to_image(image, window_, corners, 2) != 0) return;
  if (corners[1].x <= corners[0].x || corners[1].y <= corners[0].y) {
    clear();  // a click, or a band beside the picture: nothing
    return;
  }
  // Exclusive corners become inclusive: e.g. corners (10,20) and (50,60) give {10,20,49,59}.
  const OV_RECT picked{std::clamp(corners[0].x, 0, width - 1), std::clamp(corners[0].y, 0, height - 1),
                       std::clamp(corners[1].x - 1, 0, width - 1),
                       std::clamp(corners[1].y - 1, 0, height - 1)};
  const QRect before = device_;
  image_ = picked;
  picture_ = QSize(width, height);
  if (!exists()) {
    clear();
    return;
  }
  device_ = deviceOf(image_);
  phase_ = 0;
  timer_.start();
  // The union repaints both the old outline and the new one.
  Q_EMIT repaintNeeded(before | device_);
  Q_EMIT changed();
}

bool TAreaSelect::get(OV_RECT& rect) const {
  if (exists()) {
    rect = image_;
    return true;
  }
  // e.g. a 640 by 480 picture gives {0,0,639,479}, so size() reports 640 by 480.
  rect = OV_RECT{0, 0, slots_[0].info.width - 1, slots_[0].info.height - 1};
  return false;
}

QSize TAreaSelect::size() const {
  OV_RECT r;
  get(r);
  return QSize(r.right - r.left + 1, r.bottom - r.top + 1);
}

std::optional<OV_RECT> TAreaSelect::rect() const {
  if (!exists()) return std::nullopt;
  return image_;
}

void TAreaSelect::resync() {
  if (!exists()) return;
  const QRect before = device_;
  device_ = deviceOf(image_);
  if (device_ != before) Q_EMIT repaintNeeded(before | device_);
  Q_EMIT changed();
}

void TAreaSelect::clear() {
  const QRect before = device_;
  const bool had = exists();
  image_ = OV_RECT{};
  device_ = QRect();
  timer_.stop();
  // Only a selection that existed is repainted; clear() sends no changed().
  if (had) Q_EMIT repaintNeeded(before);
}

void TAreaSelect::blink() {
  if (ovplatform::MouseLoop::running()) return;  // a drag draws over the view meanwhile
  // phase_ alternates between 0 and 1.
  phase_ ^= 1;
  Q_EMIT repaintNeeded(device_);
}

void TAreaSelect::paint(QPainter& painter) const {
  if (!exists() || device_.isEmpty()) return;
  // Black dots on white, shifted by one dot at every tick so that they seem to move.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 0));
  // drawRect on a QRect with a one-pixel pen covers one more pixel to the right and bottom. The
  // rectangle is shrunk by one so the outline stays on device_.
  painter.drawRect(device_.adjusted(0, 0, -1, -1));
  QPen dots(Qt::black, 0, Qt::CustomDashLine);
  dots.setDashPattern({2, 2});
  dots.setDashOffset(phase_ * 2);
  painter.setPen(dots);
  painter.drawRect(device_.adjusted(0, 0, -1, -1));
  painter.restore();
}

}  // namespace ovedit
