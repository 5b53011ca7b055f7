// The main view's selection as the edit commands see it: a rectangle in image pixels on slot
// 0 only. The selection tool fills this in; until one is set there is no selection.
#pragma once

#include <optional>

#include "ovengine/ov_types.h"

namespace ovedit {

class SlotSelection {
 public:
  virtual ~SlotSelection() = default;
  // The selected rectangle of slot 0's picture (inclusive); none when nothing is selected.
  virtual std::optional<OV_RECT> rect() const = 0;
  virtual void clear() = 0;
};

// No selection tool: nothing is ever selected.
class NoSelection : public SlotSelection {
 public:
  std::optional<OV_RECT> rect() const override { return std::nullopt; }
  void clear() override {}
};

}  // namespace ovedit
