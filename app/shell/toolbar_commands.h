// "Show All Toolbars", "Hide All Toolbars", "Hide Explorer" and "Hide Toolbars and Explorer"
// as plain logic over what the window offers, so they run without a window in tests.
#pragma once

#include <QString>
#include <Qt>

namespace ovshell {

// The window side: its toolbars by index and the explorer pane's width.
class ToolbarHost {
 public:
  virtual ~ToolbarHost() = default;
  virtual int barCount() const = 0;
  virtual QString barName(int bar) const = 0;
  // A bar without any command on it is never shown.
  virtual bool barHasContent(int bar) const = 0;
  virtual bool barShown(int bar) const = 0;
  virtual void showBar(int bar, bool shown) = 0;
  virtual int explorerWidth() const = 0;
  virtual void setExplorerWidth(int width) = 0;
};

// Bars that "Hide All Toolbars" leaves alone.
bool isAlwaysShownBar(const QString& name);

// Large buttons show their captions when App_Mode bit 0x2 is set.
Qt::ToolButtonStyle buttonStyleFor(quint32 appMode);

// The look of the toolbars' buttons that App_Mode chooses: flat, enhanced or standard.
enum class BarLook { kFlat, kEnhanced, kStandard };
BarLook barLookFor(quint32 appMode);
// The style sheet that gives a toolbar that look.
QString barStyleSheet(BarLook look);

class ToolbarCommands {
 public:
  // `defaultWidth` is what "Show Explorer" gives when the explorer was hidden before this
  // program run saw it wider than 0.
  explicit ToolbarCommands(ToolbarHost& host, int defaultWidth = 250);

  // Every bar with content; a hidden explorer comes back too.
  void showAll();
  // Every bar but the main menu and the shell tools.
  void hideAll();
  // Hides the explorer, remembering its width, or gives the remembered width back.
  void toggleExplorer();
  void hideToolbarsAndExplorer();

  bool explorerHidden() const { return host_.explorerWidth() == 0; }
  // The caption of the explorer command for the explorer as it is now.
  QString explorerCaption() const;
  int rememberedWidth() const { return remembered_; }

 private:
  void hideExplorer();
  void showExplorer();

  ToolbarHost& host_;
  int remembered_;
};

}  // namespace ovshell
