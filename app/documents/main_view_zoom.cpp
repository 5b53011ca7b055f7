/*
 * Keeps slot 0's zoom in step with the image view. Fit and zoom commands go through ViewZoom with
 * the view's window and client size, after which the view refreshes and zoomChanged is emitted.
 * fitted_ records whether the picture is fitted to the window. It decides whether a resize
 * recomputes the zoom and whether refit fits to the window or shows actual size.
 */
#include "documents/main_view_zoom.h"

#include <cmath>

#include "documents/fit_rules.h"
#include "documents/image_view.h"
#include "ovengine/ovengine.h"

namespace ovdocs {

MainViewZoom::MainViewZoom(ImageSlots& slots, ImageView& view, FitSettings& fit, QObject* parent)
    : QObject(parent), slots_(slots), view_(view), fit_(fit), zoom_(slots, fit) {
  connect(&view_, &ImageView::resized, this, &MainViewZoom::afterResize);
  connect(&slots_, &ImageSlots::replaced, this, [this](int slot) {
    if (slot != 0) return;
    fitted_ = fitsByRules();  // the load fitted it by the same rules
    // A new picture resets the zoom tool to 100.
    zoom_.setZoomToolValue(100);
    Q_EMIT zoomChanged();
  });
  connect(&slots_, &ImageSlots::edited, this, [this](int slot, bool refit) {
    if (slot == 0 && refit) this->refit();
  });
}

void MainViewZoom::fit(int tag) {
  zoom_.fitCommand(tag, view_.windowId(), view_.viewport()->size());
  // fitted_ comes from the fit rules, not from the tag.
  fitted_ = fitsByRules();
  view_.refresh();
  Q_EMIT zoomChanged();
}

void MainViewZoom::step(bool in) {
  const QSize client = view_.viewport()->size();
  const bool changed =
      in ? zoom_.ZoomIn(view_.windowId(), client) : zoom_.ZoomOut(view_.windowId(), client);
  // Only a real change clears fitted_ and refreshes; zoomChanged is emitted either way.
  if (changed) {
    fitted_ = false;
    view_.refresh();
  }
  Q_EMIT zoomChanged();
}

void MainViewZoom::zoomToRectangle(const OV_RECT& selection) {
  // fitted_ is cleared only when the rectangle zoom succeeded.
  if (zoom_.zoomToRectangle(view_.windowId(), view_.viewport()->size(), selection)) fitted_ = false;
  view_.refresh();
  Q_EMIT zoomChanged();
}

void MainViewZoom::startTool() {
  zoom_.setZoomToolValue(slots_[0].info.zoomWhole);
}

void MainViewZoom::refit() {
  ImageSlot& slot = slots_[0];
  if (!slot.image) return;
  const LoadTarget target = view_.target();
  fitted_ = fitsByRules();
  fitIntoView(slot, target, fitted_ ? OV_FIT_TO_WINDOW : OV_FIT_ACTUAL_SIZE, slot.info);
  // currentInfo mirrors slot 0 only while slot 0 is the active one.
  if (slots_.activeSlot == 0) slots_.currentInfo = slot.info;
  view_.refresh();
  Q_EMIT zoomChanged();
}

bool MainViewZoom::fitsByRules() const {
  const ImageSlot& slot = slots_[0];
  return slot.image && chooseFitMethod(QSize(slot.info.width, slot.info.height),
                                       view_.viewport()->size(), fit_) == OV_FIT_TO_WINDOW;
}

void MainViewZoom::afterResize() {
  ImageSlot& slot = slots_[0];
  const QSize client = view_.viewport()->size();
  // A zoomed picture, a missing image or a zero-size client leaves the record untouched.
  if (!slot.image || !fitted_ || client.isEmpty()) return;
  slot.info.zoom = fitZoomPercent(QSize(slot.info.width, slot.info.height), client);
  // The whole-number zoom is rounded: 66.6 becomes 67.
  slot.info.zoomWhole = static_cast<qint32>(std::lround(slot.info.zoom));
  // Rereads the device rectangle the engine set when it refit the picture.
  IG_device_rect_get(slot.image, &slot.deviceRect);
  if (slots_.activeSlot == 0) slots_.currentInfo = slot.info;
  Q_EMIT zoomChanged();
}

}  // namespace ovdocs
