// The program's window services, reached through the table registered with the engine; each
// call does nothing (or fails) when no program registered one.
#pragma once

#include "ovengine/ovengine.h"

namespace rfx {

void invalidateWindow(OV_HWND window, bool erase, const OV_RECT* rect = nullptr);
void updateWindow(OV_HWND window);
// False when the client rectangle cannot be had.
bool clientRect(OV_HWND window, OV_RECT& rect);
// Null when the window has no device context to give.
OV_DC* getDc(OV_HWND window);
void releaseDc(OV_HWND window, OV_DC* dc);
void setCapture(OV_HWND window);
void releaseCapture();
// The window's next mouse message; false when the window has gone. Without a program the
// button is reported released, so a stroke ends after its first dab.
bool waitMouse(OV_HWND window, OV_MSG& message);

}  // namespace rfx
