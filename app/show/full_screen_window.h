// TFullScreen: one slot's picture on the whole screen, without the explorer and toolbars:
// an optional title line (the full screen's own title mode, font, height and colour) over a
// display window of its own, "FS_IMAGE_WINDOW", with its own fit settings. Space or a left
// click goes back to the main window; the picture's place in the main view is given back.
#pragma once

#include <QWidget>
#include <memory>

#include "commands/command_set.h"
#include "ovengine/ov_types.h"
#include "show/full_screen_fit.h"

class QMenu;
class QScreen;
class QSplitter;

namespace ovdocs {
class ImageSlots;
class ImageView;
class TitleLine;
class TitleMode;
class ViewColour;
}  // namespace ovdocs
namespace ovplatform {
class QtHost;
}
namespace ovsettings {
class RegStore;
}

namespace ovshow {

class TFullScreen : public QWidget {
  Q_OBJECT

 public:
  TFullScreen(ovdocs::ImageSlots& slots, ovplatform::QtHost& host, ovsettings::RegStore& store,
              QWidget* parent = nullptr);
  ~TFullScreen() override;

  // Shows `slot` on `screen` (the main window's): its device rectangle is kept for the way
  // back, the full screen's fit is chosen and applied. False, showing nothing, when the slot
  // holds no picture.
  bool open(int slot, QScreen* screen);
  // Slot 0 on `screen` for a slide show, which may not have its first slide yet.
  void openForShow(QScreen* screen);
  bool isOpen() const { return open_; }
  // While a show runs the pointer is hidden over the picture and the arrows do nothing.
  void setShowRunning(bool running);
  // Back to the main window: the picture's device rectangle as it was, the window's bounds
  // written (unless "Full Screen" "State" says otherwise), the window hidden.
  void leave();

  int slot() const { return slot_; }
  FullScreenFit& fit() { return fit_; }
  ovdocs::TitleLine* title() const { return title_; }
  ovdocs::ImageView* view() const { return view_; }
  QMenu* popup() const { return popup_; }
  QAction* popupAction(const QString& text) const;
  // Writes "FS_Info" and "FS_Split_Pos", as when the program ends.
  void saveSettings();

 Q_SIGNALS:
  // The window went and the main window is to show again; `samePicture` when the slot holds
  // the picture it was opened on (its place in the main view is given back), else the main
  // view fits the new one.
  void left(bool samePicture);
  // Escape with App_Mode's quick exit: the program ends.
  void quitRequested();
  // The arrows and Page Up/Down: the list's next or previous file.
  void nextRequested();
  void previousRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Closed by the desktop (a key of the window manager): back to the main window.
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void present(int slot, QScreen* screen);
  void buildPopup();
  void applyFit();
  void refit(void (FullScreenFit::*change)());
  void updatePopup();

  ovdocs::ImageSlots& slots_;
  ovplatform::QtHost& host_;
  ovsettings::RegStore& store_;
  FullScreenFit fit_;
  std::unique_ptr<ovdocs::TitleMode> mode_;
  ovcommands::CommandSet commands_;  // the title's and the colour's, apart from the main window's
  QSplitter* split_;
  ovdocs::TitleLine* title_;
  ovdocs::ImageView* view_;
  ovdocs::ViewColour* colour_;
  QMenu* popup_;
  QAction* actualSize_ = nullptr;
  QAction* shrinkFit_ = nullptr;
  QAction* fitAll_ = nullptr;
  OV_HWND window_ = 0;
  int slot_ = 0;
  bool open_ = false;
  bool show_running_ = false;
  OV_RECT saved_{};
  OV_IMAGE saved_image_ = 0;  // the picture saved_ belongs to
};

}  // namespace ovshow
