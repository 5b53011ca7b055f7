// The main window's ten toolbars: the menu bar sits in "Main Menu", the other bars carry the
// available commands that fit them. Bars without any command stay hidden. The layout is kept
// as one binary value under ToolBars_xp\Main and the layout of construction time serves as
// the reset. Also the toolbar and explorer commands and the toolbars' right-click menu.
#pragma once

#include <QByteArray>
#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "commands/command_set.h"
#include "files/fast_folder_commands.h"
#include "shell/folder_button_menu.h"

class QAction;
class QComboBox;
class QFont;
class QMainWindow;
class QMenu;
class QMenuBar;
class QSplitter;
class QToolBar;

namespace ovsettings {
class RegStore;
}

namespace ovshell {

class ToolbarCommands;

class Toolbars : public QObject {
  Q_OBJECT

 public:
  enum Bar {
    kMainMenu,
    kMainToolbar,
    kShellTools,
    kAddressBar,
    kFavoriteFolders,
    kMoveCopyFolders,
    kAudioBar,
    kImageTools,
    kImageViewing,
    kAdditionalFileTools,
    kBarCount
  };

  // The bars go into `window`, the shell tools into `explorerDock` (the dock above the
  // explorer; the window when null); the first pane of `explorerSplitter` is the explorer.
  // Binds the toolbar and explorer commands and "Show Captions"; captions follow App_Mode
  // bit 0x2 of `appMode`.
  Toolbars(QMainWindow* window, QMainWindow* explorerDock, QSplitter* explorerSplitter,
           ovcommands::CommandSet& commands, quint32 appMode);
  ~Toolbars() override;

  QToolBar* bar(Bar which) const { return bars_[which]; }
  QToolBar* bar(const QString& objectName) const;
  // The menu bar inside "Main Menu", for MainMenu.
  QMenuBar* menuBar() const { return menu_bar_; }
  ToolbarCommands& commands() { return *bar_commands_; }
  // The address box "Address" on the "Address Bar": shows `folder` (kept in its list).
  void setAddress(const QString& folder);
  QComboBox* addressBox() const { return address_; }

  // The key and value the layout lives in.
  static QString layoutKey();
  static constexpr char kLayoutValue[] = "Layout";
  // False when nothing is stored or the stored layout does not fit these bars.
  bool restoreLayout(const ovsettings::RegStore& store);
  bool saveLayout(ovsettings::RegStore& store) const;
  // The layout of construction time, every bar with commands shown.
  void resetLayout();

  bool captionsShown() const { return captions_; }
  // Re-applies the caption setting to every large button.
  void setCaptionsShown(bool shown);
  // The buttons' look from App_Mode's menu style bits (also after the options change them).
  void applyLook(quint32 appMode);

  // Puts the available commands on the bars again; foreign widgets on a bar stay.
  void rebuild();

  // The right-click menu of the bars: which bars are shown (in both docks), then the file
  // information commands when available, and over a large button also "Show Captions". The
  // caller owns it.
  QMenu* contextMenu(bool overButton) const;

  // Where the folder buttons' menus find the button's folder and the folder the file list
  // shows. Without a source the folder buttons get the plain menu.
  void setFolderSource(std::function<QString(FolderButton)> folder,
                       std::function<QString()> shownFolder);
  // The right-click menu of a folder button (nullptr for other buttons), with the folder
  // shortened in `font`. An entry runs its command with the properties below set to the
  // button's list and entry number. The caller owns it.
  QMenu* folderMenu(const QAction* button, const QFont& font) const;
  static constexpr const char* kFolderListProperty = ovfiles::FastFolderCommands::kListProperty;
  static constexpr const char* kFolderNumberProperty = ovfiles::FastFolderCommands::kNumberProperty;

 Q_SIGNALS:
  // "Show Captions" was used; the window keeps App_Mode bit 0x2 in step.
  void captionsChanged(bool shown);
  // A folder typed into the address box (Enter) or picked from its list.
  void addressEntered(const QString& folder);

 protected:
  // The explorer caption follows every change of the explorer pane's width.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Host;
  void updateExplorerCaption();
  void applyEmptyRule(int bar, bool hadContent);
  bool isLargeBar(int bar) const;
  void showContextMenu(QToolBar* bar, const QPoint& pos);
  // Both docks' layout in one value.
  QByteArray saveState() const;
  bool restoreState(const QByteArray& bytes);

  QMainWindow* window_;
  QMainWindow* explorer_dock_;
  QSplitter* splitter_;
  ovcommands::CommandSet& commands_;
  // The command set may go first when the window is taken down; the splitter's events that
  // follow must not reach it.
  bool commands_alive_ = true;
  std::array<QToolBar*, kBarCount> bars_{};
  std::array<std::vector<QAction*>, kBarCount> placed_;
  QMenuBar* menu_bar_ = nullptr;
  QComboBox* address_ = nullptr;
  std::unique_ptr<Host> host_;
  std::unique_ptr<ToolbarCommands> bar_commands_;
  QByteArray default_state_;
  bool captions_ = false;
  std::function<QString(FolderButton)> folder_of_;
  std::function<QString()> shown_folder_;
};

}  // namespace ovshell
