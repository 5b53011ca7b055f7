// Dialogs below the main window open a help page by name; the window installs what shows it.
#pragma once

#include <QString>
#include <functional>

namespace ovplatform {

// `show` opens a page ("saving.html") and says whether it could; empty removes it.
void installHelpPages(std::function<bool(const QString& page)> show);
// False when nothing is installed or the page is missing.
bool showHelpPage(const QString& page);

}  // namespace ovplatform
