/*
 * Binds the image, effects, edit and clipboard commands to a CommandSet and keeps their enabled
 * state current. Each edit command builds an EditOperation, taking it from a dialog's answer where
 * one is needed. It hands that operation to the shared EditRunner for the active slot, and does
 * nothing while the runner is busy. Undo and redo go through the UndoStore, except for a brush or
 * clone stroke on slot 0, which the engine swaps itself. Enabling is recomputed on update(),
 * whenever the undo store changes and whenever the clipboard changes. These refreshes do nothing
 * until bindTo has stored the actions.
 */
#include "edit/edit_commands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "commands/command_set.h"
#include "documents/image_slots.h"
#include "edit/clipboard_edits.h"
#include "edit/color_count.h"
#include "edit/edit_dialogs.h"
#include "edit/edit_enabling.h"
#include "edit/edit_operations.h"
#include "edit/edit_runner.h"
#include "edit/require_24bit.h"
#include "edit/slot_selection.h"
#include "edit/undo_store.h"
#include "ovengine/ovengine.h"
#include "platform/message_boxes.h"
#include "rasterfx32/rasterfx32.h"

namespace ovedit {

using ovcommands::CommandId;
using enum ovcommands::CommandId;

namespace {

// These two captions mark entries that Undo_last_operation reverses, not the UndoStore.
bool brushCaption(const QString& caption) {
  return caption == QLatin1String(kBrushStrokeCaption) || caption == QLatin1String(kCloneCaption);
}

}  // namespace

EditCommands::EditCommands(QObject* parent, ovdocs::ImageSlots& slots, UndoStore& undo,
                           EditRunner& runner, SlotSelection& selection, EditDialogs* dialogs,
                           EditHooks hooks)
    : QObject(parent), slots_(slots), undo_(undo), runner_(runner), selection_(selection),
      dialogs_(dialogs), hooks_(std::move(hooks)) {
  // Keeps the Undo and Redo captions current after every store change, not only on update().
  connect(&undo_, &UndoStore::changed, this, [this] { updateUndo(); });
  // Without a clipboard object, clipboard enabling is refreshed only by update() and by the Copy
  // and Cut commands.
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, [this] { updateClipboard(); });
}

void EditCommands::bindEdit(ovcommands::CommandSet& commands, CommandId id,
                            std::function<std::optional<EditOperation>()> operation) {
  // The wrapper first returns silently while an operation runs. It then ends the mouse tools
  // before `operation` can open a dialog. A nullopt, as from a cancelled dialog, runs nothing. The
  // action goes into ruled_, so update() enables it by the edit rules.
  QAction* action = commands.bind(id, [this, operation = std::move(operation)] {
    if (runner_.running()) return;
    if (hooks_.endTools) hooks_.endTools();  // before the dialog
    if (const std::optional<EditOperation> op = operation()) runner_.run(*op, slots_.activeSlot);
  });
  ruled_.emplace_back(id, action);
}

void EditCommands::bindTo(ovcommands::CommandSet& commands) {
  // These build their operation from the command id and the active slot's recorded bit depth
  // alone, with no dialog.
  for (const CommandId id :
       {act_image_rotate_90_cw, act_image_rotate_90_ccw, act_image_rotate_180,
        act_image_mirror_horiz, act_image_mirror_vert, act_image_color_promote_4,
        act_image_color_promote_8, act_image_color_promote_24, act_image_color_gray_scale,
        act_image_color_swap_r_b, acT_image_color_invert})
    bindEdit(commands, id, [this, id] { return plainOperation(id, recordedDepth()); });
  // The two quick fixes end the mouse tools again afterwards.
  for (const CommandId id : {act_image_process_contrast_equalize, act_image_ip_orvix_fix}) {
    // These use runEdit, which ends the mouse tools before the run, and then end the tools once
    // more after it.
    QAction* action = commands.bind(id, [this, id] {
      if (runner_.running()) return;
      runEdit(*plainOperation(id, recordedDepth()));
      if (hooks_.endTools) hooks_.endTools();
    });
    ruled_.emplace_back(id, action);
  }
  // Without dialogs, the crop, reduce, tone, sharpen, smooth, pixel-fix, noise and effect commands
  // are never bound. Their ids are then absent from ruled_, and update() never touches them.
  if (dialogs_) bindDialogCommands(commands);
  ruled_.emplace_back(act_image_color_count,
                      commands.bind(act_image_color_count, [this] { countColors(); }));

  // These five actions stay out of ruled_. Their enabling comes from updateUndo and
  // updateClipboard, not from editCommandEnabled.
  undo_action_ = commands.bind(act_edit_undo, [this] { undo(); });
  redo_action_ = commands.bind(act_edit_redo, [this] { redo(); });
  // Enabling is refreshed straight after the copy, without waiting for the clipboard's change
  // signal.
  copy_ = commands.bind(act_edit_copy, [this] {
    copyToClipboard(slots_, slots_.activeSlot, selection_);
    updateClipboard();
  });
  cut_ = commands.bind(act_edit_cut, [this] {
    cutToClipboard(slots_, slots_.activeSlot, selection_);
    updateClipboard();
  });
  // Paste also refuses while the runner is busy, and it has no effect without a paste hook.
  paste_ = commands.bind(act_edit_paste_image, [this] {
    if (!runner_.running() && hooks_.paste) hooks_.paste();
  });
}

void EditCommands::bindDialogCommands(ovcommands::CommandSet& commands) {
  // Reads the active slot when the command fires, not when it is bound, so each dialog gets
  // whichever picture is active at that moment.
  const auto image = [this] { return slots_[slots_.activeSlot].image; };
  bindEdit(commands, act_tools_crop_image, [this, image]() -> std::optional<EditOperation> {
    const ovdocs::TIMAGEINFO& info = slots_[slots_.activeSlot].info;
    // The dialog gets the pixel size and both resolutions so its edits can convert between units.
    const auto choice = dialogs_->crop(image(), QSize(info.width, info.height),
                                       info.resolutionX, info.resolutionY);
    if (!choice) return std::nullopt;
    return cropOperation(*choice);
  });
  for (const int bits : {1, 4, 8}) {
    // For example, bits = 4 picks act_image_color_reduce_4, and the dialog then offers the 4-bit
    // methods.
    const CommandId id = bits == 1 ? act_image_color_reduce_1
                         : bits == 4 ? act_image_color_reduce_4 : act_image_color_reduce_8;
    bindEdit(commands, id, [this, bits]() -> std::optional<EditOperation> {
      const auto choice = dialogs_->reduceColor(bits);
      if (!choice) return std::nullopt;
      return reduceOperation(bits, *choice);
    });
  }
  for (const bool gamma : {false, true})
    bindEdit(commands, gamma ? act_image_ip_gamma : act_image_ip_contrast_brightness,
             [this, gamma, image]() -> std::optional<EditOperation> {
               const auto choice = dialogs_->tone(gamma, image());
               if (!choice) return std::nullopt;
               return toneOperation(gamma, *choice, recordedDepth());
             });
  for (const bool sharpen : {false, true})
    bindEdit(commands, sharpen ? act_image_ip_sharpen : act_image_ip_smooth,
             [this, sharpen]() -> std::optional<EditOperation> {
               const auto factor = dialogs_->factor(sharpen);
               if (!factor) return std::nullopt;
               return factorOperation(sharpen, *factor);
             });
  bindEdit(commands, act_image_process_pixel_fix, [this]() -> std::optional<EditOperation> {
    const auto choice = dialogs_->pixelFix();
    if (!choice) return std::nullopt;
    return pixelFixOperation(*choice);
  });
  bindEdit(commands, act_efx_v3_add_noise, [this]() -> std::optional<EditOperation> {
    const auto choice = dialogs_->noise();
    if (!choice) return std::nullopt;
    return noiseOperation(*choice);
  });
  const std::pair<CommandId, EffectPage> effects[] = {
      {act_efx_blur, EffectPage::kBlur},           {act_efx_diffuse, EffectPage::kDiffuse},
      {act_efx_emboss, EffectPage::kEmboss},       {act_efx_twist, EffectPage::kTwist},
      {act_efx_posterize, EffectPage::kPosterize}, {act_efx_motion, EffectPage::kMotion}};
  for (const auto& effect : effects) {
    const EffectPage page = effect.second;
    bindEdit(commands, effect.first, [this, page, image]() -> std::optional<EditOperation> {
      // Only slot 0 passes its selection rectangle; other slots pass nullptr. `rect` lives until
      // the dialog returns, so the pointer stays valid for the whole call.
      const std::optional<OV_RECT> rect =
          slots_.activeSlot == 0 ? selection_.rect() : std::nullopt;
      const auto choice = dialogs_->effect(page, image(), rect ? &*rect : nullptr);
      if (!choice) return std::nullopt;
      return effectOperation(*choice);
    });
  }
}

// Uses the depth recorded in the slot's info, not the one read from the image.
int EditCommands::recordedDepth() const { return slots_[slots_.activeSlot].info.bitsPerPixel; }

// While busy it returns false without ending the tools.
bool EditCommands::runEdit(const EditOperation& op) {
  if (runner_.running()) return false;
  if (hooks_.endTools) hooks_.endTools();
  return runner_.run(op, slots_.activeSlot);
}

bool EditCommands::undo() { return exchange(true); }

bool EditCommands::redo() { return exchange(false); }

bool EditCommands::exchange(bool undo) {
  const int slot = slots_.activeSlot;
  const QString caption = undo ? undo_.undoCaption(slot) : undo_.redoCaption(slot);
  // An empty caption means there is nothing to undo or redo in that direction, so the command does
  // nothing.
  if (runner_.running() || caption.isEmpty()) return false;
  // The brush tools keep their own undo of the last stroke; the call swaps it both ways.
  if (slot == 0 && brushCaption(caption)) {
    // If the engine's swap with the shadow image fails, nothing else changes. On success, the
    // outline is erased before the repaint, and only the caption is handed to the UndoStore.
    if (!Undo_last_operation(slots_[0].image, slots_.shadowImage)) return false;
    if (hooks_.eraseBrushOutline) hooks_.eraseBrushOutline();
    return undo_.moveCaption(0, undo);
  }
  // The size is taken first so that a change can be detected. For example, if undoing a rotation
  // turns 640 x 480 into 480 x 640, the old selection may lie off the picture and is cleared.
  const QSize before(slots_[slot].info.width, slots_[slot].info.height);
  if (!(undo ? undo_.undo(slot) : undo_.redo(slot))) return false;
  if (slot == 0 && before != QSize(slots_[0].info.width, slots_[0].info.height)) selection_.clear();
  return true;
}

void EditCommands::countColors() {
  const ovdocs::ImageSlot& slot = slots_[slots_.activeSlot];
  if (runner_.running() || !IG_image_is_valid(slot.image)) return;
  // A count of 0 or less shows no box.
  const qint64 count = CountColors(slot.image);
  if (count > 0)
    ovplatform::showBox(ovplatform::MessageBoxes::Icon::kInformation,
                        QStringLiteral("Orvix Viewer 3"), colorCountMessage(slot.info.fileName, count));
}

bool EditCommands::require24Bit() {
  const int slot = slots_.activeSlot;
  // Require24Bit is given the promotion to 24 bits as its action. That action returns false when
  // the runner is busy or the run fails.
  return Require24Bit(slots_, slot, [this, slot] {
    return !runner_.running() && runner_.run(promoteOperation(24), slot);
  });
}

void EditCommands::update(const ovcommands::EnablingState& state) {
  const EditState edit = editState(slots_, state.slideShowRunning);
  // Every ruled action is judged against one EditState snapshot, taken at the start of the update.
  for (const auto& [id, action] : ruled_) action->setEnabled(editCommandEnabled(id, edit));
  updateUndo();
  updateClipboard();
}

void EditCommands::updateUndo() {
  if (!undo_action_) return;
  const int slot = slots_.activeSlot;
  undo_action_->setText(undo_.undoText(slot));
  undo_action_->setEnabled(!undo_.undoCaption(slot).isEmpty());
  redo_action_->setText(undo_.redoText(slot));
  redo_action_->setEnabled(!undo_.redoCaption(slot).isEmpty());
}

void EditCommands::updateClipboard() {
  if (!paste_) return;
  // A missing clipboardAllowed hook counts as allowed.
  const bool allowed = !hooks_.clipboardAllowed || hooks_.clipboardAllowed();
  const bool picture = IG_image_is_valid(slots_[slots_.activeSlot].image);
  cut_->setEnabled(allowed && picture);
  copy_->setEnabled(allowed && picture);
  // Paste does not need a picture in the slot, only something on the clipboard that the engine can
  // paste.
  paste_->setEnabled(allowed && IG_clipboard_paste_available());
}

}  // namespace ovedit
