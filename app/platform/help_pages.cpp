/*
 * Keeps one page-showing function in a function-local static, so dialogs can open help pages
 * without reaching the main window.
 */
#include "platform/help_pages.h"

namespace ovplatform {
namespace {

std::function<bool(const QString&)>& installed() {
  static std::function<bool(const QString&)> show;
  return show;
}

}  // namespace

void installHelpPages(std::function<bool(const QString& page)> show) {
  installed() = std::move(show);
}

bool showHelpPage(const QString& page) { return installed() && installed()(page); }

}  // namespace ovplatform
