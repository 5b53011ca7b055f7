// Zoom and fit of the main view's picture, tied to the image display window: the fit
// commands, zoom steps and rectangle zoom act on the window's own size, the picture is fitted
// anew when an edit asks for it, and every change of the zoom (including the refit the engine
// does when the window is resized) is announced for the status bar.
#pragma once

#include <QObject>

#include "documents/view_zoom.h"

namespace ovdocs {

class ImageView;

class MainViewZoom : public QObject {
  Q_OBJECT

 public:
  MainViewZoom(ImageSlots& slots, ImageView& view, FitSettings& fit, QObject* parent = nullptr);

  // "&Actual Size" (0), "&Shrink Fit" (1), "&Fits All" (2).
  void fit(int tag);
  // One step of the zoom tool.
  void step(bool in);
  // The picture under `selection` (window pixels) fills the view.
  void zoomToRectangle(const OV_RECT& selection);
  // The zoom tool starts from slot 0's zoom.
  void startTool();

  // The fit settings before the zoom tool started; it puts them back when it ends.
  FitSettings& fitSettings() { return fit_; }
  // The fit rules again for slot 0 (a load, or an edit that changed the picture's size).
  void refit();

 Q_SIGNALS:
  // Slot 0's zoom changed; its record holds the new one.
  void zoomChanged();

 private:
  // The engine refits a fitted picture to the new window size; the record follows it. A
  // zoomed picture keeps its zoom.
  void afterResize();
  // Whether slot 0's picture is fitted to the window by the fit rules and `fit_` now.
  bool fitsByRules() const;

  ImageSlots& slots_;
  ImageView& view_;
  FitSettings& fit_;
  ViewZoom zoom_;
  bool fitted_ = false;  // slot 0 is fitted to the window, not zoomed or at actual size
};

}  // namespace ovdocs
