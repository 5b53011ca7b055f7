// The mode numbers' names in the status bar, and where the view's pop-up menu may open.
#include "tools/mouse_mode.h"

#include <gtest/gtest.h>

using namespace ovtools;

namespace {

// Each mode is checked for its status-bar name and for whether the viewer's pop-up menu may open.
// Both clone modes share one name, and several modes expect no name at all.
TEST(MouseMode, StatusPanelTextsAndPopupMenu) {
  const struct {
    int mode;
    const char* name;
    bool menu;
  } cases[] = {
      {kModeNormal, "Normal", true},
      {kModeZoom, "Zooming", false},
      {kModeRectZoom, "Rect Zoom", true},
      {kModeTransparentColour, "Transparent Color", true},
      {kModeCloneNoOffset, "Clone Image", false},
      {kModeClone, "Clone Image", false},
      {kModeAddText, "", true},
      {kModeSelectColour, "Select Color", false},
      {kModeSlideShow, "Slide Show", false},
      {kModeColourReplace, "", false},
      {kModeRedEye, "", false},
  };
  for (const auto& c : cases) {
    // Streaming c.mode labels a failing row, since the table has no name column.
    EXPECT_EQ(modeName(c.mode), QString::fromLatin1(c.name)) << c.mode;
    EXPECT_EQ(viewerMenuAllowed(c.mode), c.menu) << c.mode;
  }
}

}  // namespace
