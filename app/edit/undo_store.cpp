/*
 * Keeps one undo level per view slot as engine image handles, each entry owning at most a pending
 * copy and an undo image. PrepareUndo makes the pending copy before an edit. A commit then either
 * moves that copy into the undo image (CommitUndo) or swaps it with the slot's picture
 * (commitCopy, commitReplacement), and committed sets the captions and modified flags. undo and
 * redo trade the slot's image with the single undo image and differ only in which caption moves;
 * the table's replaced signal clears the slot's entry.
 */
#include "edit/undo_store.h"

#include <optional>
#include <utility>

#include "ovengine/ovengine.h"

namespace ovedit {
namespace {

// Resets the handle to 0 after deleting, so an entry can be cleared or overwritten again without
// freeing the same image twice.
void deleteImage(OV_IMAGE& image) {
  if (image) IG_image_delete(image);
  image = 0;
}

// The undo level is not shown: the shrunk view the engine keeps for painting it only costs
// memory, and Undo renders it again in a few milliseconds.
void putOutOfSight(OV_IMAGE image) { OV_display_view_release(image); }

// Keeps the progress routine off while it lives, so that it comes back on whatever happens.
class QuietProgress {
 public:
  // Holds a reference to the store's switch member, not a copy; the object lives only inside
  // PrepareUndo, so the member outlives it. An unset switch makes both ends do nothing.
  explicit QuietProgress(const std::function<void(bool)>& progressSwitch)
      : switch_(progressSwitch) {
    if (switch_) switch_(false);
  }
  // Runs on every exit from the copy block, the failure return included, so the progress routine
  // is always switched back on.
  ~QuietProgress() {
    if (switch_) switch_(true);
  }
  QuietProgress(const QuietProgress&) = delete;
  QuietProgress& operator=(const QuietProgress&) = delete;

 private:
  const std::function<void(bool)>& switch_;
};

}  // namespace

UndoStore::UndoStore(ovdocs::ImageSlots& slots, QObject* parent) : QObject(parent), slots_(slots) {
  connect(&slots_, &ovdocs::ImageSlots::replaced, this, &UndoStore::ClearUndo);
}

UndoStore::~UndoStore() {
  for (Entry& entry : entries_) {
    deleteImage(entry.pending);
    deleteImage(entry.undoImage);
  }
}

bool UndoStore::PrepareUndo(int slot, const OV_RGB& background) {
  if (!isSlot(slot)) return false;
  const ovdocs::ImageSlot& source = slots_[slot];
  if (!IG_image_is_valid(source.image)) return false;
  // The older pending copy is deleted first, so at most one copy waits per slot.
  Entry& entry = entries_[slot];
  deleteImage(entry.pending);
  OV_IMAGE copy = 0;
  {
    // A large copy keeps its progress bar, with which it may be cancelled.
    std::optional<QuietProgress> quiet;
    // Example: an image of 5,000,000 bytes is under 20,000,000 and is copied with the progress
    // routine off, while one of 30,000,000 keeps it on.
    if (source.info.imageSize < kQuietCopyBytes) quiet.emplace(progress_switch_);
    // A positive engine return counts as failure, as does a zero handle; any partial copy is
    // deleted before returning.
    if (IG_image_duplicate(source.image, &copy) > 0 || !copy) {
      if (copy) IG_image_delete(copy);
      return false;
    }
  }
  IG_display_desktop_pattern_set(copy, 0, &background, &background, 1);
  entry.pending = copy;
  return true;
}

bool UndoStore::CommitUndo(int slot, const QString& caption) {
  if (!isSlot(slot)) return false;
  Entry& entry = entries_[slot];
  if (!IG_image_is_valid(entry.pending)) return false;
  deleteImage(entry.undoImage);
  // Ownership moves from pending to undoImage and pending becomes 0, so the copy is never deleted
  // twice.
  entry.undoImage = std::exchange(entry.pending, 0);
  committed(slot, entry, caption);
  return true;
}

bool UndoStore::commitCopy(int slot, const QString& caption) {
  if (!isSlot(slot)) return false;
  Entry& entry = entries_[slot];
  if (!IG_image_is_valid(entry.pending)) return false;
  deleteImage(entry.undoImage);
  // Three-way move: the pending copy becomes the slot's image, the slot's former image becomes
  // undoImage, and pending becomes 0; no pixels are copied.
  entry.undoImage = std::exchange(slots_[slot].image, std::exchange(entry.pending, 0));
  putOutOfSight(entry.undoImage);
  committed(slot, entry, caption);
  return true;
}

// Ownership of image passes in on entry: every path either stores it as the pending copy or
// deletes it.
bool UndoStore::commitReplacement(int slot, OV_IMAGE image, const QString& caption) {
  if (!isSlot(slot) || !IG_image_is_valid(slots_[slot].image)) {
    deleteImage(image);
    return false;
  }
  Entry& entry = entries_[slot];
  deleteImage(entry.pending);
  entry.pending = image;
  return commitCopy(slot, caption);
}

void UndoStore::dropPending(int slot) {
  if (isSlot(slot)) deleteImage(entries_[slot].pending);
}

// Clearing the redo caption makes redo fail from now on, because swapImages needs a non-empty
// source caption; the one undo image now holds the picture from before the edit.
void UndoStore::committed(int slot, Entry& entry, const QString& caption) {
  entry.undoCaption = caption;
  entry.redoCaption.clear();
  slots_[slot].info.modified = true;
  if (slot == slots_.activeSlot) slots_.currentInfo.modified = true;
  // The brush tools read a copy of the main view's image; it is taken again when needed.
  if (slot == 0) slots_.shadowInStep = false;
  Q_EMIT changed(slot);
}

void UndoStore::ClearUndo(int slot) {
  if (!isSlot(slot)) return;
  Entry& entry = entries_[slot];
  deleteImage(entry.pending);
  deleteImage(entry.undoImage);
  // The signal goes out only when a caption disappears, so clearing an already empty entry stays
  // silent.
  const bool hadCaption = !entry.undoCaption.isEmpty() || !entry.redoCaption.isEmpty();
  entry.undoCaption.clear();
  entry.redoCaption.clear();
  if (hadCaption) Q_EMIT changed(slot);
}

bool UndoStore::swapImages(int slot, QString& from, QString& to) {
  // An empty source caption means nothing to swap in that direction. recordToolEdit leaves a
  // caption without an image, which fails at the next check and is left to moveCaption.
  if (!isSlot(slot) || from.isEmpty()) return false;
  Entry& entry = entries_[slot];
  if (!IG_image_is_valid(entry.undoImage)) return false;
  ovdocs::ImageSlot& target = slots_[slot];
  int32_t width = 0, height = 0;
  IG_image_dimensions_get(entry.undoImage, &width, &height, nullptr);
  // Only width and height are compared with the slot's record; a difference is passed on as
  // resized so the slot is fitted anew.
  const bool resized = width != target.info.width || height != target.info.height;
  // The picture coming back is shown where the view is now, unless its size differs.
  if (!resized) {
    OV_RECT shown{};
    if (IG_device_rect_get(target.image, &shown) == 0) IG_device_rect_set(entry.undoImage, &shown);
  }
  std::swap(target.image, entry.undoImage);
  putOutOfSight(entry.undoImage);
  // Example for undo: undoCaption "Rotate" moves to redoCaption and undoCaption becomes empty, so
  // a second undo fails until redo moves the caption back.
  to = std::exchange(from, QString());
  afterSwap(slot, resized);
  return true;
}

void UndoStore::afterSwap(int slot, bool resized) {
  // The picture now differs from the file, and the brush tools' copy from the picture.
  slots_[slot].info.modified = true;
  if (slot == slots_.activeSlot) slots_.currentInfo.modified = true;
  if (slot == 0) slots_.shadowInStep = false;
  slots_.RedisplaySlot(slot, resized);
  Q_EMIT changed(slot);
}

void UndoStore::recordToolEdit(const QString& caption) {
  Entry& entry = entries_[0];
  deleteImage(entry.undoImage);
  deleteImage(entry.pending);
  entry.undoCaption = caption;
  entry.redoCaption.clear();
  slots_[0].info.modified = true;
  if (slots_.activeSlot == 0) slots_.currentInfo.modified = true;
  Q_EMIT changed(0);
}

bool UndoStore::moveCaption(int slot, bool toRedo) {
  if (!isSlot(slot)) return false;
  Entry& entry = entries_[slot];
  // toRedo picks the source: true moves the undo caption to redo, false moves it back; no image
  // changes hands.
  QString& from = toRedo ? entry.undoCaption : entry.redoCaption;
  if (from.isEmpty()) return false;
  (toRedo ? entry.redoCaption : entry.undoCaption) = std::exchange(from, QString());
  afterSwap(slot, false);
  return true;
}

bool UndoStore::undo(int slot) {
  if (!isSlot(slot)) return false;
  Entry& entry = entries_[slot];
  return swapImages(slot, entry.undoCaption, entry.redoCaption);
}

bool UndoStore::redo(int slot) {
  if (!isSlot(slot)) return false;
  Entry& entry = entries_[slot];
  return swapImages(slot, entry.redoCaption, entry.undoCaption);
}

QString UndoStore::undoCaption(int slot) const {
  return isSlot(slot) ? entries_[slot].undoCaption : QString();
}

QString UndoStore::redoCaption(int slot) const {
  return isSlot(slot) ? entries_[slot].redoCaption : QString();
}

QString UndoStore::undoText(int slot) const {
  const QString caption = undoCaption(slot);
  // Example: caption "Rotate" gives "Undo Rotate"; an empty caption gives "Undo".
  return caption.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo %1").arg(caption);
}

QString UndoStore::redoText(int slot) const {
  const QString caption = redoCaption(slot);
  return caption.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo %1").arg(caption);
}

OV_IMAGE UndoStore::undoImage(int slot) const {
  return isSlot(slot) ? entries_[slot].undoImage : 0;
}

OV_IMAGE UndoStore::pendingImage(int slot) const {
  return isSlot(slot) ? entries_[slot].pending : 0;
}

}  // namespace ovedit
