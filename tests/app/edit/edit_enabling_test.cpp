// When the edit commands are enabled: the rules over the active picture's depth, grey test,
// slide show and active view, command by command.
#include "edit/edit_enabling.h"

#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "documents/image_slots.h"
#include "test_images.h"

using namespace ovedit;
using enum ovcommands::CommandId;

namespace {

// Builds a state that has a picture. The braces fill EditState in member order: slideShow, then
// the has-picture flag, depth, grey and main view. Reordering those members would silently change
// every case below.
EditState picture(int depth, bool gray = false, bool slideShow = false, bool mainView = true) {
  return {slideShow, true, depth, gray, mainView};
}

}  // namespace

TEST(EditEnabling, EachRuleFollowsTheDepthGreyTestSlideShowAndView) {
  struct Case {
    ovcommands::CommandId command;
    EditState state;
    bool enabled;
  };
  // Each command keeps its own rule. Sharpen needs 8-bit grey or 24 bits, and a show does not stop
  // it. Sepia at 4 bits is enabled without a show and refused during one. Reducing to 4 bits needs
  // a deeper picture, and promoting to 24 bits needs a shallower one.
  const Case cases[] = {
      {act_image_ip_sharpen, picture(4), false},
      {act_image_ip_sharpen, picture(8, true), true},
      {act_image_ip_sharpen, picture(8, false), false},
      {act_image_ip_sharpen, picture(24, false, true), true},  // not stopped by a show
      {act_image_ip_smooth, picture(8, true), true},
      {act_image_ip_smooth, picture(1), false},
      {act_image_color_reduce_4, picture(4), false},
      {act_image_color_reduce_4, picture(8), true},
      {act_image_color_reduce_1, picture(1), false},
      {act_image_color_reduce_8, picture(24), true},
      {act_image_color_promote_24, picture(8), true},
      {act_image_color_promote_24, picture(24), false},
      {act_image_color_promote_4, picture(4), false},
      {act_image_color_promote_4, picture(1), true},
      {act_image_color_gray_scale, picture(4), true},
      {act_image_color_gray_scale, picture(1), false},
      {act_image_rotate_90_cw, picture(1), true},
      {act_image_rotate_90_cw, picture(24, false, true), false},
      {act_efx_blur, picture(24), true},
      {act_efx_blur, picture(8, false), false},
      {act_efx_blur, picture(8, true, true), false},
      {act_efx_twist, picture(4), true},
      {act_efx_v3_oil_paint, picture(24), true},
      {act_efx_v3_oil_paint, picture(8, true), false},
      {act_image_color_get_transparent, picture(24, false, false, false), false},
      {act_tools_add_text, picture(8, false, false, true), true},
      {act_image_color_balance, picture(24, false, true), true},
      {act_efx_v2_sepia, picture(4, false, true), false},
      {act_efx_v2_sepia, picture(4), true},
      {act_edit_undo, picture(24), false},  // not an edit rule's command
  };
  for (const Case& c : cases) {
    // The command's name and the depth go into any failure message, because several rows share a
    // command and differ only in their state.
    SCOPED_TRACE(ovcommands::command(c.command).name);
    SCOPED_TRACE(c.state.depth);
    EXPECT_EQ(editCommandEnabled(c.command, c.state), c.enabled);
  }
  // Without a picture nothing is enabled.
  for (const EditCommandRule& rule : editCommandRules())
    EXPECT_FALSE(editCommandEnabled(rule.command, EditState{})) << ovcommands::command(rule.command).name;
}

TEST(EditEnabling, TheStateIsReadFromTheActiveSlotsEngineImage) {
  ovdocs::ImageSlots slots;
  // With nothing installed, the state carries no picture, so every rule below it is off.
  EXPECT_FALSE(editState(slots, false).hasImage);
  slots.install(0, ovtest::makeImage(8, 8, 8, ovtest::Pattern::kGray), {});
  slots.install(4, ovtest::makeImage(8, 8, 4), {});
  // Slot 0 is active by default, so depth and grey come from the 8-bit grey picture, and the flag
  // passed in becomes slideShow.
  EditState state = editState(slots, true);
  EXPECT_TRUE(state.hasImage);
  EXPECT_EQ(state.depth, 8);
  EXPECT_TRUE(state.gray);
  EXPECT_TRUE(state.slideShow);
  EXPECT_TRUE(state.mainView);
  // Making slot 4 active switches depth and grey to its picture and turns mainView off. The
  // main-view flag follows which slot is active, not any argument.
  slots.activeSlot = 4;
  state = editState(slots, false);
  EXPECT_EQ(state.depth, 4);
  EXPECT_FALSE(state.gray);
  EXPECT_FALSE(state.mainView);
}
