// The one road by which a file becomes the image of a slot: page choice, the engine load with
// progress and Escape, the information record, display settings and fit; the slots then
// announce the new picture. A failed load leaves the slot as it was.
#pragma once

#include <QSize>
#include <QString>
#include <optional>

#include "documents/fit_rules.h"
#include "documents/image_slots.h"
#include "documents/load_ahead.h"
#include "documents/load_progress.h"
#include "documents/page_choice.h"
#include "ovengine/ov_host.h"
#include "settings/app_mode.h"

namespace ovdocs {

// What the program's windows do for a load.
class LoadUi : public LoadChoices, public ProgressUi {
 public:
  virtual void setBusy(bool busy) = 0;  // the hourglass
  // A load failed while errors are not reported in a box: says which file and why, where
  // the user sees it without being interrupted.
  virtual void loadFailed(const QString& file, const QString& reason) { (void)file, (void)reason; }
  // The main view drops its selection and paint hook, hides its scroll bars and resets the
  // zoom tool before the new image is fitted.
  virtual void resetMainView() = 0;
  virtual void repaint(OV_HWND window) = 0;
  // The file's description; none by default.
  virtual TImageDescription description(const QString& file) {
    (void)file;
    return {};
  }
  // A changed picture is about to be lost (a load into its slot, a clear, the close): true when
  // it may go. The program asks "File Modified" here and saves on Yes.
  virtual bool mayLoseChanges(int slot) = 0;
  // Dots per inch of the screen, for images that store no resolution.
  virtual int screenDpi() const { return 96; }
  virtual void beep() {}
};

struct LoadSettings {
  ovsettings::AppMode appMode{0};
  bool reportErrors = false;
  qint64 progressThresholdBytes = 5000 * 1000;
  FitSettings fit;
  bool displaySettingsOn = false;
  double contrast = 1.0, brightness = 0.0, gamma = 1.0;
  int displayPage = 0;  // the "Display Settings" dialog's last page
};

// The window a slot's image is shown in and its client size.
struct LoadTarget {
  int slot = 0;
  OV_HWND window = 0;
  QSize client;
};

// Shows the slot's image in `target` by fit `method`: the fit, the device rectangle and the
// record's zoom. The view that shows the slot gives the picture its background.
void fitIntoView(ImageSlot& slot, const LoadTarget& target, int method, TIMAGEINFO& info);
// The record of `image` as page `page` of `file`, read from the file as a load reads it (name,
// size, date, format and compression, pages); not modified.
TIMAGEINFO recordOfFile(const QString& file, OV_IMAGE image, int page = 1);
// The image's resolution (the screen's where it has none) and print size into the record.
void readResolution(OV_IMAGE image, int screenDpi, TIMAGEINFO& info);
// Whether the slot's picture may be replaced or cleared: never while an edit runs; a modified
// one, while the save prompt is on, only when the window says so (it asks "File Modified").
bool mayReplacePicture(const ImageSlots& slots, const LoadSettings& settings, LoadUi& ui,
                       int slot);

class SlotLoader {
 public:
  SlotLoader(ImageSlots& table, LoadSettings& settings, LoadUi& ui)
      : slots_(table), settings_(settings), ui_(ui) {}

  // LoadImageIntoSlot. The choosers' check boxes clear their App_Mode bits in the settings.
  bool LoadImageIntoSlot(const LoadTarget& target, const QString& file, bool forceFirstPage);

  // OpenFileInView: the save question for a modified slot, then a file that is missing or
  // empty is refused with a message; `fromThumbnails` loads the first page without asking;
  // `listShowsTrash` when the file list shows the trash.
  bool OpenFileInView(const LoadTarget& target, const QString& file, bool fromThumbnails,
                      bool listShowsTrash = false);
  // A slide of a show: `image` (the first page of `file`, loaded by the show) replaces the
  // slot's picture with the record a load gives it; fitted by `method`, or left where the
  // show placed it (its transition has shown it there already). Takes the image.
  void showSlide(const LoadTarget& target, const QString& file, OV_IMAGE image,
                 std::optional<int> method);
  // A picture loaded ahead for the start-up file is taken instead of loading that file.
  void useLoadAhead(LoadAhead* ahead) { ahead_ = ahead; }

  // CloseSlotWithPrompt: asks before a modified slot is cleared; false when the user cancels.
  bool CloseSlotWithPrompt(int slot);
  // CloseSlotsFrom: every slot from `slot` to 25, stopping at the first refusal.
  bool CloseSlotsFrom(int slot);
  // The close request of the program: the save question for every modified slot in slot
  // order; false when one answer stops the close. Nothing is cleared.
  bool mayCloseProgram();

 private:
  // mayReplacePicture for this loader's slots; false stops the command.
  bool mayReplace(int slot);

  ImageSlots& slots_;
  LoadSettings& settings_;
  LoadUi& ui_;
  LoadAhead* ahead_ = nullptr;
};

}  // namespace ovdocs
