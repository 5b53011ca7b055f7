/*
 * Forwards each window service to the ovcommon helpers with the host table fetched from the engine
 * on every call, so a table registered later is used at once and nothing is kept between calls.
 */
#include "host_calls.h"

#include "host_table_calls.h"

namespace rfx {
namespace {

OV_HOST table() {
  OV_HOST host;
  // A fresh copy of the table for each call.
  IG_host_get(&host);
  return host;
}

}  // namespace

void invalidateWindow(OV_HWND window, bool erase, const OV_RECT* rect) {
  ovcommon::hostInvalidate(table(), window, rect, erase);
}

void updateWindow(OV_HWND window) {
  ovcommon::hostUpdate(table(), window);
}

bool clientRect(OV_HWND window, OV_RECT& rect) {
  return ovcommon::hostClientRect(table(), window, rect);
}

OV_DC* getDc(OV_HWND window) {
  return ovcommon::hostGetDc(table(), window);
}

void releaseDc(OV_HWND window, OV_DC* dc) {
  ovcommon::hostReleaseDc(table(), window, dc);
}

void setCapture(OV_HWND window) {
  ovcommon::hostSetCapture(table(), window);
}

void releaseCapture() {
  ovcommon::hostReleaseCapture(table());
}

bool waitMouse(OV_HWND window, OV_MSG& message) {
  return ovcommon::hostWaitMouse(table(), window, message);
}

}  // namespace rfx
