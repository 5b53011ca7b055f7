#include "tools/filter_commands.h"

#include <QAction>
#include <new>
#include <utility>
#include <vector>

#include "documents/image_slots.h"
#include "documents/slot_loader.h"
#include "edit/edit_enabling.h"
#include "edit/edit_operation.h"
#include "edit/edit_runner.h"
#include "edit/slot_selection.h"
#include "edit/undo_store.h"
#include "ovengine/ovengine.h"
#include "rasterfx32/rasterfx32.h"
#include "tools/colour_balance_dialog.h"
#include "tools/oil_paint_dialog.h"
#include "tools/resample_dialog.h"

namespace ovtools {
namespace {

using ovcommands::CommandId;

constexpr char kModule[] = "FilterCommands";

// The library's progress routine carries no context: the window's bar while a filter runs.
ovdocs::ProgressUi* g_progress = nullptr;

int32_t windowProgress(int32_t percent) {
  if (!g_progress) return 1;
  g_progress->setProgress(percent);
  g_progress->runQueue(1);
  return g_progress->takeEscape() ? 0 : 1;
}

// The window's bar as the library's progress for as long as this lives; the routine
// registered before (a brush tool's, a dialog's) comes back afterwards.
class WindowProgress {
 public:
  explicit WindowProgress(ovdocs::ProgressUi& ui)
      : outer_(std::exchange(g_progress, &ui)), before_(PCB_register(windowProgress)) {}
  ~WindowProgress() {
    PCB_register(before_);
    g_progress = outer_;
  }
  WindowProgress(const WindowProgress&) = delete;
  WindowProgress& operator=(const WindowProgress&) = delete;

 private:
  ovdocs::ProgressUi* outer_;
  RFX_PROGRESS_CB before_;
};

// Nothing may load into, paste over or clear the slots while a dialog previews on a picture.
class SlotsBusy {
 public:
  explicit SlotsBusy(ovdocs::ImageSlots& slots) : slots_(slots) { slots_.editing = true; }
  ~SlotsBusy() { slots_.editing = false; }
  SlotsBusy(const SlotsBusy&) = delete;
  SlotsBusy& operator=(const SlotsBusy&) = delete;

 private:
  ovdocs::ImageSlots& slots_;
};

// One resample's progress. The library runs a resample to its end whatever the routine
// answers, so Escape is only noted here and the result thrown away afterwards.
struct ResampleWatch {
  ovdocs::ProgressUi& ui;
  bool cancelled = false;
};

int32_t resampleProgress(void* user, int32_t percent) {
  ResampleWatch& watch = *static_cast<ResampleWatch*>(user);
  watch.ui.setProgress(watch.cancelled ? 0 : percent);
  watch.ui.runQueue(1);
  if (watch.ui.takeEscape()) watch.cancelled = true;
  return watch.cancelled ? 0 : 1;
}

int32_t libraryError(int32_t code) {
  switch (code) {
    case 0: return 0;
    case 2: return IGE_INVALID_BIT_DEPTH;
    case 3: return IGE_OUT_OF_MEMORY;
    default: return IGE_INVALID_IMAGE;
  }
}

int32_t takeFirstError() {
  int32_t code = IGE_OUT_OF_MEMORY;
  IG_error_get(0, nullptr, 0, nullptr, &code, nullptr, nullptr);
  return code;
}

// The pixels of `from` into `to`, of the same size and depth.
OV_ERRCOUNT copyPixels(OV_IMAGE from, OV_IMAGE to) {
  int32_t size = 0;
  if (const OV_ERRCOUNT e = IG_DIB_area_size_get(from, nullptr, OV_AREA_FORMAT, &size)) return e;
  std::vector<uint8_t> pixels;
  try {
    pixels.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    IG_error_set(kModule, __LINE__, IGE_OUT_OF_MEMORY, 0, 0);
    return 1;
  }
  if (const OV_ERRCOUNT e = IG_DIB_area_get(from, nullptr, pixels.data(), OV_AREA_FORMAT)) return e;
  return IG_DIB_area_set(to, nullptr, pixels.data(), OV_AREA_FORMAT);
}

// Resamples the undo store's copy of the picture. The library answers with a new image, but
// the store keeps the copy's handle, so the new pixels are moved into the copy.
OV_ERRCOUNT resampleCopy(OV_IMAGE image, const ResampleResult& result, ovdocs::ProgressUi& ui) {
  int32_t bits = 0;
  if (const OV_ERRCOUNT e = IG_image_dimensions_get(image, nullptr, nullptr, &bits)) return e;
  if (bits < 24) {
    if (const OV_ERRCOUNT e = IG_IP_color_promote(image, 3)) return e;
  }
  OV_IMAGE work = 0;
  if (const OV_ERRCOUNT e = IG_image_duplicate(image, &work)) return e;
  ResampleWatch watch{ui};
  const RFX_RESAMPLE_OPTIONS options{result.filter, resampleProgress, &watch};
  const int32_t code = RFX_image_resample_with(&work, result.width, result.height, &options);
  ui.setProgress(0);
  int32_t failure = watch.cancelled ? IGE_CANCELLED : libraryError(code);
  if (failure == 0 &&
      (IG_IP_resize(image, result.width, result.height, 0) != 0 || copyPixels(work, image) != 0))
    failure = takeFirstError();
  // Deleting is a call of its own and empties the error list: the failure is recorded after.
  IG_image_delete(work);
  if (failure == 0) return 0;
  IG_error_set(kModule, __LINE__, failure, 0, 0);
  return 1;
}

ovedit::EditOperation resampleOperation(const ResampleResult& result, ovdocs::ProgressUi& ui) {
  ovedit::EditOperation op;
  op.caption = QStringLiteral("Resample");
  op.refit = true;
  // The selection would not fit a picture of another size.
  op.clearsSelection = result.call != ResampleCall::kNone;
  op.apply = [result, &ui](OV_IMAGE image, const OV_RECT*) -> OV_ERRCOUNT {
    OV_ERRCOUNT errors = 0;
    if (result.call == ResampleCall::kResample) {
      errors = resampleCopy(image, result, ui);
    } else if (result.call == ResampleCall::kResize) {
      errors = IG_IP_resize(image, result.width, result.height, 0);
    }
    if (errors == 0 && result.setResolution && result.resolutionX >= 1 && result.resolutionY >= 1)
      errors = IG_image_resolution_set(image, result.resolutionX, 1, result.resolutionY, 1,
                                       OV_RES_PER_INCH);
    return errors;
  };
  return op;
}

ovedit::EditOperation oilPaintOperation(int level) {
  ovedit::EditOperation op;
  op.caption = QStringLiteral("Oil Paint");
  op.apply = [level](OV_IMAGE image, const OV_RECT*) -> OV_ERRCOUNT {
    return OilPaintImage(image, nullptr, static_cast<uint32_t>(level));
  };
  return op;
}

}  // namespace

bool QtFilterDialogs::colourBalance(OV_IMAGE image, OV_HWND window,
                                    std::optional<OV_RECT> selection) {
  ColourBalanceDialog dialog(image, window, selection, store_, parent_);
  return dialog.exec() == QDialog::Accepted;
}

std::optional<int> QtFilterDialogs::oilPaint(OV_IMAGE image) {
  OilPaintDialog dialog(image, parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.level();
}

std::optional<ResampleResult> QtFilterDialogs::resample(const ResampleSource& source) {
  ResampleDialog dialog(source, store_, parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.model().result();
}

FilterCommands::FilterCommands(QObject* parent, ovdocs::ImageSlots& slots, ovedit::UndoStore& undo,
                               ovedit::EditRunner& runner, ovedit::SlotSelection& selection,
                               ovdocs::LoadUi& ui, FilterDialogs& dialogs, Hooks hooks)
    : QObject(parent), slots_(slots), undo_(undo), runner_(runner), selection_(selection), ui_(ui),
      dialogs_(dialogs), hooks_(std::move(hooks)) {}

void FilterCommands::bindTo(ovcommands::CommandSet& commands) {
  const std::pair<CommandId, bool (FilterCommands::*)()> bindings[] = {
      {CommandId::act_image_color_balance, &FilterCommands::colourBalance},
      {CommandId::act_efx_v3_oil_paint, &FilterCommands::oilPaint},
      {CommandId::act_tools_resize_image_, &FilterCommands::resample}};
  for (const auto& [id, run] : bindings)
    actions_.emplace_back(id, commands.bind(id, [this, run = run] { (this->*run)(); }));
}

void FilterCommands::update(const ovcommands::EnablingState& state) {
  const ovedit::EditState edit = ovedit::editState(slots_, state.slideShowRunning);
  for (const auto& [id, action] : actions_)
    action->setEnabled(ovedit::editCommandEnabled(id, edit));
}

bool FilterCommands::startOn(int slot) {
  if (runner_.running()) return false;
  if (hooks_.endTools) hooks_.endTools();
  return IG_image_is_valid(slots_[slot].image);
}

bool FilterCommands::colourBalance() {
  const int slot = slots_.activeSlot;
  if (!startOn(slot)) return false;
  const OV_IMAGE image = slots_[slot].image;
  const std::optional<OV_RECT> rect = slot == 0 ? selection_.rect() : std::nullopt;
  const OV_HWND window = hooks_.windowOf ? hooks_.windowOf(slot) : 0;
  // The dialog changes the picture itself, so its undo copy is taken before it opens.
  if (!undo_.PrepareUndo(slot, hooks_.background ? hooks_.background() : OV_RGB{})) return false;
  bool corrected = false;
  {
    const SlotsBusy busy(slots_);
    corrected = dialogs_.colourBalance(image, window, rect);
  }
  if (!corrected) {
    undo_.dropPending(slot);
    return false;
  }
  ui_.setBusy(true);
  slots_.RedisplaySlot(slot, false);
  undo_.CommitUndo(slot, QStringLiteral("Color Balance"));
  ui_.setBusy(false);
  return true;
}

bool FilterCommands::oilPaint() {
  const int slot = slots_.activeSlot;
  if (!startOn(slot)) return false;
  const std::optional<int> level = dialogs_.oilPaint(slots_[slot].image);
  if (!level) return false;
  const WindowProgress progress(ui_);
  return runner_.run(oilPaintOperation(*level), slot);
}

bool FilterCommands::resample() {
  const int slot = slots_.activeSlot;
  if (!startOn(slot)) return false;
  const ovdocs::TIMAGEINFO& info = slots_[slot].info;
  const ResampleSource source{info.width, info.height, info.resolutionX, info.resolutionY,
                              info.bitsPerPixel};
  const std::optional<ResampleResult> result = dialogs_.resample(source);
  if (!result || !result->commits()) return false;
  return runner_.run(resampleOperation(*result, ui_), slot);
}

}  // namespace ovtools
