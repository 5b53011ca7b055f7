#include "edit/edit_runner.h"

#include <optional>

#include "documents/image_slots.h"
#include "documents/slot_loader.h"
#include "edit/slot_selection.h"
#include "edit/undo_store.h"
#include "ovengine/ovengine.h"
#include "platform/error_texts.h"
#include "platform/message_boxes.h"

namespace ovedit {
namespace {

// What an edit holds while it runs; given back on every path.
class RunningEdit {
 public:
  RunningEdit(ovdocs::ImageSlots& slots, ovdocs::LoadUi& ui, ovdocs::LoadProgress& progress)
      : slots_(slots), ui_(ui), progress_(progress) {
    slots_.editing = true;
    ui_.setBusy(true);
    progress_.attach();
    // The edit works on a copy that is thrown away if it fails: the engine needs no copy of
    // its own to undo a cancel.
    OV_scratch_work_set(1);
  }
  ~RunningEdit() {
    OV_scratch_work_set(0);
    progress_.detach();  // the operation's last step has hidden the bar
    ui_.setBusy(false);
    slots_.editing = false;
  }
  RunningEdit(const RunningEdit&) = delete;
  RunningEdit& operator=(const RunningEdit&) = delete;

 private:
  ovdocs::ImageSlots& slots_;
  ovdocs::LoadUi& ui_;
  ovdocs::LoadProgress& progress_;
};

// The texts of the engine's pending errors, emptying its list; Escape's cancel is no error.
// Taken at once: the next engine call starts a new list.
QString takeFailure() {
  QString text;
  int32_t code = 0;
  while (IG_error_get(0, nullptr, 0, nullptr, &code, nullptr, nullptr) == 0)
    if (code != IGE_CANCELLED) text += ovplatform::engineErrorText(code) + QLatin1Char('\r');
  return text;
}

}  // namespace

EditRunner::EditRunner(ovdocs::ImageSlots& slots, UndoStore& undo, ovdocs::LoadUi& ui,
                       const ovdocs::LoadSettings& settings, SlotSelection& selection)
    : slots_(slots), undo_(undo), ui_(ui), settings_(settings), selection_(selection),
      progress_(ui), background_([] { return OV_RGB{}; }) {
  // Small pictures are copied without the bar: it would only flicker.
  undo_.setProgressSwitch([this](bool on) { on ? progress_.attach() : progress_.detach(); });
}

EditRunner::~EditRunner() { undo_.setProgressSwitch({}); }

bool EditRunner::running() const { return slots_.editing; }

bool EditRunner::ReplaceFromBitmap(OV_IMAGE result, int slot, const QString& caption) {
  if (running() || slot < 0 || slot >= UndoStore::kSlots || !IG_image_is_valid(result) ||
      !IG_image_is_valid(slots_[slot].image)) {
    if (IG_image_is_valid(result)) IG_image_delete(result);
    return false;
  }
  const OV_RGB background = background_();
  IG_display_desktop_pattern_set(result, 0, &background, &background, 1);
  OV_RECT shown{};
  if (IG_device_rect_get(slots_[slot].image, &shown) == 0) IG_device_rect_set(result, &shown);
  const ovdocs::TIMAGEINFO& info = slots_[slot].info;
  if (info.resolutionX > 0 && info.resolutionY > 0)
    IG_image_resolution_set(result, info.resolutionX, 1, info.resolutionY, 1, OV_RES_PER_INCH);
  if (!undo_.commitReplacement(slot, result, caption)) return false;
  slots_.RedisplaySlot(slot, false);
  return true;
}

bool EditRunner::run(const EditOperation& op, int slot) {
  if (running() || slot < 0 || slot >= UndoStore::kSlots || !op.apply ||
      !IG_image_is_valid(slots_[slot].image))
    return false;
  bool done = false;
  QString failure;
  {
    const RunningEdit edit(slots_, ui_, progress_);
    if (slot == 0 && op.clearsSelection) selection_.clear();
    std::optional<OV_RECT> rect;
    if (slot == 0 && op.usesSelection) rect = selection_.rect();
    done = undo_.PrepareUndo(slot, background_()) &&
           op.apply(undo_.pendingImage(slot), rect ? &*rect : nullptr) == 0;
    if (!done) failure = takeFailure();
  }
  if (!done) {
    undo_.dropPending(slot);
    if (settings_.reportErrors && !failure.isEmpty()) ovplatform::ShowErrorText(failure);
    return false;
  }
  undo_.commitCopy(slot, op.caption);
  slots_.RedisplaySlot(slot, op.refit);
  return true;
}

}  // namespace ovedit
