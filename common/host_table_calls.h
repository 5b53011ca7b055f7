// Calls into the program's window services table, for the engine and the libraries built on
// it. A service the table does not have fails safely, as ov_host.h promises: no client
// rectangle, no device context, a mouse wait that reports the button released, no window.
#pragma once

#include <cstdint>

#include "ovengine/ov_host.h"

namespace ovcommon {

inline bool hostClientRect(const OV_HOST& h, OV_HWND window, OV_RECT& rect) {
  return h.client_rect && h.client_rect(h.ctx, window, &rect);
}

inline OV_DC* hostGetDc(const OV_HOST& h, OV_HWND window) {
  return h.get_dc ? h.get_dc(h.ctx, window) : nullptr;
}

inline void hostReleaseDc(const OV_HOST& h, OV_HWND window, OV_DC* dc) {
  if (h.release_dc && dc) h.release_dc(h.ctx, window, dc);
}

inline void hostInvalidate(const OV_HOST& h, OV_HWND window, const OV_RECT* rect, bool erase) {
  if (h.invalidate) h.invalidate(h.ctx, window, rect, erase);
}

inline void hostUpdate(const OV_HOST& h, OV_HWND window) {
  if (h.update) h.update(h.ctx, window);
}

inline void hostSetCapture(const OV_HOST& h, OV_HWND window) {
  if (h.set_capture) h.set_capture(h.ctx, window);
}

inline void hostReleaseCapture(const OV_HOST& h) {
  if (h.release_capture) h.release_capture(h.ctx);
}

// Without the service the button is reported released, so a stroke ends after its first dab.
inline bool hostWaitMouse(const OV_HOST& h, OV_HWND window, OV_MSG& message) {
  if (h.wait_mouse) return h.wait_mouse(h.ctx, window, &message);
  message = OV_MSG{OV_WM_LBUTTONUP, 0, 0};
  return true;
}

inline bool hostIsWindow(const OV_HOST& h, OV_HWND window) {
  return h.is_window && h.is_window(h.ctx, window);
}

inline void hostPump(const OV_HOST& h) {
  if (h.pump) h.pump(h.ctx);
}

inline void hostSleepMs(const OV_HOST& h, int milliseconds) {
  if (h.sleep_ms) h.sleep_ms(h.ctx, milliseconds);
}

inline OV_HWND hostThumbCreate(const OV_HOST& h, OV_HWND parent, uint32_t style, const char* title,
                               int x, int y, int width, int height) {
  return h.thumb_create ? h.thumb_create(h.ctx, parent, style, title, x, y, width, height) : 0;
}

// -1 without the service.
inline int hostThumbAttribute(const OV_HOST& h, OV_HWND window, int attribute, int value) {
  return h.thumb_attr ? h.thumb_attr(h.ctx, window, attribute, value) : -1;
}

inline bool hostThumbAppend(const OV_HOST& h, OV_HWND window, const char* directory, int flags) {
  return h.thumb_append && h.thumb_append(h.ctx, window, directory, flags);
}

inline void hostSetTopmost(const OV_HOST& h, OV_HWND window) {
  if (h.set_topmost) h.set_topmost(h.ctx, window);
}

}  // namespace ovcommon
