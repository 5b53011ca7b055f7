/* Pixel tools on engine images: the air, clone and colour swap brushes, undo area, red-eye
 * removal, colour balance, oil paint, resampling, shape masks, preview files and file dates.
 *
 * The library owns no images: it works on copies of their pixels read and written through the
 * engine. Settings are per tool and module-wide, so one caller on one thread uses it at a time;
 * the *_with calls take theirs per call instead, so workers may run them at once on images of
 * their own.
 * Results follow one of three conventions, stated per call: engine error counts, library codes
 * (-1 for a missing argument or no memory) or byte results (1 done, 0 not). */
#ifndef RASTERFX32_RASTERFX32_H
#define RASTERFX32_RASTERFX32_H

#include <stdint.h>

#include "ovengine/ovengine.h"

#ifdef __cplusplus
extern "C" {
#endif

#define RFX_API __attribute__((visibility("default")))

/* Percentage 0..100; returns nonzero to go on, 0 to ask the operation to stop. */
typedef int32_t (*RFX_PROGRESS_CB)(int32_t percent);
/* The progress routine of one call, given back the pointer passed with it. */
typedef int32_t (*RFX_PROGRESS_USER_CB)(void* user, int32_t percent);

/* ---- Frame ------------------------------------------------------------------------------ */
RFX_API uintptr_t SetAppHinstance(uintptr_t instance);
/* Replaces the progress routine of the long operations; null = none. Returns it. */
RFX_API RFX_PROGRESS_CB PCB_register(RFX_PROGRESS_CB callback);
/* Copies the pixels of `rect` (inclusive, null = whole image) from source to destination,
 * which must have the same size and depth. */
RFX_API void Swap_image_data(OV_IMAGE source, OV_IMAGE destination, const OV_RECT* rect);
/* A new image holding the pixels of `rect` (the palette of an 8-bit source is not carried
 * over). Engine result of the final write, or -1 on bad input or no memory. */
RFX_API int32_t Image_from_Rect(OV_IMAGE source, OV_IMAGE* image, const OV_RECT* rect);
/* Resolves a symbolic link, a .desktop link or a Windows shortcut file into `target` (at least
 * 260 bytes). 0 (S_OK) or an HRESULT-style failure code. */
RFX_API int32_t ResolveIt(uint32_t window, const char* shortcut, char* target);

/* ---- Undo area -------------------------------------------------------------------------- */
RFX_API uint8_t Undo_area_set(OV_IMAGE image, const OV_RECT* rect, int32_t tag);
RFX_API void Undo_area_free(void);
RFX_API uint8_t Undo_last_operation(OV_IMAGE image, OV_IMAGE second);

/* ---- Brushes ------------------------------------------------------------------------------
 * The three brushes paint 24-bit images (other depths are left alone) while the left button
 * is held down: a stroke call captures the mouse of `window`, takes its mouse messages in
 * order through the registered host until the button is released (or the window goes),
 * applies one dab per message, repaints the changed part of the window at once and draws the
 * brush outline as it goes; it returns when the button is released, with no outline left on
 * the window. x, y are window client coordinates. `changed` (may be null) receives the union
 * of the image rectangles the dabs changed (all 0 when none).
 *
 * Settings are set one at a time by type (`value` points at the caller's value, which is
 * copied) and keep their values for the library's lifetime.
 *
 * The cursor calls draw the brush outline that follows the mouse between strokes, by
 * inverting the window's pixels: *_cursor_calc_rect computes its size (the brush size in
 * window pixels, at least 16) and returns 1, or 0 when the image is not valid or the client
 * rectangle cannot be had; *_cursor_draw erases the outline shown and, when `show` is set,
 * draws it at (x, y), computing the size first when `recompute` is set or it never was. The
 * first cursor call after a stroke draws nothing and returns 0. */

/* Air brush. Settings: 1 colour (B, G, R bytes, default black); 2 opacity percent (double,
 * kept within 1..100, default 20); 3 target image (handle); 4 brush size (int32, default
 * 1); 5, 6 bytes kept without effect; 7 shape (byte: nonzero ellipse, the default, zero
 * rectangle); 9 soft edge (byte, default on). Unknown types (or a null value): -1, nothing
 * changed. The stroke makes `image` the target and returns 1. */
RFX_API int32_t ORV_Airbrush_Image(OV_HWND window, int32_t x, int32_t y, OV_IMAGE image,
                                   OV_IMAGE unused, OV_RECT* changed);
RFX_API int32_t AirBrush_caps_set(uint32_t type, const void* value);
RFX_API uint8_t AirBrush_cursor_calc_rect(OV_HWND window, OV_IMAGE image);
/* 1 when an outline is now drawn, else 0. */
RFX_API int32_t AirBrush_cursor_draw(OV_IMAGE image, OV_HWND window, int32_t x, int32_t y,
                                     uint8_t recompute, uint8_t show);

/* Clone brush: blends the pixels of `source` around the mark into `target` under the brush.
 * The offset between brush and source is taken at the first stroke after the mark is set
 * and kept for later strokes. Settings: 2 transparency percent (double, default 50); 3
 * target image; 4 brush size (int32, default 10; below 1 becomes 1, written back through
 * `value`); 5 lock source (byte: every dab copies from around the mark); 6 shape (byte,
 * default ellipse); 9 soft edge (byte, default on); 10 a pointer kept without effect (the
 * pointer itself is the value); 11 sets the cursor's skip-once flag (byte); 20 int32 kept
 * without effect. Unknown types (or a null value): -997.
 * The stroke returns 1; -1000 when no mark is set and -998 when target or source is not a
 * valid image, both without painting. */
RFX_API int32_t ORV_Clone_Image(OV_HWND window, int32_t x, int32_t y, OV_IMAGE target,
                                OV_IMAGE source, OV_RECT* changed);
/* The same as Clone_cursor_calc_rect(window, image). */
RFX_API uint8_t Clone_initialize(OV_IMAGE image, OV_HWND window);
/* Forgets the mark, the offset, the target image and the cursor's size. */
RFX_API void Clone_clear(void);
RFX_API int32_t Clone_caps_set(uint32_t type, void* value);
/* Sets the mark at window point (x, y) of `image`'s display and drops the offset: 1, or 0
 * when the image is not valid. */
RFX_API uint8_t Clone_mark_point_set(int32_t x, int32_t y, OV_IMAGE image);
/* Forgets the mark, the offset and the cursor's size; 0. */
RFX_API int32_t Clone_mark_point_clear(void);
RFX_API uint8_t Clone_cursor_calc_rect(OV_HWND window, OV_IMAGE image);
/* Also draws the source marker, a 21 x 21 cross. 2 when the outline is now drawn, else 0. */
RFX_API int32_t Clone_cursor_draw(OV_IMAGE image, OV_HWND window, int32_t x, int32_t y,
                                  uint8_t recompute, uint8_t show);

/* Colour swap brush: pixels whose difference from the target colour is below the threshold
 * (or, inverted, not below it) become the replacement colour. Settings: 1 replacement colour
 * and 2 target colour (B, G, R bytes, default black); 3 threshold (double, used truncated,
 * default 20); 4 target image; 5 brush size (int32, default 1); 7 invert (byte); 8 channels
 * (int32: 8 the largest difference of all three, the default; else 4 blue, 2 green or 1 red);
 * 10, 11 bytes kept without effect; 12 shape (byte, default ellipse); 21, 22, 23 int32 kept
 * and returned by caps_get (default 20). caps_get answers types 8, 21, 22 and 23. Unknown
 * types (or a null value): 1. The stroke makes `image` the target and returns 1. */
RFX_API int32_t RFX_color_swap_brush(OV_HWND window, int32_t x, int32_t y, OV_IMAGE image,
                                     OV_IMAGE unused, OV_RECT* changed);
RFX_API int32_t RFX_color_swap_caps_set(uint32_t type, const void* value);
RFX_API int32_t RFX_color_swap_caps_get(uint32_t type, void* value);
RFX_API uint8_t RFX_color_swap_cursor_calc_rect(OV_HWND window, OV_IMAGE image);
/* 3 when an outline is now drawn, else 0. */
RFX_API int32_t RFX_color_swap_cursor_draw(OV_IMAGE image, OV_HWND window, int32_t x, int32_t y,
                                           uint8_t recompute, uint8_t show);

/* ---- Red-eye removal -------------------------------------------------------------------- */
RFX_API int32_t RFX_REDEYE_caps_set(uint32_t type, const void* value);
RFX_API int32_t RFX_REDEYE_caps_get(uint32_t type, void* value);
RFX_API int32_t RFX_REDEYE_remove_rect(int32_t reserved, const OV_RECT* rect, OV_IMAGE image,
                                       OV_RECT* reserved_out, uint8_t twice);

/* ---- Colour balance --------------------------------------------------------------------- */
RFX_API int32_t ColorBal_caps_set(uint32_t type, const void* value);
RFX_API void Color_balance_correct(OV_IMAGE image, const OV_RECT* rect, OV_HWND window);
RFX_API uint8_t Color_balance_display_update(OV_IMAGE image, OV_HWND window, uint8_t reset);

/* ---- Oil paint, resampling, shape masks -------------------------------------------------- */
RFX_API int32_t OilPaintImage(OV_IMAGE image, const OV_RECT* rect, uint32_t size);
RFX_API int32_t RFX_RESAMPLE_caps_set(uint32_t type, const uint32_t* filter);
RFX_API int32_t RFX_image_resample(OV_IMAGE* image, int32_t width, int32_t height, uint32_t filter);
/* Settings of one resample. The routine gets the percentages the library's routine would
 * (0 when done); its answer is not used: a resample always runs to the end. */
typedef struct RFX_RESAMPLE_OPTIONS {
  uint32_t filter;               /* as RFX_image_resample's `filter` */
  RFX_PROGRESS_USER_CB progress; /* null = none */
  void* user;                    /* passed to `progress` */
} RFX_RESAMPLE_OPTIONS;
/* RFX_image_resample with the settings of `options`, leaving the library's alone; null options
 * = the filter last set (by RFX_RESAMPLE_caps_set or RFX_image_resample) and PCB_register's
 * routine. */
RFX_API int32_t RFX_image_resample_with(OV_IMAGE* image, int32_t width, int32_t height,
                                        const RFX_RESAMPLE_OPTIONS* options);
/* The 56-byte shape record the caller fills (fields the library reads). */
typedef struct RFX_SHAPE {
  int32_t type;       /* 1..13 */
  int32_t edge;       /* pixels between the picture's edge and the shape */
  int32_t points;     /* type 13 */
  int32_t inner_size; /* type 13, percent */
  int32_t angle;      /* type 13, degrees */
  int32_t fade;       /* types 1 and 3: nonzero fades towards the fill colour */
  int32_t reserved1[3];
  OV_COLORREF colour; /* fill colour 0x00BBGGRR */
  int32_t reserved2[4];
} RFX_SHAPE;
RFX_API int32_t VORN_ShapeMask_apply(OV_IMAGE image, const OV_RECT* rect, const RFX_SHAPE* shape);

/* ---- Preview files and file dates -------------------------------------------------------- */
RFX_API void RFX_TN_size_set(const int32_t* width, const int32_t* height);
RFX_API void RFX_TN_compression_set(const int32_t* quality, const int32_t* second);
RFX_API uint8_t RFX_TN_preview_create(const char* source, const char* preview);
/* Settings of one preview. The routine gets 25, 50 and 75 as loading, scaling and composing
 * finish, then 0 once the file is written; 0 from it stops the preview, which then writes
 * nothing and returns 0. */
typedef struct RFX_PREVIEW_OPTIONS {
  int32_t box_width, box_height; /* the size of the preview */
  int32_t jpeg_quality;          /* 1..100, others clamped to it */
  RFX_PROGRESS_USER_CB progress; /* null = none */
  void* user;                    /* passed to `progress` */
} RFX_PREVIEW_OPTIONS;
/* RFX_TN_preview_create with the settings of `options`, leaving the library's and the engine's
 * shared save settings alone; null options = RFX_TN_preview_create. */
RFX_API uint8_t RFX_TN_preview_create_with(const char* source, const char* preview,
                                           const RFX_PREVIEW_OPTIONS* options);
RFX_API int32_t RFX_filedate_info_get(const char* file, uint32_t* attributes, uint32_t* size,
                                      uint32_t* write_time, uint32_t* access_time,
                                      uint32_t* creation_time);

#ifdef __cplusplus
}
#endif

#endif
