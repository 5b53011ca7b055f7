/*
 * Builds the menu bar from static layouts, with one SideBarMenu per menu-bar command in layout
 * order, so menus_[i] matches layouts()[i]. rebuild refills every menu whenever command
 * availability changes. It skips commands that are unavailable or untitled, puts each submenu
 * where its first command is listed, and adds separators only between groups that both show. Menus
 * left empty are hidden. Each menu title's enabled state follows the changes of its menu-bar
 * command.
 */
#include "shell/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "commands/command_set.h"
#include "shell/side_bar_menu.h"

namespace ovshell {

// Commands gathered in a submenu, which stands where its first command is listed.
struct SubMenuLayout {
  // The name rebuild looks the submenu up by, so one submenu is reused rather than added again.
  const char* objectName;
  const char* title;
  // The submenu takes the place of the first of these in its menu's layout.
  std::vector<ovcommands::CommandId> items;
};

namespace {

// A menu's commands in order; kGroup starts a new group.
using ovcommands::CommandId;
using Item = std::optional<ovcommands::CommandId>;
// A group marker: an empty optional among the command ids.
constexpr std::nullopt_t kGroup = std::nullopt;

struct MenuLayout {
  ovcommands::CommandId menuCommand;
  std::vector<Item> items;
};

const std::vector<SubMenuLayout>& subMenus() {
  using enum ovcommands::CommandId;
  // Built once, on the first call.
  static const std::vector<SubMenuLayout> kSubMenus = {
      {"mnu_image_reduce_color", "&Reduce Color",
       {act_image_color_reduce_1, act_image_color_reduce_4, act_image_color_reduce_8}},
  };
  return kSubMenus;
}

// A linear search returning the first submenu that lists the command, or null for a command in
// none.
const SubMenuLayout* subMenuOf(ovcommands::CommandId command) {
  for (const SubMenuLayout& sub : subMenus())
    if (std::find(sub.items.begin(), sub.items.end(), command) != sub.items.end()) return &sub;
  return nullptr;
}

const std::vector<MenuLayout>& layouts() {
  using enum ovcommands::CommandId;
  static const std::vector<MenuLayout> kMenus = {
      {act_menu_file_,
       {act_file_open, act_file_save, act_file_save_as, act_file_quick_convert_, kGroup,
        act_file_batch_rename, act_file_batch_functions, kGroup, act_file_select_source,
        act_file_acquire_image, kGroup, act_file_printer_setup, act_file_print,
        act_file_print_to_file, kGroup, act_file_assiociate_file_types, kGroup, act_file_exit_app}},
      {act_menu_edit_,
       {act_edit_undo, act_edit_redo, kGroup, act_edit_cut, act_edit_copy, act_edit_paste_image,
        act_edit_paste_to_selection, kGroup, act_sys_edit_file_description_}},
      {act_menu_view_,
       {act_view_show_thumbnails_,
        act_view_thumbnail_mang,
        kGroup,
        act_view_toggle_view_mode,
        act_view_select_view_style,
        act_view_clear_multi_view_,
        kGroup,
        act_view_display_settings_on,
        act_view_customize_display,
        kGroup,
        act_view_actual_size,
        act_view_shrink_fit,
        act_view_fit_all,
        act_view_tile_image,
        kGroup,
        act_view_zoom_linear,
        act_view_zoom_rect,
        kGroup,
        act_view_animate_gif,
        act_view_delay_time,
        kGroup,
        act_view_full_screen_,
        kGroup,
        act_view_show_file_info_,
        act_view_file_info_config_,
        kGroup,
        act_view_file_prev_,
        act_view_file_next_,
        act_view_restore_file_list,
        kGroup,
        act_view_image_clear_,
        kGroup,
        act_view_show_all_bars_,
        act_view_hide_all_bars_,
        act_view_explorer_hide_,
        act_view_hide_all_,
        kGroup,
        act_view_restore_app}},
      {act_menu_Image_,
       {act_image_selection_define,
        act_image_selection_remove,
        kGroup,
        act_image_rotate_90_cw,
        act_image_rotate_90_ccw,
        act_image_rotate_180,
        act_image_mirror_horiz,
        act_image_mirror_vert,
        kGroup,
        act_image_color_promote_4,
        act_image_color_promote_8,
        act_image_color_promote_24,
        act_image_color_reduce_1,
        act_image_color_reduce_4,
        act_image_color_reduce_8,
        kGroup,
        act_image_color_gray_scale,
        act_image_color_swap_r_b,
        acT_image_color_invert,
        act_image_color_get_transparent,
        act_image_color_count,
        kGroup,
        act_image_color_balance,
        act_image_ip_orvix_fix,
        act_image_process_contrast_equalize,
        act_image_ip_contrast_brightness,
        act_image_ip_gamma,
        act_image_ip_smooth,
        act_image_ip_sharpen,
        act_image_process_pixel_fix}},
      {act_menu_effects_,
       {act_efx_v3_add_noise, act_efx_blur, act_efx_diffuse, act_efx_emboss, act_efx_twist,
        act_efx_posterize, act_efx_motion, act_efx_v3_oil_paint, kGroup, act_efx_v2_curlpage,
        act_efx_v2_edge_detection, act_efx_v2_engrave, act_efx_v2_jiggle, act_efx_v2_pinch_hole,
        act_efx_v2_whirlpool, act_efx_v2_wave, act_efx_v2_mosaic, act_efx_v2_linedraw,
        act_efx_v2_sepia}},
      {act_menu_tools_,
       {act_tools_normalize_,
        kGroup,
        act_tools_crop_image,
        act_tools_resize_image_,
        act_tools_add_text,
        act_tools_RedEye_Reduction_,
        kGroup,
        act_tools_air_brush,
        act_tools_clone,
        act_tools_color_swap,
        kGroup,
        act_tools_borders,
        act_tools_tile_maker,
        act_tools_contact_sheet,
        kGroup,
        act_tools_screen_capture,
        kGroup,
        act_tools_wallpaper_center,
        act_tools_wallpaper_tiled,
        act_tools_wallpaper_clear,
        kGroup,
        act_tools_options}},
      {act_menu_screen_show_,
       {act_ss_start_show, act_ss_stop_show, kGroup, act_ss_show_options, act_ss_export, kGroup,
        act_audio_showplayer}},
      {act_menu_folders_,
       {act_ff_1,
        act_ff_2,
        act_ff_3,
        act_ff_4,
        act_ff_5,
        act_ff_6,
        act_ff_7,
        act_ff_8,
        act_assign_folder_,
        act_folder_explore_,
        kGroup,
        act_mc_1,
        act_mc_2,
        act_mc_3,
        act_mc_4,
        act_mc_5,
        act_mc_6,
        act_mc_7,
        act_mc_8,
        act_goto_copy_folder_,
        act_mc_set_move_copy_,
        kGroup,
        act_sys_shell_fld_my_pictures,
        act_sys_shell_fld_desktop,
        act_sys_shell_fld_my_computer,
        act_sys_shell_fld_network,
        act_sys_shell_fld_Recycle,
        act_sys_shell_fld_personal,
        act_sys_shell_fld_app_data,
        act_sys_shell_fld_desktop2,
        kGroup,
        act_sys_folder_prev,
        act_sys_folder_next,
        act_sys_folder_up,
        kGroup,
        act_sys_shell_new_folder_,
        act_shell_move_,
        act_shell_copy_,
        act_sys_shell_quick_delete_,
        act_sys_shell_paste_file_item_,
        kGroup,
        act_sys_shell_refresh_,
        act_sys_shell_locate_file_,
        act_sys_shell_auto_locate_file_,
        act_sys_shell_explore_current_,
        kGroup,
        act_sys_shell_view_lg_icon,
        act_sys_shell_view_sm_icon,
        act_sys_shell_view_list,
        act_sys_shell_view_details,
        kGroup,
        act_sys_show_hide_tree,
        act_sys_show_folders_when_linked,
        act_sys_shell_show_hidden_,
        act_sys_shell_multi_select_,
        act_sys_UseCustomList,
        kGroup,
        act_sys_shell_set_font_,
        act_sys_shell_file_filters_}},
      {act_menu_help_,
       {act_help_topics, kGroup, act_help_vorn_home, act_help_orv_update, kGroup, act_help_about}},
  };
  return kMenus;
}

}  // namespace

MainMenu::MainMenu(ovcommands::CommandSet& commands, QMenuBar* bar)
    : QObject(bar), commands_(commands), bar_(bar) {
  for (const MenuLayout& layout : layouts()) {
    // Every menu-bar command must have an action here; its text becomes the menu title.
    QAction* command = commands_.action(layout.menuCommand);
    auto* m = new SideBarMenu(command->text(), bar_);
    m->setObjectName(QLatin1String(ovcommands::command(layout.menuCommand).name));
    bar_->addMenu(m);
    // The menu follows its menu-bar command, which the slide show disables.
    QAction* title = m->menuAction();
    // The title copies the command's enabled state each time the command changes.
    connect(command, &QAction::changed, title,
            [title, command] { title->setEnabled(command->isEnabled()); });
    // Pushed in layout order; menu() and rebuild rely on that index matching layouts().
    menus_.push_back(m);
  }
  connect(&commands_, &ovcommands::CommandSet::availabilityChanged, this, &MainMenu::rebuild);
  // Fills the menus now, as rebuild otherwise runs only on a later availability change.
  rebuild();
}

QMenu* MainMenu::menu(ovcommands::CommandId menuCommand) const {
  const auto& all = layouts();
  // Null for a command that heads no menu.
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].menuCommand == menuCommand) return menus_[i];
  return nullptr;
}

QAction* MainMenu::subMenu(const SubMenuLayout& layout, QMenu* parent) {
  // Searched among the parent menu's children, so the submenu made by an earlier rebuild is found
  // again.
  QMenu* sub = parent->findChild<QMenu*>(QLatin1String(layout.objectName));
  if (!sub) {
    sub = new QMenu(QString::fromUtf8(layout.title), parent);
    sub->setObjectName(QLatin1String(layout.objectName));
  }
  // Refilled from scratch, with only the available commands, in layout order.
  sub->clear();
  for (const ovcommands::CommandId id : layout.items)
    if (commands_.isAvailable(id)) sub->addAction(commands_.action(id));
  // Null for an empty submenu, so rebuild leaves it out along with any separator before it.
  return sub->isEmpty() ? nullptr : sub->menuAction();
}

void MainMenu::setSideBar(bool on) {
  // Each menu gets the same switch.
  for (SideBarMenu* m : menus_) m->setSideBar(on);
}

void MainMenu::rebuild() {
  const auto& all = layouts();
  for (size_t i = 0; i < all.size(); ++i) {
    QMenu* m = menus_[i];
    // Every rebuild starts from an empty menu, so commands that became unavailable disappear.
    m->clear();
    // Take the items A, kGroup, B (unavailable), kGroup, C. A shows, then pending becomes true, B
    // is skipped, and C gets the one separator, giving A, separator, C. A leading kGroup adds
    // nothing because no group is open yet, and a trailing one adds nothing because nothing
    // follows.
    bool groupOpen = false;  // a separator goes in only between groups that both show
    bool pending = false;
    for (const Item& item : all[i].items) {
      if (!item) {
        pending = groupOpen;
        continue;
      }
      QAction* a = commands_.action(*item);
      if (const SubMenuLayout* layout = subMenuOf(*item)) {
        // The other members are already inside the submenu placed at its first command.
        if (layout->items.front() != *item) continue;  // placed with the first one
        a = subMenu(*layout, m);
        // An empty submenu is skipped like an unavailable command.
        if (!a) continue;
      } else if (!commands_.isAvailable(*item) || a->text().isEmpty()) {
        continue;
      }
      // The separator is added only now, just before the first shown item of a new group.
      if (pending) m->addSeparator();
      pending = false;
      m->addAction(a);
      groupOpen = true;
    }
    // A menu with nothing to show is hidden from the bar.
    m->menuAction()->setVisible(!m->isEmpty());
  }
}

}  // namespace ovshell
