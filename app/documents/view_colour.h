// The view background colour: the viewer panel and the engine's background of the main
// view's image, "Select Color" and "Use Custom Color" (title mode bit 0x40), and the colour
// stored as `ScreenSetUp` "MS_BackColor" (the full screen's: "FS_BackColor"; 0xFF000001:
// none, the desktop colour).
#pragma once

#include <QColor>
#include <QObject>
#include <functional>
#include <optional>

#include "commands/command_group.h"

class QAction;
class QMenu;
class QWidget;

namespace ovdocs {
class ImageView;
}
namespace ovsettings {
class RegStore;
}

namespace ovdocs {

class TitleMode;

class ViewColour : public QObject, public ovcommands::CommandGroup {
 public:
  // The colour dialog; nothing when it was cancelled.
  using Chooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;

  // `panel` is the viewer panel behind the title line and the main view `view`; both outlive
  // this object, which `panel` owns.
  ViewColour(TitleMode& mode, ovsettings::RegStore& store, QWidget* panel, ovdocs::ImageView* view);

  // At start: the custom colour bit is dropped when no colour is stored; then the custom
  // colour or the desktop colour is applied.
  void start();
  // "Select Color": a colour different from the current one is applied, stored and becomes
  // the custom colour.
  void selectColour();
  // "Use Custom Color": off applies the desktop colour; on applies the stored colour, or
  // asks for one when none is stored.
  void toggleCustom();

  // Binds "Select Color" (act_color_select_) and "Use Custom Color" (act_color_custom_use_).
  void bindTo(ovcommands::CommandSet& commands) override;
  // Both commands, once bound.
  QAction* selectAction() const { return select_; }
  QAction* useCustomAction() const { return use_custom_; }

  // The main view keeps the colour; this is the view's.
  QColor colour() const;
  // The stored 0x00BBGGRR colour, ovplatform::kDesktopColour when none.
  quint32 storedColour() const;

  void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  // Told every applied colour, e.g. so that later loads give their images the same background.
  void setAppliedHook(std::function<void(const QColor&)> hook) { applied_ = std::move(hook); }

 private:
  void apply(const QColor& colour);
  void updateCheck();

  TitleMode& mode_;
  ovsettings::RegStore& store_;
  QWidget* panel_;
  ovdocs::ImageView* view_;
  Chooser chooser_;
  std::function<void(const QColor&)> applied_;
  QAction* select_ = nullptr;
  QAction* use_custom_ = nullptr;
};

// The colour dialog with the shared custom colours of "color.lst": read before it opens,
// written after it closes.
std::optional<QColor> chooseColourInDialog(QWidget* parent, const QColor& initial);

}  // namespace ovdocs
