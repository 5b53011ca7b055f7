// One level of undo per view slot (0 to 25). Before an edit the store copies the slot's
// image; when the edit succeeds the copy becomes the image Undo brings back. Undo and Redo
// trade the slot's image handle with the store's, so the pixels are never copied twice and
// the two states toggle for as long as no new edit is committed.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "documents/image_slots.h"
#include "ovengine/ov_types.h"

namespace ovedit {

class UndoStore : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSlots = ovdocs::ImageSlots::kViewSlots;
  // Smaller images are copied without the progress bar: it would only flicker.
  static constexpr qint64 kQuietCopyBytes = 20'000'000;

  // Follows the table's `replaced`: a new picture in a slot empties the slot's undo.
  explicit UndoStore(ovdocs::ImageSlots& slots, QObject* parent = nullptr);
  UndoStore(const UndoStore&) = delete;
  UndoStore& operator=(const UndoStore&) = delete;
  // Deletes every image the store holds; the slots' images stay.
  ~UndoStore() override;

  // Turns the engine's progress routine off (false) and on again (true) around the copy of
  // a small image. The engine cannot say which routine is registered, so the program, which
  // registered it, does the switching. Unset: the copy runs with whatever is registered.
  void setProgressSwitch(std::function<void(bool on)> progressSwitch) {
    progress_switch_ = std::move(progressSwitch);
  }

  // Before an edit: copies the slot's image (with `background` as its view background) as
  // the pending copy, replacing an older one. False when the slot has no image or the copy
  // could not be made (the engine's error is on its list).
  bool PrepareUndo(int slot, const OV_RGB& background);
  // After a successful edit of the slot's image: the pending copy becomes the image Undo
  // brings back under `caption`, the older undo and redo states are dropped, and the slot's
  // record is marked modified. False, changing nothing, when PrepareUndo left no copy.
  bool CommitUndo(int slot, const QString& caption);
  // After a successful edit of the pending copy itself: the copy becomes the slot's image and
  // the image it replaces the one Undo brings back; otherwise as CommitUndo. The view of the
  // slot stays as it was when the copy was made.
  bool commitCopy(int slot, const QString& caption);
  // `image` (owned from now on), made elsewhere from the slot's picture, becomes the slot's
  // image as commitCopy makes a pending copy the slot's image. False, deleting `image`, when
  // the slot holds no image.
  bool commitReplacement(int slot, OV_IMAGE image, const QString& caption);
  // Drops the pending copy (an edit of it failed); the undo and redo states stay.
  void dropPending(int slot);
  // Drops the pending copy and both states (a new picture came into the slot).
  void ClearUndo(int slot);
  // Swaps the slot's image with the one before the last edit, then announces the edit on the
  // table (asking for a new fit when the size changed; otherwise the view stays where it
  // is). The picture then differs from its file: the slot is marked modified. False when
  // there is nothing to undo.
  bool undo(int slot);
  // The mirror of undo: brings back the image undo replaced.
  bool redo(int slot);
  // A brush tool changed part of slot 0's picture and keeps its own undo of that part: the
  // caption becomes the undo caption, the redo caption and an older undo image go, and the
  // slot is marked modified. The brush copy stays in step (the tool keeps it so).
  void recordToolEdit(const QString& caption);
  // For edits the brush tools undo themselves: only the caption moves from undo to redo
  // (toRedo) or back. False when there is no such caption.
  bool moveCaption(int slot, bool toRedo);

  // Empty when there is nothing to undo or redo.
  QString undoCaption(int slot) const;
  QString redoCaption(int slot) const;
  // The menu commands: "Undo <caption>", or "Undo" alone when there is nothing to undo.
  QString undoText(int slot) const;
  QString redoText(int slot) const;

  // The store's images, owned by it (0 = none): the one undo or redo swaps in, and the
  // copy waiting for commit.
  OV_IMAGE undoImage(int slot) const;
  OV_IMAGE pendingImage(int slot) const;

 Q_SIGNALS:
  // A caption changed: Undo and Redo may have to be enabled or disabled.
  void changed(int slot);

 private:
  struct Entry {
    OV_IMAGE undoImage = 0;
    OV_IMAGE pending = 0;
    QString undoCaption;
    QString redoCaption;
  };

  static bool isSlot(int slot) { return slot >= 0 && slot < kSlots; }
  bool swapImages(int slot, QString& from, QString& to);
  // What follows an exchange of pictures or captions: flags, the new look, the announcement.
  void afterSwap(int slot, bool resized);
  // The commit shared by CommitUndo and commitCopy: the entry's captions and the slot's flags.
  void committed(int slot, Entry& entry, const QString& caption);

  ovdocs::ImageSlots& slots_;
  std::array<Entry, kSlots> entries_{};
  std::function<void(bool on)> progress_switch_;
};

}  // namespace ovedit
