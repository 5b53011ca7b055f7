// The filters with a dialog of their own: "Color Balance" previews on the picture itself and
// corrects it after OK, "Oil Paint..." paints the picture at the chosen level, and the resize
// command resamples or resizes it and sets its resolution. Each records one undo step, and
// only when the picture changed: Cancel, Escape or a refused call leave the picture and its
// undo as they were.
#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "commands/command_group.h"
#include "ovengine/ov_host.h"
#include "ovengine/ov_types.h"
#include "tools/resample_model.h"

class QAction;
class QWidget;

namespace ovdocs {
class ImageSlots;
class LoadUi;
}  // namespace ovdocs
namespace ovedit {
class EditRunner;
class SlotSelection;
class UndoStore;
}  // namespace ovedit

namespace ovtools {

// The three dialogs as the commands see them. The program shows real dialogs; tests answer
// from a script.
class FilterDialogs {
 public:
  virtual ~FilterDialogs() = default;
  // "RGB Color Balance", previewed on `image` as `window` shows it. True after OK, which has
  // corrected the picture (within `selection` when there is one); false after any other close,
  // which leaves the picture as it was.
  virtual bool colourBalance(OV_IMAGE image, OV_HWND window, std::optional<OV_RECT> selection) = 0;
  // "Oil Paint", previewed on a reduced copy of `image`: the paint level, or nothing.
  virtual std::optional<int> oilPaint(OV_IMAGE image) = 0;
  // "Resize / Resample Image" filled from `source`: what OK asks for, or nothing.
  virtual std::optional<ResampleResult> resample(const ResampleSource& source) = 0;
};

class QtFilterDialogs : public FilterDialogs {
 public:
  // Modal over `parent`. With a store the colour balance dialog keeps its place and the
  // resample dialog its unit and filter.
  QtFilterDialogs(ovsettings::RegStore* store, QWidget* parent) : store_(store), parent_(parent) {}

  bool colourBalance(OV_IMAGE image, OV_HWND window, std::optional<OV_RECT> selection) override;
  std::optional<int> oilPaint(OV_IMAGE image) override;
  std::optional<ResampleResult> resample(const ResampleSource& source) override;

 private:
  ovsettings::RegStore* store_;
  QWidget* parent_;
};

class FilterCommands : public QObject, public ovcommands::CommandGroup {
 public:
  // What the commands ask of the window.
  struct Hooks {
    std::function<void()> endTools;             // back to the normal mouse tool mode
    std::function<OV_HWND(int slot)> windowOf;  // the window that shows the slot's picture
    std::function<OV_RGB()> background;         // the view's background, given to undo copies
  };

  // `ui` gives the hourglass, and the main window's progress bar and Escape for the library's
  // long filters.
  FilterCommands(QObject* parent, ovdocs::ImageSlots& slots, ovedit::UndoStore& undo,
                 ovedit::EditRunner& runner, ovedit::SlotSelection& selection, ovdocs::LoadUi& ui,
                 FilterDialogs& dialogs, Hooks hooks);

  // Binds act_image_color_balance, act_efx_v3_oil_paint and act_tools_resize_image_.
  void bindTo(ovcommands::CommandSet& commands) override;
  // Their enabling, by the edit rules.
  void update(const ovcommands::EnablingState& state) override;

  // Each works on the active slot; true when the picture changed and the change was recorded.
  bool colourBalance();
  bool oilPaint();
  bool resample();

 private:
  // Ends the mouse tools; false when the slot has no picture or an edit runs.
  bool startOn(int slot);

  ovdocs::ImageSlots& slots_;
  ovedit::UndoStore& undo_;
  ovedit::EditRunner& runner_;
  ovedit::SlotSelection& selection_;
  ovdocs::LoadUi& ui_;
  FilterDialogs& dialogs_;
  Hooks hooks_;
  std::vector<std::pair<ovcommands::CommandId, QAction*>> actions_;
};

}  // namespace ovtools
