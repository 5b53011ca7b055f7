// The main window: the explorer on the left (the file list of the shown folder above the file
// information list), the viewer on the right (the title line over the image display window),
// the menus and toolbars of the command set, the status bar with its panels and the progress
// bar. Loading goes through the slot loader and each group of commands lives in its own
// class; this class only wires them.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <memory>

#include "documents/display_settings.h"
#include "documents/image_slots.h"
#include "documents/slot_loader.h"
#include "documents/view_zoom.h"
#include "settings/explorer_layout_record.h"
#include "settings/reg_store.h"
#include "shell/help_system.h"

class QFileSystemModel;
namespace ovsettings {
class RegStore;
}
class QListView;
class QSplitter;

namespace ovdocs {
class FileInfoPanel;
class FileInfoSplitter;
class ImageView;
class Tdlg_MultiPage;
class Tdlg_PCD;
}  // namespace ovdocs

namespace ovshell {

class CommandSet;
class DisplayCommands;
class MainMenu;
class OutlineTimer;
class QtHost;
class ScreenCapture;
class TitleLine;
class TitleMode;
class Toolbars;
class ViewColour;

class ViewerWindow : public QMainWindow {
 public:
  ViewerWindow(QtHost& host, ovsettings::RegStore& store, ovdocs::LoadSettings settings,
               QWidget* parent = nullptr);
  ~ViewerWindow() override;

  // Shows `folder` in the file list.
  void showFolder(const QString& folder);
  // OpenFileInView for the main view; the file's folder is shown and the file selected.
  bool openFile(const QString& file);
  void focusFileList();
  // The start-up file's picture, when it is being loaded ahead.
  void useLoadAhead(ovdocs::LoadAhead* ahead) { loader_->useLoadAhead(ahead); }
  // "Clear Image": the main view's slot emptied and everything that shows it.
  void clearImage();

  ovdocs::ImageSlots& slots() { return slots_; }
  CommandSet* commands() const { return commands_; }
  Toolbars* toolbars() const { return toolbars_; }
  MainMenu* mainMenu() const { return main_menu_; }
  TitleLine* titleLine() const { return title_; }
  ovdocs::ImageView* view() const { return view_; }
  ovdocs::FileInfoPanel* fileInfo() const { return info_; }
  ovdocs::FileInfoSplitter* fileInfoSplitter() const { return info_split_; }
  ovdocs::Tdlg_MultiPage* pageChooser() const { return multi_page_; }
  ovdocs::Tdlg_PCD* photoCdDialog() const { return pcd_; }
  ScreenCapture* screenCapture() const { return capture_; }
  // The brush tools' outline watch over the image display window.
  OutlineTimer* outlineTimer() const { return outline_; }
  // App_Mode as the window keeps it (the choosers' check boxes clear their bits).
  quint32 appMode() const { return settings_.appMode; }
  QString statusText(int panel) const;
  // The mouse tool mode (normal, zoom tool, rectangle zoom).
  int mode() const { return mode_; }
  void setMode(int mode);
  // Escape: cancels a load that reports progress.
  void requestEscape() { escape_ = true; }
  // The commands' enabling after the picture or the active view changed.
  void updateCommands();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The save question for every modified slot; the bounds are kept for the next start.
  void closeEvent(QCloseEvent* event) override;

 private:
  class LoadUi;
  void bindCommands();
  void zoomStep(bool in);
  void restoreToolbars();
  // The toolbars' look and the menus' side bar from the menu style bits of `appMode`.
  void applyMenuStyle(quint32 appMode);
  // Escape: cancels a load that reports progress; with quick exit on, also closes.
  void onEscape();
  // Space: the full screen view; true when the key was used.
  bool onSpace(const QWidget* focus);
  void showZoom();
  // "Show File Information" and "Configure File Info..." follow bit 0x1 of the mask.
  void onFileInfoMask(quint32 mask);
  void locateCurrentFile();
  void onPress(QPoint point, Qt::MouseButton button);
  void updateTitle();
  // The screen capture's picture into the main view.
  void takeScreenCapture();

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
  ovdocs::FileInfoPanel* info_ = nullptr;
  ovdocs::FileInfoSplitter* info_split_ = nullptr;
  ovdocs::Tdlg_MultiPage* multi_page_ = nullptr;
  ovdocs::Tdlg_PCD* pcd_ = nullptr;
  DisplayCommands* display_commands_ = nullptr;
  QSplitter* main_split_ = nullptr;
  ovsettings::ExplorerLayoutRecord explorer_layout_;
  bool layout_applied_ = false;
  CommandSet* commands_ = nullptr;
  Toolbars* toolbars_ = nullptr;
  MainMenu* main_menu_ = nullptr;
  std::unique_ptr<TitleMode> title_mode_;
  TitleLine* title_ = nullptr;
  ViewColour* colour_ = nullptr;
  HelpSystem help_{HelpSystem::defaultFolder(), this};
  QAction* show_info_ = nullptr;
  QAction* configure_info_ = nullptr;
  QLabel* panels_[5] = {};
  QProgressBar* progress_ = nullptr;
  bool escape_ = false;
  int mode_ = 0;
  ovdocs::FitSettings saved_fit_;
  QAction* linear_zoom_ = nullptr;
  ScreenCapture* capture_ = nullptr;
  OutlineTimer* outline_ = nullptr;
};

}  // namespace ovshell
