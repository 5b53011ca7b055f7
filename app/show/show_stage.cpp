/*
 * Puts the slides of a show on screen for a SlideShow. readable checks each file with the engine,
 * and prepare hands the next file to the SlidePreparer. show takes the prepared image, or loads it
 * at that point, optionally runs the engine's wipe from slot 0's picture, and hands the new image
 * to the SlotLoader. begin must come before these calls, because all of them index the file list
 * it stores; end drops whatever was prepared. A wipe's progress routine reaches the show's
 * keep-going question through a file-wide pointer that is set only while the wipe call runs.
 */
#include "show/show_stage.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include "documents/image_slots.h"
#include "documents/image_view.h"
#include "documents/slot_loader.h"
#include "ovengine/ovengine.h"
#include "platform/error_texts.h"
#include "show/slide_placement.h"

namespace ovshow {
namespace {

// The engine's progress routine carries no context: the transition under way's question.
std::function<bool()>* g_wipe_keep_going = nullptr;

// Fills the engine's colour in blue, green, red order from Qt's separate channels.
OV_RGB engineColour(QColor c) {
  return OV_RGB{static_cast<uint8_t>(c.blue()), static_cast<uint8_t>(c.green()),
                static_cast<uint8_t>(c.red())};
}

// A Windows colour number (blue in the high byte); the system background stands for the
// window's own colour.
QColor colourOf(uint32_t number, QColor window) {
  // Any nonzero top byte gives the window's colour. Otherwise red is the low byte: 0x00FF8000
  // gives red 0x00, green 0x80 and blue 0xFF.
  if (number >> 24) return window;
  return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

// Gives the first text the engine has recorded for its current error, or a general phrase when it
// has none.
QString why() {
  const QStringList reasons = ovplatform::takeEngineErrors(IG_error_check());
  return reasons.isEmpty() ? QStringLiteral("cannot be read") : reasons.first();
}

}  // namespace

// view is called at each use rather than kept as a pointer, so the stage follows the show between
// the main window and the full screen.
ShowStage::ShowStage(ovdocs::ImageSlots& slots, ovdocs::SlotLoader& loader,
                     std::function<ovdocs::ImageView*()> view, std::function<bool()> keepGoing)
    : slots_(slots),
      loader_(loader), view_(std::move(view)), keep_going_(std::move(keepGoing)) {}

// transitions decides preparedSize, which is part of the preparer's key, so it must be set before
// the first prepare.
void ShowStage::begin(QStringList files, ovdocs::FitSettings fit, bool transitions) {
  files_ = std::move(files);
  fit_ = fit;
  transitions_ = transitions;
}

// Clearing the list makes readable, prepare and show refuse every entry until the next begin.
void ShowStage::end() {
  preparer_.drop();
  files_.clear();
}

// Asked at both prepare and take. A window resized or switched between the two gives another size,
// and then the prepared slide is not taken.
QSize ShowStage::preparedSize() const {
  return transitions_ ? view_()->viewport()->size() : QSize();
}

// A negative entry or one past the list counts as unreadable.
bool ShowStage::readable(int entry) {
  if (entry < 0 || entry >= files_.size()) return false;
  // A file gone since the show began is left out as one the engine cannot read.
  if (!QFileInfo(files_[entry]).isFile()) return false;
  // Only the engine's result matters; the format it reports is not used.
  int32_t format = 0;
  if (IG_info_get(QFile::encodeName(files_[entry]).constData(), &format, nullptr, nullptr) == 0)
    return true;
  qWarning().noquote() << "slide show: left out" << files_[entry] << "-" << why();
  return false;
}

void ShowStage::prepare(int entry) {
  if (entry >= 0 && entry < files_.size()) preparer_.prepare(files_[entry], preparedSize());
}

// Called by the engine while a wipe runs; answering 0 stops the wipe. When no question is
// registered it answers 0.
OV_BOOL ShowStage::wipeStep(int32_t*, int32_t) {
  return g_wipe_keep_going && (*g_wipe_keep_going)() ? 1 : 0;
}

bool ShowStage::show(int entry, int code, int granularity, int time,
                     std::optional<uint32_t> background) {
  if (entry < 0 || entry >= files_.size()) return false;
  const QString file = files_[entry];
  ovdocs::ImageView* view = view_();
  const QSize client = view->viewport()->size();
  const bool wipe = code >= 0;
  // Uses the same size that prepare used (empty without transitions), so a decode-only slide is
  // found too.
  OV_IMAGE image = preparer_.take(file, preparedSize());
  if (!image) {
    // Nothing prepared, or prepared for another file or size: the image is loaded here, and gets a
    // device rectangle only for a wipe, as make would give it.
    if (IG_load_file(QFile::encodeName(file).constData(), &image) != 0 || !image) {
      qWarning().noquote() << "slide show: left out" << file << "-" << why();
      // An image left by a failed load is deleted before the entry is left out.
      if (image) IG_image_delete(image);
      return false;
    }
    if (wipe) {
      int32_t w = 0, h = 0;
      IG_image_dimensions_get(image, &w, &h, nullptr);
      const OV_RECT device = wipeTargetRect(QSize(w, h), client);
      IG_device_rect_set(image, &device);
    }
  }

  // A drawn background number wins; otherwise the view's current colour is used.
  const QColor colour = background ? colourOf(*background, view->viewColour()) : view->viewColour();
  if (wipe) {
    // The new picture comes in over its own background.
    const OV_RGB c = engineColour(colour);
    IG_display_desktop_pattern_set(image, 0, &c, &c, 1);
    // The question is registered only for the wipe and unregistered right after, so progress
    // callbacks from other engine work never reach this show.
    g_wipe_keep_going = &keep_going_;
    IG_status_bar_CB_register(&ShowStage::wipeStep, nullptr);
    IG_display_image_wipe(slots_[0].image, image, view->windowId(), code, granularity, time);
    IG_status_bar_CB_register(nullptr, nullptr);
    g_wipe_keep_going = nullptr;
    // An error left by a wipe cut short is cleared, so a later why() does not report it.
    IG_error_clear();
  }
  // The view keeps the drawn colour only when one was given.
  if (background) view->setViewColour(colour);
  const ovdocs::LoadTarget target{0, view->windowId(), client};
  // A wipe leaves the method empty, so the device rectangle set for the wipe stays the placement;
  // a plain slide gets its method from its size, the client area and the show's fit.
  std::optional<int> method;
  if (!wipe) {
    int32_t w = 0, h = 0;
    IG_image_dimensions_get(image, &w, &h, nullptr);
    method = ovdocs::chooseFitMethod(QSize(w, h), client, fit_);
  }
  loader_.showSlide(target, file, image, method);
  return true;
}

}  // namespace ovshow
