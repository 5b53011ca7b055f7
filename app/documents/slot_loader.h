// The one road by which a file becomes the image of a slot: page choice, the engine load with
// progress and Escape, the information record, display settings, fit and the file
// information list. A failed load leaves the slot as it was.
#pragma once

#include <QSize>
#include <QString>

#include "documents/fit_rules.h"
#include "documents/image_slots.h"
#include "documents/load_progress.h"
#include "documents/page_choice.h"
#include "ovengine/ov_host.h"

namespace ovdocs {

// What the program's windows do for a load.
class LoadUi : public LoadChoices, public ProgressUi {
 public:
  virtual void setBusy(bool busy) = 0;  // the hourglass
  // Lists the engine's errors of the failed load.
  virtual void showEngineErrors() = 0;
  // The main view drops its selection and paint hook, hides its scroll bars and resets the
  // zoom tool before the new image is fitted.
  virtual void resetMainView() = 0;
  virtual void repaint(OV_HWND window) = 0;
  virtual void showFileInformation(const TIMAGEINFO& info) = 0;
  // The file's description; none by default.
  virtual TImageDescription description(const QString& file) {
    (void)file;
    return {};
  }
  // Dots per inch of the screen, for images that store no resolution.
  virtual int screenDpi() const { return 96; }
};

struct LoadSettings {
  quint32 appMode = 0;
  bool reportErrors = false;
  qint64 progressThresholdBytes = 5000 * 1000;
  FitSettings fit;
  bool displaySettingsOn = false;
  double contrast = 1.0, brightness = 0.0, gamma = 1.0;
  OV_RGB viewColour{};
};

// The window a slot's image is shown in and its client size.
struct LoadTarget {
  int slot = 0;
  OV_HWND window = 0;
  QSize client;
};

class SlotLoader {
 public:
  SlotLoader(ImageSlots& table, LoadSettings& settings, LoadUi& ui)
      : slots_(table), settings_(settings), ui_(ui) {}

  // LoadImageIntoSlot. The choosers' check boxes clear their App_Mode bits in the settings.
  bool LoadImageIntoSlot(const LoadTarget& target, const QString& file, bool forceFirstPage);

 private:
  ImageSlots& slots_;
  LoadSettings& settings_;
  LoadUi& ui_;
};

}  // namespace ovdocs
