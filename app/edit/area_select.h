// The selection of the main view's picture (slot 0): a rectangle stored in image pixels
// (inclusive) and in the view's window pixels, drawn over the view as a dotted outline that
// moves every 300 ms. The edit commands that work on a part of the picture ask it for the
// rectangle. A new picture in slot 0, or one of another size, ends the selection.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <optional>

#include "documents/image_slots.h"
#include "edit/slot_selection.h"
#include "ovengine/ov_host.h"

class QPainter;

namespace ovedit {

class TAreaSelect : public QObject, public SlotSelection {
  Q_OBJECT

 public:
  static constexpr int kBlinkMs = 300;

  // `window` is the main view's window, where the picture of slot 0 is shown.
  TAreaSelect(ovdocs::ImageSlots& slots, OV_HWND window, QObject* parent = nullptr);

  // From a rectangle of the view (window pixels, right and bottom exclusive): clamped to the
  // shown picture, stored in both forms, shown, announced. Nothing is selected when the
  // clamped rectangle holds no picture.
  void set(const OV_RECT& device);
  // Whether a selection exists; `rect` gets it, or the whole picture (inclusive) without one.
  bool get(OV_RECT& rect) const;
  // The selection's width and height, or the picture's.
  QSize size() const;
  // After a zoom, scroll or resize: the view rectangle follows the image rectangle.
  void resync();

  // SlotSelection.
  std::optional<OV_RECT> rect() const override;
  void clear() override;

  bool exists() const;
  // Where the outline is drawn (window pixels), and the step of its moving dots.
  QRect outline() const { return device_; }
  int phase() const { return phase_; }
  // Draws the outline over the view.
  void paint(QPainter& painter) const;

 Q_SIGNALS:
  // The selection was set or re-synchronised.
  void changed();
  // `area` of the view shows something else of the selection now (it moved, blinked or went).
  void repaintNeeded(const QRect& area);

 private:
  void blink();
  QRect deviceOf(const OV_RECT& image) const;

  ovdocs::ImageSlots& slots_;
  OV_HWND window_;
  OV_RECT image_{};   // inclusive image pixels; all zero without a selection
  QSize picture_;     // the size of the picture it was made on
  QRect device_;      // window pixels, for drawing
  QTimer timer_;
  int phase_ = 0;
};

}  // namespace ovedit
