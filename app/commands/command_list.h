// Every named command of the main window, once: its name, caption (UTF-8, "&" marks the
// mnemonic; empty for helper commands), shortcut (QKeySequence::PortableText), category,
// enabling rule (O its owner, I image, M main view, B menu bar), freedesktop icon name (empty:
// always the program's own glyph) and glyph (kNone: no picture). The command ids, the table
// and the icons are all generated from this list, so a name that is not here does not compile.
#pragma once

// clang-format off
#define OV_COMMANDS(X) \
  /* FileSystem */ \
  X(act_sys_shell_new_folder_, "&New", "", "FileSystem", O, "folder-new", kNewFolder) \
  X(act_sys_shell_paste_file_item_, "Paste File Item", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_fld_my_pictures, "My &Pictures", "Ctrl+Shift+F9", "FileSystem", O, "folder-pictures", kPictures) \
  X(act_sys_shell_fld_desktop, "&Desktop", "", "FileSystem", O, "user-desktop", kDesktop) \
  X(act_sys_shell_fld_my_computer, "My Computer", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_fld_network, "Network Neighborhood", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_fld_Recycle, "Recycle Bin", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_fld_personal, "Personal (My Documents)", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_fld_app_data, "Application Data", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_fld_desktop2, "Desktop Directory", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_multi_select_, "Allow Multiple Select", "", "FileSystem", O, "", kNone) \
  X(act_sys_UseCustomList, "Use Custom File List", "", "FileSystem", O, "", kNone) \
  X(act_sys_edit_file_description_, "&Describe File...", "", "FileSystem", I, "", kNone) \
  X(act_sys_show_folders_when_linked, "Show &Folders In List", "", "FileSystem", O, "", kNone) \
  X(act_sys_show_hide_tree, "Show &Tree", "", "FileSystem", O, "", kFolder) \
  X(act_sys_folder_next, "Forward", "", "FileSystem", O, "go-next", kForward) \
  X(act_sys_folder_prev, "Back", "", "FileSystem", O, "go-previous", kBack) \
  X(act_sys_folder_up, "Up", "", "FileSystem", O, "go-up", kUp) \
  X(act_sys_shell_view, "&View", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_view_lg_icon, "Lar&ge Icon", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_view_sm_icon, "S&mall Icon", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_view_list, "&List", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_view_details, "&Details", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_view_btn, "Views", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_show_hidden_, "Show Hidden Objects", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_set_font_, "Font...", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_file_filters_, "Default File Filters...", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_quick_delete_, "Delete File", "", "FileSystem", O, "edit-delete", kDelete) \
  X(act_sys_shell_btn_show_cap_, "Show Captions", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_refresh_, "&Refresh", "F5", "FileSystem", O, "view-refresh", kRefresh) \
  X(act_shell_move_, "&Move To", "", "FileSystem", O, "", kForward) \
  X(act_shell_copy_, "&Copy To", "", "FileSystem", O, "", kCopy) \
  X(act_sys_shell_auto_locate_file_, "Auto Locate File", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_locate_file_, "Locate Current File", "", "FileSystem", O, "", kNone) \
  X(act_sys_shell_explore_current_, "Explore Current Folder", "", "FileSystem", O, "", kNone) \
  /* ToolMenu */ \
  X(act_tools_RedEye_Reduction_, "Red Eye Reduction", "", "ToolMenu", M, "", kNone) \
  X(act_tools_crop_image, "Crop Image", "", "ToolMenu", I, "", kCrop) \
  X(act_tools_add_text, "Add Text To Image...", "", "ToolMenu", M, "insert-text", kText) \
  X(act_tools_options, "&Options...", "", "ToolMenu", O, "preferences-system", kOptions) \
  X(act_tools_screen_capture, "&Screen Capture", "", "ToolMenu", O, "", kNone) \
  X(act_tools_contact_sheet, "&Contact Sheet", "", "ToolMenu", O, "", kNone) \
  X(act_tools_tile_maker, "&Tile Maker", "", "ToolMenu", M, "", kNone) \
  X(act_tools_wallpaper_center, "&Center Wall Paper", "", "ToolMenu", O, "", kNone) \
  X(act_tools_wallpaper_tiled, "&Tiled Wall Paper", "", "ToolMenu", O, "", kNone) \
  X(act_tools_wallpaper_clear, "Clear Wall Paper", "", "ToolMenu", O, "", kNone) \
  X(act_tools_air_brush, "Air Brush", "", "ToolMenu", M, "", kBrush) \
  X(act_tools_borders, "Borders", "", "ToolMenu", I, "", kNone) \
  X(act_tools_clone, "Clone", "", "ToolMenu", M, "", kNone) \
  X(act_tools_color_swap, "Color Swap", "", "ToolMenu", M, "", kNone) \
  X(act_tools_normalize_, "Cancel All Tools", "", "ToolMenu", O, "", kCancelTools) \
  X(act_tools_resize_image_, "&Resize \\ Resample", "", "ToolMenu", I, "", kResize) \
  /* Audio, slide show and the rest */ \
  X(act_default_image_, "", "", "", I, "", kNone) \
  X(act_default_main_image_, "", "", "", M, "", kNone) \
  X(act_cancel_menu_, "Cancel Menu", "", "", O, "", kNone) \
  X(act_audio_track_prev_, "Prev Track", "", "", O, "media-skip-backward", kPrevTrack) \
  X(act_audio_play_, "Play", "", "", O, "media-playback-start", kPlay) \
  X(act_audio_mid_pause_, "Pause", "", "", O, "media-playback-pause", kPause) \
  X(act_audio_mid_stop_, "Stop", "", "", O, "media-playback-stop", kStop) \
  X(act_audio_mid_rewind_, "Rewind", "", "", O, "media-seek-backward", kRewind) \
  X(act_audio_track_next_, "Next Track", "", "", O, "media-skip-forward", kNextTrack) \
  X(act_audio_showplayer, "Show Audio Player", "Ctrl+Shift+F12", "", O, "", kNone) \
  X(act_audio_show_hide_player, "Show Audio Player", "Ctrl+Shift+F11", "", O, "", kNone) \
  X(act_audio_mid_file_select, "Select midi file", "", "", O, "", kNone) \
  X(act_audio_select_mode_, "", "", "", O, "", kNone) \
  X(act_audio_none_, "None", "", "", O, "", kNone) \
  X(act_audio_mid_, "MIDI", "", "", O, "", kNone) \
  X(act_audio_mp3_, "MP3", "", "", O, "", kNone) \
  X(act_ss_show_options, "Show Options...", "", "", O, "", kNone) \
  X(act_ss_start_show, "Start Slide Show", "", "", O, "", kSlideShow) \
  X(act_ss_stop_show, "Stop Slide Show", "", "", O, "", kStop) \
  X(act_ss_export, "Export Slide Show", "", "", O, "", kNone) \
  /* ViewMenu */ \
  X(act_view_thumbnail_mang, "Thumbnail &Manager...", "", "ViewMenu", O, "", kThumbnails) \
  X(act_view_file_info_config_, "Configure File Info...", "", "ViewMenu", O, "", kNone) \
  X(act_view_show_file_info_, "Show File Information", "", "ViewMenu", O, "", kFileInfo) \
  X(act_view_show_thumbnails_, "&Thumbnails", "", "ViewMenu", O, "", kThumbnails) \
  X(act_view_toggle_view_mode, "Multi - View and Print", "F11", "ViewMenu", O, "", kMultiView) \
  X(act_view_select_view_style, "Select Multi-View Template", "", "ViewMenu", O, "", kNone) \
  X(act_view_display_settings_on, "Display Settings &On", "", "ViewMenu", O, "", kNone) \
  X(act_view_customize_display, "Customize Image &Display", "", "ViewMenu", O, "", kNone) \
  X(act_view_actual_size, "&Actual Size", "Ctrl+N", "ViewMenu", O, "zoom-original", kActualSize) \
  X(act_view_shrink_fit, "&Shrink Fit", "Ctrl+B", "ViewMenu", O, "zoom-fit-best", kShrinkFit) \
  X(act_view_fit_all, "&Fits All", "", "ViewMenu", O, "", kFitAll) \
  X(act_view_tile_image, "Tile Image", "", "ViewMenu", O, "", kTile) \
  X(act_view_zoom_linear, "Linear &Zoom", "", "ViewMenu", M, "zoom-in", kZoomIn) \
  X(act_view_zoom_rect, "Zoom Rect", "", "ViewMenu", M, "", kZoomRect) \
  X(act_view_restore_file_list, "&Restore File List", "", "ViewMenu", O, "", kNone) \
  X(act_view_animate_gif, "Play GIF &Animation", "", "ViewMenu", O, "", kNone) \
  X(act_view_delay_time, "Animation Delay", "", "ViewMenu", O, "", kNone) \
  X(act_view_full_screen_, "Full Screen View", "", "ViewMenu", O, "view-fullscreen", kFullScreen) \
  X(act_view_image_clear_, "Clear Image", "", "ViewMenu", I, "edit-clear", kClear) \
  X(act_view_file_prev_, "Prev", "", "ViewMenu", O, "", kPrevImage) \
  X(act_view_file_next_, "Next", "", "ViewMenu", O, "", kNextImage) \
  X(act_view_restore_app, "Restore Defaults", "", "ViewMenu", O, "", kNone) \
  X(act_view_show_all_bars_, "Show All Toolbars", "F3", "ViewMenu", O, "", kNone) \
  X(act_view_hide_all_bars_, "Hide All Toolbars", "Shift+F3", "ViewMenu", O, "", kNone) \
  X(act_view_hide_all_, "Hide Toolbars and Explorer", "Ctrl+Shift+F3", "ViewMenu", O, "", kNone) \
  X(act_view_explorer_hide_, "Hide Explorer", "Ctrl+F3", "ViewMenu", O, "", kNone) \
  X(act_view_clear_multi_view_, "Clear Multi-View", "Ctrl+F5", "ViewMenu", O, "", kNone) \
  /* ImageMenu */ \
  X(act_image_color_balance, "Color Balance", "", "ImageMenu", O, "", kNone) \
  X(act_image_ip_orvix_fix, "Orvix Fix", "", "ImageMenu", O, "", kNone) \
  X(act_image_process_contrast_equalize, "Auto Equalize Contrast", "", "ImageMenu", O, "", kNone) \
  X(act_image_ip_smooth, "Smoo&th", "", "ImageMenu", O, "", kNone) \
  X(act_image_ip_sharpen, "&Sharpen", "", "ImageMenu", O, "", kNone) \
  X(act_image_color_count, "Color Count...", "", "ImageMenu", I, "", kNone) \
  X(act_image_selection_define, "&Define Selection", "", "ImageMenu", O, "select-rectangular", kSelect) \
  X(act_image_selection_remove, "&Clear Selection", "", "ImageMenu", O, "", kNone) \
  X(act_image_rotate_90_cw, "90° &Clockwise", "", "ImageMenu", I, "object-rotate-right", kRotateCw) \
  X(act_image_rotate_90_ccw, "90° Co&unter Clockwise", "", "ImageMenu", I, "object-rotate-left", kRotateCcw) \
  X(act_image_rotate_180, "1&80°", "", "ImageMenu", I, "", kRotate180) \
  X(act_image_mirror_horiz, "&Horizontal Mirror", "", "ImageMenu", I, "object-flip-horizontal", kMirrorH) \
  X(act_image_mirror_vert, "&Vertical Mirror", "", "ImageMenu", I, "object-flip-vertical", kMirrorV) \
  X(act_image_color_promote_4, "&4 Bpp", "", "ImageMenu", O, "", kNone) \
  X(act_image_color_promote_8, "&8 Bpp", "", "ImageMenu", O, "", kNone) \
  X(act_image_color_promote_24, "&24 Bpp", "", "ImageMenu", O, "", kNone) \
  X(act_image_color_reduce_1, "-1 Bpp  (&B && W)", "", "ImageMenu", O, "", kNone) \
  X(act_image_color_reduce_4, "-4 Bpp (1&6 Colors)", "", "ImageMenu", O, "", kNone) \
  X(act_image_color_reduce_8, "-8 Bpp (2&56 Colors)", "", "ImageMenu", O, "", kNone) \
  X(act_image_color_gray_scale, "Convert to &Gray Scale", "", "ImageMenu", O, "", kNone) \
  X(act_image_color_swap_r_b, "S&wap Red Blue", "", "ImageMenu", I, "", kNone) \
  X(acT_image_color_invert, "In&vert", "", "ImageMenu", I, "", kNone) \
  X(act_image_color_get_transparent, "Set Transparent Color", "", "ImageMenu", O, "", kNone) \
  X(act_image_ip_contrast_brightness, "Contrast Brightness...", "", "ImageMenu", O, "", kNone) \
  X(act_image_ip_gamma, "Gamma...", "", "ImageMenu", O, "", kNone) \
  X(act_image_process_pixel_fix, "&Pixel Fix...", "", "ImageMenu", I, "", kNone) \
  /* FileMenu */ \
  X(act_file_open, "&Open...", "", "FileMenu", O, "document-open", kOpen) \
  X(act_file_save, "&Save", "", "FileMenu", O, "document-save", kSave) \
  X(act_file_save_as, "Save File &As...", "", "FileMenu", O, "document-save-as", kSaveAs) \
  X(act_file_batch_rename, "Batch &Rename...", "", "FileMenu", O, "", kNone) \
  X(act_file_batch_functions, "Batch &Processing...", "", "FileMenu", O, "", kNone) \
  X(act_file_select_source, "&Select Source", "", "FileMenu", O, "", kNone) \
  X(act_file_acquire_image, "&Acquire Image...", "", "FileMenu", O, "", kNone) \
  X(act_file_printer_setup, "Printer Set&up...", "", "FileMenu", O, "", kNone) \
  X(act_file_print, "&Print...", "", "FileMenu", O, "document-print", kPrint) \
  X(act_file_print_to_file, "Print To Fil&e...", "", "FileMenu", O, "", kNone) \
  X(act_file_exit_app, "E&xit", "", "FileMenu", O, "application-exit", kExit) \
  X(act_file_assiociate_file_types, "Ass&ociate Files...", "", "FileMenu", O, "", kNone) \
  X(act_file_quick_convert_, "Quick Convert...", "", "FileMenu", I, "", kSaveAs) \
  /* EditMenu */ \
  X(act_edit_undo, "&Undo", "Ctrl+Z", "EditMenu", O, "edit-undo", kUndo) \
  X(act_edit_redo, "Redo", "", "EditMenu", O, "edit-redo", kRedo) \
  X(act_edit_cut, "C&ut", "Ctrl+X", "EditMenu", O, "edit-cut", kCut) \
  X(act_edit_copy, "&Copy", "Ctrl+C", "EditMenu", O, "edit-copy", kCopy) \
  X(act_edit_paste_image, "&Paste", "Ctrl+V", "EditMenu", O, "edit-paste", kPaste) \
  X(act_edit_paste_to_selection, "Paste To &Selection", "", "EditMenu", O, "", kNone) \
  /* EfxMenu */ \
  X(act_efx_v3_add_noise, "Add Noise...", "", "EfxMenu", I, "", kNone) \
  X(act_efx_blur, "Blur...", "", "EfxMenu", O, "", kNone) \
  X(act_efx_diffuse, "Diffuse...", "", "EfxMenu", O, "", kNone) \
  X(act_efx_emboss, "Emboss...", "", "EfxMenu", O, "", kNone) \
  X(act_efx_twist, "Twist...", "", "EfxMenu", I, "", kNone) \
  X(act_efx_posterize, "Posterize...", "", "EfxMenu", I, "", kNone) \
  X(act_efx_motion, "Motion...", "", "EfxMenu", O, "", kNone) \
  X(act_efx_v3_oil_paint, "Oil Paint...", "", "EfxMenu", O, "", kNone) \
  X(act_efx_ver_2_, "", "", "EfxMenu", O, "", kNone) \
  X(act_efx_v2_curlpage, "Curl Page...", "", "EfxMenu", I, "", kNone) \
  X(act_efx_v2_edge_detection, "Edge Detection...", "", "EfxMenu", I, "", kNone) \
  X(act_efx_v2_engrave, "Engrave...", "", "EfxMenu", I, "", kNone) \
  X(act_efx_v2_jiggle, "Jiggle", "", "EfxMenu", I, "", kNone) \
  X(act_efx_v2_pinch_hole, "Pinch Hole...", "", "EfxMenu", I, "", kNone) \
  X(act_efx_v2_whirlpool, "Whirlpool...", "", "EfxMenu", I, "", kNone) \
  X(act_efx_v2_wave, "Wave...", "", "EfxMenu", I, "", kNone) \
  X(act_efx_v2_mosaic, "Mosaic...", "", "EfxMenu", I, "", kNone) \
  X(act_efx_v2_linedraw, "Line Drawing...", "", "EfxMenu", I, "", kNone) \
  X(act_efx_v2_sepia, "Sepia...", "", "EfxMenu", I, "", kNone) \
  /* FastFolders */ \
  X(act_ff_default_, "", "", "FastFolders", O, "", kNone) \
  X(act_ff_change_, "", "", "FastFolders", O, "", kNone) \
  X(act_folder_explore_, "Explore Folder", "", "FastFolders", O, "", kNone) \
  X(act_folder_copy_selected_, "", "", "FastFolders", O, "", kNone) \
  X(act_folder_move_selected_, "", "", "FastFolders", O, "", kNone) \
  X(act_assign_folder_, "Assign A Folder", "", "FastFolders", O, "", kNone) \
  X(act_ff_1, "Folder &1", "Ctrl+Shift+F1", "FastFolders", O, "", kFolder) \
  X(act_ff_2, "Folder &2", "Ctrl+Shift+F2", "FastFolders", O, "", kFolder) \
  X(act_ff_3, "Folder &3", "Ctrl+Shift+F3", "FastFolders", O, "", kFolder) \
  X(act_ff_4, "Folder &4", "Ctrl+Shift+F4", "FastFolders", O, "", kFolder) \
  X(act_ff_5, "Folder &5", "Ctrl+Shift+F5", "FastFolders", O, "", kFolder) \
  X(act_ff_6, "Folder &6", "Ctrl+Shift+F6", "FastFolders", O, "", kFolder) \
  X(act_ff_7, "Folder &7", "Ctrl+Shift+F7", "FastFolders", O, "", kFolder) \
  X(act_ff_8, "Folder &8", "Ctrl+Shift+F8", "FastFolders", O, "", kFolder) \
  X(act_mc_default_, "", "", "FastFolders", O, "", kNone) \
  X(act_mc_change_, "", "", "FastFolders", O, "", kNone) \
  X(act_mc_1, "Move Copy 1", "", "FastFolders", O, "", kNone) \
  X(act_mc_2, "Move Copy 2", "", "FastFolders", O, "", kNone) \
  X(act_mc_3, "Move Copy 3", "", "FastFolders", O, "", kNone) \
  X(act_mc_4, "Move Copy 4", "", "FastFolders", O, "", kNone) \
  X(act_mc_5, "Move Copy 5", "", "FastFolders", O, "", kNone) \
  X(act_mc_6, "Move Copy 6", "", "FastFolders", O, "", kNone) \
  X(act_mc_7, "Move Copy 7", "", "FastFolders", O, "", kNone) \
  X(act_mc_8, "Move Copy 8", "", "FastFolders", O, "", kNone) \
  X(act_goto_copy_folder_, "Goto This Folder", "", "FastFolders", O, "", kNone) \
  X(act_mc_set_move_copy_, "Set MC Folder To Move", "", "FastFolders", O, "", kNone) \
  /* HelpMenu */ \
  X(act_help_topics, "&Help Topics", "", "HelpMenu", O, "help-contents", kHelp) \
  X(act_help_vorn_home, "Vorn Home &Page", "", "HelpMenu", O, "go-home", kWeb) \
  X(act_help_orv_update, "Orvix Viewer 3 &Update", "", "HelpMenu", O, "", kWeb) \
  X(act_help_about, "&About", "", "HelpMenu", O, "help-about", kInfo) \
  /* Menus */ \
  X(act_menu_main_, "", "", "Menus", B, "", kNone) \
  X(act_menu_file_, "&File", "", "Menus", B, "", kNone) \
  X(act_menu_edit_, "&Edit", "", "Menus", B, "", kNone) \
  X(act_menu_view_, "&View", "", "Menus", B, "", kNone) \
  X(act_menu_Image_, "&Image", "", "Menus", B, "", kNone) \
  X(act_menu_effects_, "Effe&cts", "", "Menus", B, "", kNone) \
  X(act_menu_tools_, "&Tools", "", "Menus", B, "", kNone) \
  X(act_menu_screen_show_, "&Screen Show", "", "Menus", B, "", kNone) \
  X(act_menu_folders_, "Fol&ders", "", "Menus", B, "", kNone) \
  X(act_menu_help_, "&Help", "", "Menus", B, "", kNone) \
  /* Title */ \
  X(act_title_show, "Image Caption", "", "Title", O, "", kNone) \
  X(act_title_upper_case, "Upper Case", "", "Title", O, "", kNone) \
  X(act_title_lower_case, "Lower Case", "", "Title", O, "", kNone) \
  X(act_title_show_path, "Show File Path", "", "Title", O, "", kNone) \
  X(act_title_show_ext, "Show File Ext.", "", "Title", O, "", kNone) \
  X(act_title_font_select, "Select Font", "", "Title", O, "", kNone) \
  X(act_title_font_use, "Use Custom Font", "", "Title", O, "", kNone) \
  /* scr_color */ \
  X(act_color_select_, "Select Color", "", "scr_color", O, "", kNone) \
  X(act_color_custom_use_, "Use Custom Color", "", "scr_color", O, "", kNone)
// clang-format on
