/* Showing an image in a window: fit, zoom, scrolling, background, screen-only tone and
 * transparency, painting, and the rubber band. All of it is kept with the image handle
 * (IG_image_duplicate copies it) and none of it changes the pixels. The view's size comes
 * from the host's client rectangle; without a host these calls fail with
 * IGE_WINDOW_SERVICE_FAILED. */
#ifndef OVENGINE_OV_DISPLAY_H
#define OVENGINE_OV_DISPLAY_H

#include "ov_host.h"
#include "ov_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  OV_FIT_TO_WINDOW = 0, /* keep the proportions, enlarging small images */
  OV_FIT_ACTUAL_SIZE = 3
};
enum { OV_SB_HORZ = 0, OV_SB_VERT = 1 };
/* Scroll codes as window scroll bars send them. */
enum {
  OV_SB_LINEUP = 0,
  OV_SB_LINEDOWN = 1,
  OV_SB_PAGEUP = 2,
  OV_SB_PAGEDOWN = 3,
  OV_SB_THUMBPOSITION = 4,
  OV_SB_THUMBTRACK = 5,
  OV_SB_TOP = 6,
  OV_SB_BOTTOM = 7,
  OV_SB_ENDSCROLL = 8
};

/* Paints the view's whole client area: the image at its device rectangle over the
 * background colour, with transparency, tone and the colour remap. */
OV_API OV_ERRCOUNT IG_display_image(OV_IMAGE image, OV_HWND view, OV_DC* dc);
/* The same into a caller's buffer of 0xAARRGGBB words for the window area `visible` (right
 * and bottom exclusive); rows are `stride` bytes apart. Needs no host. */
OV_API OV_ERRCOUNT OV_display_render(OV_IMAGE image, const OV_RECT* visible, uint32_t* pixels,
                                     int32_t stride);
/* Frees the shrunk view an image keeps between paints, for an image put out of sight (an undo
 * level); its next paint renders the view afresh. */
OV_API OV_ERRCOUNT OV_display_view_release(OV_IMAGE image);

/* ---- Transitions of the slide show ---------------------------------------------------- */

/* One frame of transition `code` (0..28) between two pictures of width x height 0xAARRGGBB
 * words (rows `stride` bytes apart, the frame's too): progress 0 gives `from` exactly, 1 gives
 * `to`. Edges move `granularity` pixels at a time (below 1 counts as 1); cells, bars and
 * strips are that size. `seed` fixes the random patterns. Needs no host. */
OV_API OV_ERRCOUNT OV_wipe_frame(int32_t code, int32_t granularity, const uint32_t* from,
                                 const uint32_t* to, int32_t width, int32_t height,
                                 int32_t stride, double progress, uint32_t seed, uint32_t* out);
/* Shows the transition from `old_image` (0: the new image's background) to `new_image` on
 * `view` over `time` milliseconds (negative counts as 0), at up to 60 frames a second; a late
 * frame is skipped, the transition never stretched, and the last frame is the new image as
 * IG_display_image paints it. Codes 11 to 16 run with granularity 12 when given less than 10.
 * The progress routine answering 0, or the window going, ends it at once. The caller deletes
 * the old image afterwards. */
OV_API OV_ERRCOUNT IG_display_image_wipe(OV_IMAGE old_image, OV_IMAGE new_image, OV_HWND view,
                                         int32_t code, int32_t granularity, int32_t time);
/* The monotonic clock of the transitions, in nanoseconds; null = the system's. For tests. */
typedef int64_t (*OV_CLOCK_CB)(void* user);
OV_API void OV_display_clock_set(OV_CLOCK_CB clock, void* user);

/* OV_FIT_TO_WINDOW or OV_FIT_ACTUAL_SIZE (at the origin, or centred where the image is
 * smaller than the view). A later resize follows the method. */
OV_API OV_ERRCOUNT IG_display_fit_method(OV_IMAGE image, OV_HWND view, int32_t method);
OV_API OV_ERRCOUNT IG_display_stretch_set(OV_IMAGE image, OV_BOOL on);
/* After the view changed size: refits a fitted image, keeps the zoom of any other and keeps
 * it covering the view. */
OV_API OV_ERRCOUNT IG_display_handle_resize(OV_IMAGE image, OV_HWND view);
/* Zooms to `percent` of the image size, keeping the point at the view's centre. `rect` may be
 * null; when given it receives the part of the image now visible (image pixels, exclusive). */
OV_API OV_ERRCOUNT IG_display_zoom_set(OV_IMAGE image, OV_HWND view, double percent,
                                       OV_RECT* rect);
/* Zooms so that the image under `selection` (window pixels, exclusive) fills a
 * target_width x target_height area, keeping the proportions, placed at the view's origin. */
OV_API OV_ERRCOUNT IG_display_zoom_rect_set(OV_IMAGE image, OV_HWND view,
                                            const OV_RECT* selection, int32_t target_width,
                                            int32_t target_height);
OV_API OV_ERRCOUNT IG_display_scroll_image(OV_IMAGE image, OV_HWND view, int32_t bar,
                                           int32_t code, int32_t thumb);
/* Scroll bar state: position 0..maximum (0 when the image fits), page = view extent. */
OV_API OV_ERRCOUNT OV_display_scroll_get(OV_IMAGE image, OV_HWND view, int32_t bar,
                                         int32_t* position, int32_t* maximum, int32_t* page);
/* Kept for the callers that switch it; it changes nothing on screen. */
OV_API OV_ERRCOUNT IG_display_aspect_ratio_set(OV_IMAGE image, int32_t mode);

/* The view outside the image is filled with colour 2. */
OV_API OV_ERRCOUNT IG_display_desktop_pattern_set(OV_IMAGE image, int32_t pattern,
                                                  const OV_RGB* colour1, const OV_RGB* colour2,
                                                  OV_BOOL on);
OV_API OV_ERRCOUNT IG_display_desktop_pattern_get(OV_IMAGE image, int32_t* pattern,
                                                  OV_RGB* colour1, OV_RGB* colour2, OV_BOOL* on);
/* Screen-only contrast (-2.5..10), brightness (-255..255) and gamma (0..3); neutral 1, 0, 1.
 * The same curve as IG_IP_contrast_adjust and IG_IP_contrast_gamma. */
OV_API OV_ERRCOUNT IG_display_contrast_set(OV_IMAGE image, double contrast, double brightness,
                                           double gamma);
OV_API OV_ERRCOUNT IG_display_contrast_get(OV_IMAGE image, double* contrast, double* brightness,
                                           double* gamma);
/* Pixels of the transparent colour are not drawn when it is on. Files that carry one
 * (GIF, PNG, XPM) set it on load. */
OV_API OV_ERRCOUNT IG_display_transparent_get(OV_IMAGE image, OV_RGB* colour, OV_BOOL* on);
OV_API OV_ERRCOUNT IG_display_transparent_set(OV_IMAGE image, const OV_RGB* colour, OV_BOOL on);
/* Animation delay in 1/100 s. */
OV_API OV_ERRCOUNT IG_display_animation_delay_get(OV_IMAGE image, int32_t* delay);
OV_API OV_ERRCOUNT IG_display_animation_delay_set(OV_IMAGE image, int32_t delay);

/* Rubber band: from `press` (window pixels) follows the mouse through the host until the left
 * button is released, drawing a dotted inverted frame, then calls `done` with the rectangle
 * (normalised, right and bottom exclusive) unless the window went away. */
typedef void (*OV_TRACK_CB)(void* user, OV_IMAGE image, OV_HWND view, const OV_RECT* rect);
OV_API OV_ERRCOUNT IG_GUI_select_track_mouse(OV_IMAGE image, OV_HWND view, OV_POINT press,
                                             OV_TRACK_CB done, void* user);

#ifdef __cplusplus
}
#endif

#endif
