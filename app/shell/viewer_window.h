// The main window: the explorer on the left (the file list of the shown folder above the file
// information list), the viewer on the right (the title line over the image display window),
// the menus and toolbars of the command set and the status bar. It constructs the
// subsystems' parts and command groups and wires them; what happens lives in them.
#pragma once

#include <QMainWindow>
#include <memory>
#include <vector>

#include "commands/command_group.h"
#include "documents/image_slots.h"
#include "documents/slot_loader.h"
#include "shell/explorer_pane.h"
#include "shell/help_system.h"
#include "shell/status_panels.h"
#include "show/full_screen_click.h"
#include "tools/mouse_tools.h"

namespace ovsettings {
class RegStore;
}
namespace ovplatform {
class QtHost;
}
namespace ovedit {
class EditCommands;
class EditRunner;
class QtEditDialogs;
class TAreaSelect;
class UndoStore;
}
namespace ovtools {
class BrushCommands;
class BrushPaletteSet;
class QtFilterDialogs;
class OutlineTimer;
}  // namespace ovtools
namespace ovshow {
class FullScreenCommands;
class SlideShowCommands;
}  // namespace ovshow
namespace ovfiles {
class ExplorerCommands;
class FastFolderCommands;
}
class QSplitter;

namespace ovdocs {
class DocumentCommands;
class FileInfoPanel;
class FileInfoSplitter;
class ImageView;
class MainViewZoom;
class ScreenCapture;
class Tdlg_MultiPage;
class Tdlg_PCD;
class TitleLine;
class TitleMode;
class ViewColour;
}  // namespace ovdocs

namespace ovshell {

class MainMenu;
class Toolbars;
class WindowLoadUi;

class ViewerWindow : public QMainWindow {
 public:
  ViewerWindow(ovplatform::QtHost& host, ovsettings::RegStore& store, ovdocs::LoadSettings settings,
               QWidget* parent = nullptr);
  ~ViewerWindow() override;

  // Shows `folder` in the file list.
  void showFolder(const QString& folder);
  // OpenFileInView for the main view; a slide show running ends first.
  bool openFile(const QString& file);
  void focusFileList() { explorer_->focus(); }
  ovfiles::ExplorerCommands* explorerCommands() const { return explorer_commands_; }
  ovfiles::FastFolderCommands* fastFolders() const { return fast_folders_; }
  ovedit::EditCommands* editCommands() const { return edits_; }
  ovedit::UndoStore& undoStore() { return *undo_; }
  ovedit::TAreaSelect& selection() { return *selection_; }
  // The pictures loaded ahead (the start-up file's, then the list's neighbours) come from
  // `ahead` instead of the window's own.
  void useLoadAhead(ovdocs::LoadAhead* ahead);

  ovdocs::ImageSlots& slots() { return slots_; }
  ovcommands::CommandSet* commands() const { return commands_; }
  Toolbars* toolbars() const { return toolbars_; }
  MainMenu* mainMenu() const { return main_menu_; }
  ovdocs::TitleLine* titleLine() const { return title_; }
  ovdocs::ImageView* view() const { return view_; }
  ovdocs::FileInfoPanel* fileInfo() const { return info_; }
  ovdocs::FileInfoSplitter* fileInfoSplitter() const { return explorer_->infoSplitter(); }
  ExplorerPane* explorer() const { return explorer_; }
  ovdocs::Tdlg_MultiPage* pageChooser() const { return multi_page_; }
  ovdocs::Tdlg_PCD* photoCdDialog() const { return pcd_; }
  ovdocs::ScreenCapture* screenCapture() const { return capture_; }
  // The brush tools' outline watch over the image display window.
  ovtools::OutlineTimer* outlineTimer() const { return outline_; }
  ovtools::BrushCommands* brushCommands() const { return brushes_; }
  ovtools::BrushPaletteSet* brushPalettes() const { return palettes_.get(); }
  // App_Mode as the window keeps it (the choosers' check boxes clear their bits).
  quint32 appMode() const { return settings_.appMode.bits(); }
  QString statusText(int panel) const { return status_->text(panel); }
  // The mouse tool mode, and the tools that set it.
  int mode() const { return tools_->mode(); }
  ovtools::MouseTools* mouseTools() const { return tools_; }
  ovshow::FullScreenCommands* fullScreen() const { return full_screen_; }
  ovshow::SlideShowCommands* slideShow() const { return slide_show_; }
  // The commands' enabling after the picture or the active view changed.
  void updateCommands();

 protected:
  bool event(QEvent* event) override;
  // Files dropped on the picture, with "Use Custom File List" on: the first opens there.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The save question for every modified slot; the bounds are kept for the next start.
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildViewer();
  // What the explorer asks of the window: opening, the busy state, renames, the mouse tools.
  ovfiles::ExplorerHooks explorerHooks();
  void buildCommands(QMainWindow* explorer);
  void wireSlots();
  void restoreToolbars();
  // The toolbars' look and the menus' side bar from the menu style bits of `appMode`.
  void applyMenuStyle(quint32 appMode);
  // A slot's picture came or went: what shows it follows.
  void showSlot(int slot);
  // The view's colour as the engine takes a background.
  OV_RGB viewBackground() const;
  // Escape: cancels a load that reports progress; with quick exit on, also closes.
  void onEscape();
  // Space: the full screen view; true when the key was used.
  bool onSpace(const QWidget* focus);
  void showZoom();
  // A left click on the main view: the full screen, when the click is the user's own.
  bool clickOnView();

  ovplatform::QtHost& host_;
  ovsettings::RegStore& store_;
  ovdocs::ImageSlots slots_;
  ovdocs::LoadSettings settings_;
  std::unique_ptr<ovedit::UndoStore> undo_;
  ovedit::TAreaSelect* selection_ = nullptr;
  std::unique_ptr<WindowLoadUi> load_ui_;
  std::unique_ptr<ovedit::EditRunner> runner_;
  std::unique_ptr<ovedit::QtEditDialogs> edit_dialogs_;
  std::unique_ptr<ovdocs::SlotLoader> loader_;
  std::unique_ptr<ovdocs::LoadAhead> own_ahead_;
  ovdocs::LoadAhead* ahead_ = nullptr;
  ExplorerPane* explorer_ = nullptr;
  ovdocs::ImageView* view_ = nullptr;
  ovdocs::MainViewZoom* zoom_ = nullptr;
  ovtools::MouseTools* tools_ = nullptr;
  ovdocs::FileInfoPanel* info_ = nullptr;
  ovdocs::Tdlg_MultiPage* multi_page_ = nullptr;
  ovdocs::Tdlg_PCD* pcd_ = nullptr;
  ovdocs::DocumentCommands* documents_ = nullptr;
  ovdocs::ScreenCapture* capture_ = nullptr;
  ovfiles::ExplorerCommands* explorer_commands_ = nullptr;
  ovfiles::FastFolderCommands* fast_folders_ = nullptr;
  ovedit::EditCommands* edits_ = nullptr;
  ovshow::FullScreenCommands* full_screen_ = nullptr;
  ovshow::SlideShowCommands* slide_show_ = nullptr;
  ovshow::FullScreenClick view_click_;
  std::vector<ovcommands::CommandGroup*> groups_;  // owned as children of the window
  QSplitter* main_split_ = nullptr;
  ovcommands::CommandSet* commands_ = nullptr;
  Toolbars* toolbars_ = nullptr;
  MainMenu* main_menu_ = nullptr;
  std::unique_ptr<ovdocs::TitleMode> title_mode_;
  ovdocs::TitleLine* title_ = nullptr;
  ovdocs::ViewColour* colour_ = nullptr;
  HelpSystem help_{HelpSystem::defaultFolder(), this};
  std::unique_ptr<StatusPanels> status_;
  ovtools::OutlineTimer* outline_ = nullptr;
  ovtools::BrushCommands* brushes_ = nullptr;
  std::unique_ptr<ovtools::BrushPaletteSet> palettes_;
  std::unique_ptr<ovtools::QtFilterDialogs> filter_dialogs_;
};

}  // namespace ovshell
