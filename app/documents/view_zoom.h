// Zoom and fit of the main view: the fit commands, the zoom tool's steps, zooming to a
// percentage and the zoom the view shows, kept in slot 0's record.
#pragma once

#include <QSize>
#include <QString>

#include "documents/fit_rules.h"
#include "documents/image_slots.h"
#include "ovengine/ov_host.h"

namespace ovdocs {

class ViewZoom {
 public:
  ViewZoom(ImageSlots& table, FitSettings& fit) : slots_(table), fit_(fit) {}

  // "&Actual Size" (0), "&Shrink Fit" (1), "&Fits All" (2): sets the fit settings and fits
  // slot 0 into the view. False without an image.
  bool fitCommand(int tag, OV_HWND window, QSize client);
  // ZoomTo: slot 0 at `percent`; the record takes the zoom the view then shows.
  bool ZoomTo(OV_HWND window, QSize client, double percent);
  // The zoom tool: a step in or out from the tool's value, then ZoomTo.
  bool ZoomIn(OV_HWND window, QSize client);
  bool ZoomOut(OV_HWND window, QSize client);
  // Rectangle zoom: the image under `selection` (window pixels) fills the image's own size
  // when the zoom is exactly 100, else the view; the tool's value follows.
  bool zoomToRectangle(OV_HWND window, QSize client, const OV_RECT& selection);
  // CurrentZoomPercent: the client width over the image width it covers.
  double CurrentZoomPercent(OV_HWND window, QSize client) const;

  int zoomToolValue() const { return tool_value_; }
  void setZoomToolValue(int value) { tool_value_ = value; }

 private:
  ImageSlots& slots_;
  FitSettings& fit_;
  int tool_value_ = 100;
};

}  // namespace ovdocs
