// The mouse tool set on the main view: it receives the view's mouse presses, moves and
// releases, decides the view's cursor, and its mode is the program-wide mode number. Without
// a tool the mode is normal. Loading or clearing the main view's picture ends the tool.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "tools/mouse_mode.h"
#include "tools/mouse_tool.h"

namespace ovdocs {
class ImageSlots;
class ImageView;
}  // namespace ovdocs

namespace ovtools {

class MouseTools : public QObject {
  Q_OBJECT

 public:
  MouseTools(ovdocs::ImageView& view, ovdocs::ImageSlots& slots, QObject* parent = nullptr);
  ~MouseTools() override;

  // Ends the current tool and sets `tool` (null: normal viewing).
  void setTool(std::unique_ptr<MouseTool> tool);
  // "Cancel All Tools": normal viewing, and the status bar's hint goes.
  void cancelAll();
  MouseTool* tool() const { return tool_.get(); }
  // The tool moved to another mode of its own (the clone brush once it has a source).
  void announceMode();
  int mode() const { return tool_ ? tool_->mode() : kModeNormal; }

 Q_SIGNALS:
  void modeChanged(int mode);
  void hintCleared();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void endIfFinished();

  ovdocs::ImageView& view_;
  std::unique_ptr<MouseTool> tool_;
  // A tool replaced while it handles an event (its handler may run a nested event loop)
  // lives until the handler returns.
  std::vector<std::unique_ptr<MouseTool>> retired_;
  bool dispatching_ = false;
};

}  // namespace ovtools
