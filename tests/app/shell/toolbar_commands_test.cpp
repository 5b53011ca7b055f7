// The toolbar and explorer commands over a fake window.
#include "shell/toolbar_commands.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings/app_mode.h"

using namespace ovshell;

namespace {

// Stands in for the window. Bars are plain records in index order, and the explorer is only its
// width, where 0 counts as hidden.
class FakeHost : public ToolbarHost {
 public:
  struct Bar {
    QString name;
    bool content;
    bool shown;
  };
  // bar_audio has no content and starts hidden. It shows that showAll leaves such bars alone.
  std::vector<Bar> bars = {
      {"bar_main_menu", true, true},      {"bar_main_toolbar", true, true},
      {"bar_shell_tools", true, true},    {"bar_address", true, true},
      {"bar_audio", false, false},        {"bar_image_viewing", true, true},
  };
  int width = 300;

  int barCount() const override { return int(bars.size()); }
  QString barName(int bar) const override { return bars[bar].name; }
  bool barHasContent(int bar) const override { return bars[bar].content; }
  bool barShown(int bar) const override { return bars[bar].shown; }
  void showBar(int bar, bool shown) override { bars[bar].shown = shown; }
  int explorerWidth() const override { return width; }
  void setExplorerWidth(int w) override { width = w; }

  std::vector<bool> shown() const {
    std::vector<bool> out;
    for (const Bar& b : bars) out.push_back(b.shown);
    return out;
  }
};

TEST(ToolbarCommands, HideAllKeepsMenuAndShellToolsThenShowAllBringsBarsWithContent) {
  FakeHost host;
  ToolbarCommands commands(host);
  commands.hideAll();
  // The menu bar and the shell tools survive hideAll. The explorer's width is not touched.
  EXPECT_EQ(host.shown(), (std::vector<bool>{true, false, true, false, false, false}));
  EXPECT_EQ(host.width, 300);
  commands.showAll();
  // Only bars with content come back, so the audio bar stays hidden.
  EXPECT_EQ(host.shown(), (std::vector<bool>{true, true, true, true, false, true}));
}

TEST(ToolbarCommands, ExplorerHideAndShowRestoreWidthAndCaption) {
  FakeHost host;
  ToolbarCommands commands(host);
  EXPECT_EQ(commands.explorerCaption(), "Hide Explorer");
  // The width is remembered when the explorer is hidden, not when the object is built, so the
  // restore brings back 180.
  host.width = 180;  // dragged by the user since
  commands.toggleExplorer();
  EXPECT_EQ(host.width, 0);
  EXPECT_EQ(commands.explorerCaption(), "Show Explorer");
  commands.toggleExplorer();
  EXPECT_EQ(host.width, 180);
  EXPECT_EQ(commands.explorerCaption(), "Hide Explorer");
}

TEST(ToolbarCommands, ExplorerHiddenAtStartComesBackAtDefaultWidth) {
  FakeHost host;
  host.width = 0;
  // The second argument is the width used when the explorer starts hidden (width 0), since there
  // is no earlier width to remember. showAll reopens the explorer too.
  ToolbarCommands commands(host, 250);
  EXPECT_EQ(commands.explorerCaption(), "Show Explorer");
  commands.showAll();
  EXPECT_EQ(host.width, 250);
}

TEST(ToolbarCommands, HideToolbarsAndExplorerThenShowAll) {
  FakeHost host;
  ToolbarCommands commands(host);
  commands.hideToolbarsAndExplorer();
  EXPECT_EQ(host.width, 0);
  EXPECT_EQ(host.shown(), (std::vector<bool>{true, false, true, false, false, false}));
  // The explorer is already at 0 here. Hiding it again must not replace the remembered 300 with 0.
  commands.hideToolbarsAndExplorer();  // again: the remembered width must survive
  commands.showAll();
  EXPECT_EQ(host.width, 300);
  EXPECT_EQ(host.shown(), (std::vector<bool>{true, true, true, true, false, true}));
}

TEST(ToolbarCommands, ButtonStyleFollowsCaptionBit) {
  EXPECT_EQ(buttonStyleFor(ovsettings::AppMode::kToolbarCaptions), Qt::ToolButtonTextUnderIcon);
  EXPECT_EQ(buttonStyleFor(0), Qt::ToolButtonIconOnly);
  // Every bit except the caption bit still gives icons only, so only that one bit decides.
  EXPECT_EQ(buttonStyleFor(~quint32{ovsettings::AppMode::kToolbarCaptions}), Qt::ToolButtonIconOnly);
  // kDefault is expected to carry the caption bit.
  EXPECT_EQ(buttonStyleFor(ovsettings::AppMode::kDefault), Qt::ToolButtonTextUnderIcon);
}

TEST(ToolbarCommands, AlwaysShownBars) {
  EXPECT_TRUE(isAlwaysShownBar("bar_main_menu"));
  EXPECT_TRUE(isAlwaysShownBar("bar_shell_tools"));
  EXPECT_FALSE(isAlwaysShownBar("bar_main_toolbar"));
  EXPECT_FALSE(isAlwaysShownBar(""));
}

}  // namespace

TEST(BarLook, TheMenuStyleBitChoosesTheLookAndEachLookDiffers) {
  using ovsettings::AppMode;
  const struct {
    quint32 mode;
    ovshell::BarLook look;
  } cases[] = {{AppMode::kMenuFlat, ovshell::BarLook::kFlat},
               {AppMode::kMenuEnhanced, ovshell::BarLook::kEnhanced},
               {AppMode::kMenuStandard, ovshell::BarLook::kStandard},
               {0, ovshell::BarLook::kFlat},
               {AppMode::kDefault, ovshell::BarLook::kFlat}};
  // Both 0 and kDefault fall on the flat look.
  for (const auto& c : cases) EXPECT_EQ(ovshell::barLookFor(c.mode), c.look) << c.mode;
  const QString flat = ovshell::barStyleSheet(ovshell::BarLook::kFlat);
  EXPECT_NE(flat, ovshell::barStyleSheet(ovshell::BarLook::kEnhanced));
  EXPECT_NE(flat, ovshell::barStyleSheet(ovshell::BarLook::kStandard));
  // Only the flat sheet's content is checked. The other two need only differ from it.
  EXPECT_TRUE(flat.contains("border: none"));
}
