// The command table: unique names, the known captions and shortcuts, and which commands each
// shared enabling rule drives.
#include "commands/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace ovcommands;

namespace {

// Each entry's name must be new to the set, since insert reports false on a repeat. findCommand
// must return the address of that very table entry, so lookups hand out pointers into the table.
// An unknown name and the empty string both give nullptr.
TEST(CommandTable, NamesAreUniqueAndFound) {
  std::set<std::string> names;
  for (const ovcommands::CommandEntry& e : ovcommands::commandTable()) {
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_EQ(ovcommands::findCommand(e.name), &e);
  }
  EXPECT_EQ(ovcommands::findCommand("act_view_no_such_command"), nullptr);
  EXPECT_EQ(ovcommands::findCommand(""), nullptr);
}

// Each listed command is looked up and its shortcut compared as text. An empty expected string
// means no shortcut, so for those commands the field must be an empty string, which EXPECT_STREQ
// does not treat as equal to a null pointer.
TEST(CommandTable, KnownShortcuts) {
  const struct {
    const char* name;
    const char* keys;
  } cases[] = {
      {"act_view_actual_size", "Ctrl+N"},
      {"act_view_shrink_fit", "Ctrl+B"},
      {"act_view_show_all_bars_", "F3"},
      {"act_view_hide_all_bars_", "Shift+F3"},
      {"act_view_explorer_hide_", "Ctrl+F3"},
      {"act_view_hide_all_", "Ctrl+Shift+F3"},
      {"act_view_toggle_view_mode", "F11"},
      {"act_view_clear_multi_view_", "Ctrl+F5"},
      {"act_edit_undo", "Ctrl+Z"},
      {"act_edit_paste_image", "Ctrl+V"},
      {"act_ff_1", "Ctrl+Shift+F1"},
      {"act_ff_8", "Ctrl+Shift+F8"},
      {"act_sys_shell_fld_my_pictures", "Ctrl+Shift+F9"},
      {"act_sys_shell_refresh_", "F5"},
      {"act_audio_showplayer", "Ctrl+Shift+F12"},
      {"act_audio_show_hide_player", "Ctrl+Shift+F11"},
      {"act_file_open", ""},
      {"act_edit_redo", ""},
  };
  for (const auto& c : cases) {
    const ovcommands::CommandEntry* e = ovcommands::findCommand(c.name);
    // ASSERT ends the test at the first name that is not found, so the dereference below never
    // meets a null entry.
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_STREQ(e->shortcut, c.keys) << c.name;
  }
}

TEST(CommandTable, CaptionsKeepTheirExactSpelling) {
  const struct {
    const char* name;
    const char* caption;
  } cases[] = {
      {"act_file_assiociate_file_types", "Ass&ociate Files..."},
      {"act_image_rotate_90_cw", "90\u00b0 &Clockwise"},
      {"act_image_rotate_180", "1&80\u00b0"},
      {"act_image_color_reduce_1", "-1 Bpp  (&B && W)"},
      {"act_tools_resize_image_", "&Resize \\ Resample"},
      {"act_view_toggle_view_mode", "Multi - View and Print"},
      {"act_menu_effects_", "Effe&cts"},
      {"act_menu_folders_", "Fol&ders"},
      {"act_tools_RedEye_Reduction_", "Red Eye Reduction"},  // a menu entry needs a caption
      {"act_menu_main_", ""},
  };
  for (const auto& c : cases) {
    const ovcommands::CommandEntry* e = ovcommands::findCommand(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_STREQ(e->caption, c.caption) << c.name;
  }
}

// Collects the name of every table entry whose rule equals `rule`. The result is a set, so table
// order does not matter and the comparisons below check exact membership.
std::set<std::string> namesWith(ovcommands::EnablingRule rule) {
  std::set<std::string> out;
  for (const ovcommands::CommandEntry& e : ovcommands::commandTable())
    if (e.rule == rule) out.insert(e.name);
  return out;
}

// The image and mainView sets list every command that each shared rule drives, so adding or moving
// a command under either rule means updating them. The menu-bar rule must cover exactly the
// entries whose category is "Menus".
TEST(CommandTable, SharedRulesCoverExactlyTheirCommands) {
  const std::set<std::string> image = {"act_default_image_",      "act_sys_edit_file_description_",
                                       "act_tools_crop_image",    "act_image_color_count",
                                       "act_image_rotate_90_cw",  "act_image_rotate_90_ccw",
                                       "act_image_rotate_180",    "act_image_mirror_horiz",
                                       "act_image_mirror_vert",   "act_image_color_swap_r_b",
                                       "acT_image_color_invert",  "act_image_process_pixel_fix",
                                       "act_efx_v3_add_noise",    "act_efx_twist",
                                       "act_efx_posterize",       "act_tools_borders",
                                       "act_efx_v2_curlpage",     "act_efx_v2_edge_detection",
                                       "act_efx_v2_engrave",      "act_efx_v2_jiggle",
                                       "act_efx_v2_pinch_hole",   "act_efx_v2_whirlpool",
                                       "act_efx_v2_wave",         "act_efx_v2_mosaic",
                                       "act_efx_v2_linedraw",     "act_efx_v2_sepia",
                                       "act_file_quick_convert_", "act_view_image_clear_",
                                       "act_tools_resize_image_"};
  const std::set<std::string> mainView = {
      "act_tools_RedEye_Reduction_", "act_tools_add_text",   "act_view_zoom_linear",
      "act_view_zoom_rect",          "act_tools_tile_maker", "act_tools_air_brush",
      "act_default_main_image_",     "act_tools_clone",      "act_tools_color_swap"};
  std::set<std::string> menus;
  for (const ovcommands::CommandEntry& e : ovcommands::commandTable())
    if (std::string(e.category) == "Menus") menus.insert(e.name);
  // Fixing the count at ten catches a renamed category. Without it, both the menus set and the
  // kMenuBar set would be empty and the equality below would still pass.
  EXPECT_EQ(menus.size(), 10u);
  EXPECT_EQ(namesWith(ovcommands::EnablingRule::kImage), image);
  EXPECT_EQ(namesWith(ovcommands::EnablingRule::kMainView), mainView);
  EXPECT_EQ(namesWith(ovcommands::EnablingRule::kMenuBar), menus);
}

// The braces fill EnablingState in the order of the leading comment. Read across these rows,
// kImage needs an active slot image and no slide show, kMainView needs an active slot image with
// the main view active whatever the slide show, and kMenuBar is off only while a slide show runs.
TEST(CommandTable, RuleDecisions) {
  const struct {
    ovcommands::EnablingState state;
    bool image, mainView, menuBar;
  } cases[] = {
      // slide show, active slot image, main view active, slot 0 image
      {{false, false, true, false}, false, false, true},
      {{false, true, true, true}, true, true, true},
      {{false, true, false, true}, true, false, true},    // a multi-view cell is active
      {{false, false, false, true}, false, false, true},  // empty cell active, main view full
      {{true, true, true, true}, false, true, false},     // slide show running
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ovcommands::ruleAllows(ovcommands::EnablingRule::kImage, c.state), c.image);
    EXPECT_EQ(ovcommands::ruleAllows(ovcommands::EnablingRule::kMainView, c.state), c.mainView);
    EXPECT_EQ(ovcommands::ruleAllows(ovcommands::EnablingRule::kMenuBar, c.state), c.menuBar);
    // kOwn allows in all five states, so no command under it is switched by these shared
    // decisions.
    EXPECT_TRUE(ovcommands::ruleAllows(ovcommands::EnablingRule::kOwn, c.state));
  }
}

}  // namespace
