/*
 * Holds the single host table the program registers, and routes every window, drawing, capture,
 * message and thumbnail request through it. Each wrapper takes a copy of the table under the mutex
 * with table() and hands that copy to the matching ovcommon helper, so the lock is not held while
 * the host works. IG_host_register may be called at any time; a request made before it gets a
 * value-initialised table.
 */
#include "core/host.h"

#include <mutex>

#include "host_table_calls.h"

namespace ov::host {
namespace {

// Function-local statics are built on first use, so they exist even when reached during another
// file's static initialisation.
std::mutex& lock() {
  static std::mutex m;
  return m;
}
OV_HOST& registered() {
  static OV_HOST host{};
  return host;
}

}  // namespace

// Copying under the lock means a concurrent IG_host_register cannot change the table halfway
// through a caller's use of it.
OV_HOST table() {
  std::lock_guard guard(lock());
  return registered();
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

void invalidate(OV_HWND window, const OV_RECT* rect, bool erase) {
  ovcommon::hostInvalidate(table(), window, rect, erase);
}

void update(OV_HWND window) {
  ovcommon::hostUpdate(table(), window);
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

bool isWindow(OV_HWND window) {
  return ovcommon::hostIsWindow(table(), window);
}

void pump() {
  ovcommon::hostPump(table());
}

void sleepMs(int milliseconds) {
  ovcommon::hostSleepMs(table(), milliseconds);
}

OV_HWND thumbCreate(OV_HWND parent, uint32_t style, const char* title, int x, int y, int width,
                    int height) {
  return ovcommon::hostThumbCreate(table(), parent, style, title, x, y, width, height);
}

int thumbAttribute(OV_HWND window, int attribute, int value) {
  return ovcommon::hostThumbAttribute(table(), window, attribute, value);
}

bool thumbAppend(OV_HWND window, const char* directory, int flags) {
  return ovcommon::hostThumbAppend(table(), window, directory, flags);
}

void setTopmost(OV_HWND window) {
  ovcommon::hostSetTopmost(table(), window);
}

}  // namespace ov::host

extern "C" void IG_host_register(const OV_HOST* host) {
  std::lock_guard guard(ov::host::lock());
  // A null table clears the registration.
  ov::host::registered() = host ? *host : OV_HOST{};
}

extern "C" void IG_host_get(OV_HOST* host) {
  if (host) *host = ov::host::table();
}
