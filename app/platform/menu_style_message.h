// "ORV_MENU_STYLE_CNG": the menu style bits of the stored App_Mode changed (toolbar look and
// the gradient side bar). Every window of the program that owns toolbars re-reads them when
// the event reaches it.
#pragma once

#include <QEvent>

namespace ovplatform {

QEvent::Type menuStyleChangedEvent();
// Posts the event to every top-level window.
void broadcastMenuStyleChange();

}  // namespace ovplatform
