#include "host_calls.h"

namespace rfx {
namespace {

OV_HOST table() {
  OV_HOST host;
  IG_host_get(&host);
  return host;
}

}  // namespace

void invalidateWindow(OV_HWND window, bool erase, const OV_RECT* rect) {
  const OV_HOST host = table();
  if (host.invalidate) host.invalidate(host.ctx, window, rect, erase);
}

void updateWindow(OV_HWND window) {
  const OV_HOST host = table();
  if (host.update) host.update(host.ctx, window);
}

bool clientRect(OV_HWND window, OV_RECT& rect) {
  const OV_HOST host = table();
  return host.client_rect && host.client_rect(host.ctx, window, &rect);
}

OV_DC* getDc(OV_HWND window) {
  const OV_HOST host = table();
  return host.get_dc ? host.get_dc(host.ctx, window) : nullptr;
}

void releaseDc(OV_HWND window, OV_DC* dc) {
  const OV_HOST host = table();
  if (host.release_dc && dc) host.release_dc(host.ctx, window, dc);
}

void setCapture(OV_HWND window) {
  const OV_HOST host = table();
  if (host.set_capture) host.set_capture(host.ctx, window);
}

void releaseCapture() {
  const OV_HOST host = table();
  if (host.release_capture) host.release_capture(host.ctx);
}

bool waitMouse(OV_HWND window, OV_MSG& message) {
  const OV_HOST host = table();
  if (host.wait_mouse) return host.wait_mouse(host.ctx, window, &message);
  message = OV_MSG{OV_WM_LBUTTONUP, 0, 0};
  return true;
}

}  // namespace rfx
