// The viewer's main window for now: a file list of the shown folder on the left, the image
// display window on the right, the status bar with its panels and the progress bar, and the
// file and zoom commands. Loading goes through the slot loader; this class only wires.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>

#include <memory>

#include "documents/display_settings.h"
#include "documents/image_slots.h"
#include "documents/slot_loader.h"
#include "documents/view_zoom.h"

class QFileSystemModel;
namespace ovsettings {
class RegStore;
}
class QListView;

namespace ovdocs {
class ImageView;
}

namespace ovshell {

class QtHost;

class ViewerWindow : public QMainWindow {
 public:
  ViewerWindow(QtHost& host, ovsettings::RegStore& store, ovdocs::LoadSettings settings,
               QWidget* parent = nullptr);
  ~ViewerWindow() override;

  // Shows `folder` in the file list.
  void showFolder(const QString& folder);
  // OpenFileInView for the main view; the file's folder is shown and the file selected.
  bool openFile(const QString& file);

  ovdocs::ImageSlots& slots() { return slots_; }
  // The App_Mode word as the window's commands and choosers left it.
  quint32 appMode() const { return settings_.appMode; }
  ovdocs::ImageView* view() const { return view_; }
  QString statusText(int panel) const;
  // The mouse tool mode (normal, zoom tool, rectangle zoom).
  int mode() const { return mode_; }
  void setMode(int mode);
  // Escape: cancels a load that reports progress.
  void requestEscape() { escape_ = true; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The save question for every modified slot; the bounds are kept for the next start.
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class LoadUi;
  void createActions();
  void showZoom();
  void onPress(QPoint point, Qt::MouseButton button);
  void updateTitle();

  QtHost& host_;
  ovsettings::RegStore& store_;
  ovdocs::ImageSlots slots_;
  ovdocs::LoadSettings settings_;
  std::unique_ptr<LoadUi> ui_;
  std::unique_ptr<ovdocs::SlotLoader> loader_;
  std::unique_ptr<ovdocs::ViewZoom> zoom_;
  QFileSystemModel* files_ = nullptr;
  QListView* list_ = nullptr;
  ovdocs::ImageView* view_ = nullptr;
  QLabel* panels_[5] = {};
  QProgressBar* progress_ = nullptr;
  bool escape_ = false;
  int mode_ = 0;
  ovdocs::FitSettings saved_fit_;
  QAction* linear_zoom_ = nullptr;
};

}  // namespace ovshell
