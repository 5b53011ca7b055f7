// The main window's side of a load: the page and Photo CD choosers, the progress bar,
// Escape, the hourglass, and a failed load named in the status bar.
#pragma once

#include <QElapsedTimer>
#include <functional>

#include "documents/slot_loader.h"

namespace ovdocs {
class Tdlg_MultiPage;
class Tdlg_PCD;
class ImageView;
}  // namespace ovdocs

namespace ovshell {

class StatusPanels;

class WindowLoadUi : public ovdocs::LoadUi {
 public:
  WindowLoadUi(ovdocs::ImageSlots& slots, ovdocs::Tdlg_MultiPage& pages, ovdocs::Tdlg_PCD& photoCd,
               StatusPanels& status, ovdocs::ImageView& view)
      : slots_(slots), pages_(pages), photo_cd_(photoCd), status_(status), view_(view) {}

  // Whether a load reports its progress now.
  bool progressShown() const;
  // Escape was pressed: a load that reports progress stops at its next step.
  void requestEscape() { escape_ = true; }

  int pageToOpen(const QString& file, int count, int proposal, bool& dontShow) override;
  int photoCdResolution(bool& dontShow) override;
  void setProgress(int percent) override;
  void runQueue(int times) override;
  bool takeEscape() override;
  void setBusy(bool busy) override;
  void loadFailed(const QString& file, const QString& reason) override;
  void resetMainView() override {}
  void repaint(OV_HWND window) override;
  // "File Modified"; Yes saves the slot through `saveAs` (its Save As).
  bool mayLoseChanges(int slot) override;
  void setSaveAs(std::function<bool(int slot)> saveAs) { save_as_ = std::move(saveAs); }
  // From the descriptions of the file's own folder.
  ovdocs::TImageDescription description(const QString& file) override;

 private:
  ovdocs::ImageSlots& slots_;
  ovdocs::Tdlg_MultiPage& pages_;
  ovdocs::Tdlg_PCD& photo_cd_;
  StatusPanels& status_;
  ovdocs::ImageView& view_;
  bool escape_ = false;
  QElapsedTimer bar_drawn_;  // when the progress bar last took a new value
  std::function<bool(int)> save_as_;
};

}  // namespace ovshell
