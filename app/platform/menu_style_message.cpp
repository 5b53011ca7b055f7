/*
 * Posts an event of one custom type to each top-level widget, so each window handles the menu
 * style change itself.
 */
#include "platform/menu_style_message.h"

#include <QApplication>
#include <QWidget>

namespace ovplatform {

QEvent::Type menuStyleChangedEvent() {
  // Registered on the first call only; later calls return the same type.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void broadcastMenuStyleChange() {
  for (QWidget* window : QApplication::topLevelWidgets())
    QCoreApplication::postEvent(window, new QEvent(menuStyleChangedEvent()));
}

}  // namespace ovplatform
