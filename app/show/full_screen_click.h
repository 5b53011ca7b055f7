// Whether a left click on the main view opens the full screen: not the first click after the
// program became the active one again (it only brings the window back), not a click an
// operation flagged as its own (the click that closed a pop-up menu, passed on to the view),
// not while a mouse tool is on, not on an empty view.
#pragma once

namespace ovshow {

class FullScreenClick {
 public:
  // The program became the active one; its first activation does not count.
  void activated() {
    if (seen_active_) ignore_next_ = true;
    seen_active_ = true;
  }
  // The next click belongs to an operation that has just ended.
  void flag() { flagged_ = true; }
  // A left click on the main view: true when it opens the full screen.
  bool opens(bool toolOn, bool hasImage) {
    if (ignore_next_ || flagged_) {
      ignore_next_ = flagged_ = false;
      return false;
    }
    return !toolOn && hasImage;
  }

 private:
  bool seen_active_ = false;
  bool ignore_next_ = false;
  bool flagged_ = false;
};

}  // namespace ovshow
