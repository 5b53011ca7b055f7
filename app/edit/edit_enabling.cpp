/*
 * Decides whether each edit command is enabled: editState samples the active slot's picture once
 * through the engine, editCommandRules pairs every command with one rule and a tag, and ruleAllows
 * tests that rule against the sampled state. editCommandEnabled chains the lookup and the test, so
 * callers need only a fresh EditState whenever the active slot, its picture or the slide show
 * changes.
 */
#include "edit/edit_enabling.h"

#include <algorithm>

#include "documents/image_slots.h"
#include "ovengine/ovengine.h"

namespace ovedit {

using enum ovcommands::CommandId;
using enum EditRule;

EditState editState(const ovdocs::ImageSlots& slots, bool slideShow) {
  EditState state;
  state.slideShow = slideShow;
  state.mainView = slots.activeSlot == 0;
  const OV_IMAGE image = slots[slots.activeSlot].image;
  state.hasImage = IG_image_is_valid(image);
  // slideShow and mainView are filled before this early return; depth and gray keep their defaults
  // of 0 and false when the slot holds no valid picture.
  if (!state.hasImage) return state;
  int32_t bits = 0;
  // Only the bits per pixel are wanted; width and height are skipped with null pointers.
  IG_image_dimensions_get(image, nullptr, nullptr, &bits);
  state.depth = bits;
  state.gray = IG_image_is_gray(image);
  return state;
}

bool ruleAllows(EditRule rule, int tag, const EditState& s) {
  // Checked ahead of every rule, so no rule can enable a command on an empty slot.
  if (!s.hasImage) return false;
  // Shared by kFilterable and kSmoothable; kSharpenable also accepts a 16-bit grey picture.
  const bool grey8 = s.depth == 8 && s.gray;
  switch (rule) {
    case kNoShow: return !s.slideShow;
    case kAbove3Bits: return s.depth > 3;
    case kFilterable: return !s.slideShow && (s.depth == 24 || grey8);
    case kSmoothable: return s.depth == 24 || grey8;
    case kSharpenable: return s.depth == 24 || ((s.depth == 8 || s.depth == 16) && s.gray);
    case kTrueColour: return !s.slideShow && s.depth == 24;
    // Only kPromote and kReduce read the tag, as a target depth: for an 8-bit picture promote_24
    // (tag 24) is enabled since 8 < 24, while reduce_8 (tag 8) is not since 8 > 8 fails.
    case kPromote: return s.depth < tag;
    case kReduce: return s.depth > tag;
    case kMainView: return s.mainView;
  }
  // Reached only for a rule value outside the listed enumerators.
  return false;
}

std::span<const EditCommandRule> editCommandRules() {
  // A static constexpr table, so the returned span stays valid for the life of the program.
  // ruleAllows ignores the tags of every rule but kPromote and kReduce.
  static constexpr EditCommandRule kRules[] = {
      {act_image_rotate_90_cw, kNoShow, 1},
      {act_image_rotate_90_ccw, kNoShow, 2},
      {act_image_rotate_180, kNoShow, 3},
      {act_image_mirror_horiz, kNoShow, 1},
      {act_image_mirror_vert, kNoShow, 2},
      {act_image_color_promote_4, kPromote, 4},
      {act_image_color_promote_8, kPromote, 8},
      {act_image_color_promote_24, kPromote, 24},
      {act_image_color_reduce_1, kReduce, 1},
      {act_image_color_reduce_4, kReduce, 4},
      {act_image_color_reduce_8, kReduce, 8},
      {act_image_color_gray_scale, kAbove3Bits, 99},
      {act_image_color_swap_r_b, kNoShow, 0},
      {acT_image_color_invert, kNoShow, 0},
      {act_image_ip_contrast_brightness, kAbove3Bits, 7},
      {act_image_ip_gamma, kAbove3Bits, 8},
      {act_image_process_contrast_equalize, kAbove3Bits, 1},
      {act_image_ip_orvix_fix, kAbove3Bits, 2},
      {act_image_ip_smooth, kSmoothable, 20},
      {act_image_ip_sharpen, kSharpenable, 21},
      {act_image_process_pixel_fix, kNoShow, 0},
      {act_efx_v3_add_noise, kNoShow, 15},
      {act_efx_blur, kFilterable, 1},
      {act_efx_diffuse, kFilterable, 33},
      {act_efx_emboss, kFilterable, 34},
      {act_efx_twist, kNoShow, 35},
      {act_efx_posterize, kNoShow, 36},
      {act_efx_motion, kFilterable, 37},
      {act_efx_v3_oil_paint, kTrueColour, 16},
      {act_image_color_balance, kAbove3Bits, 0},
      {act_image_color_count, kNoShow, 0},
      {act_image_color_get_transparent, kMainView, 0},
      {act_tools_resize_image_, kNoShow, 0},
      {act_tools_crop_image, kNoShow, 0},
      {act_tools_borders, kNoShow, 0},
      {act_tools_add_text, kMainView, 0},
      {act_tools_tile_maker, kMainView, 0},
      {act_efx_v2_curlpage, kNoShow, 2},
      {act_efx_v2_edge_detection, kNoShow, 4},
      {act_efx_v2_engrave, kNoShow, 5},
      {act_efx_v2_jiggle, kNoShow, 12},
      {act_efx_v2_pinch_hole, kNoShow, 17},
      {act_efx_v2_whirlpool, kNoShow, 24},
      {act_efx_v2_wave, kNoShow, 25},
      {act_efx_v2_mosaic, kNoShow, 26},
      {act_efx_v2_linedraw, kNoShow, 31},
      {act_efx_v2_sepia, kNoShow, 32},
  };
  return kRules;
}

std::optional<EditCommandRule> editRuleOf(ovcommands::CommandId command) {
  const auto rules = editCommandRules();
  // A linear search; the first entry with the command wins.
  const auto it = std::find_if(rules.begin(), rules.end(),
                               [command](const EditCommandRule& r) { return r.command == command; });
  if (it == rules.end()) return std::nullopt;
  return *it;
}

bool editCommandEnabled(ovcommands::CommandId command, const EditState& state) {
  const std::optional<EditCommandRule> rule = editRuleOf(command);
  // A command without an entry is disabled whatever the state.
  return rule && ruleAllows(rule->rule, rule->tag, state);
}

}  // namespace ovedit
